// data.js: the page data read, its planes decoded, and the groups and
// markers of values looked up.
'use strict';

// The page data, as the program embeds it in the page.
function readData(text) {
  const parsed = JSON.parse(text);
  if (parsed.format !== 1 || !Array.isArray(parsed.levels))
    throw new Error('planscan-view: this page holds no level data');
  return parsed;
}

// Fills the game from the page data; done once, before anything is shown.
function loadGame(data) {
  game.data = data;
  game.mapGroups = new Map(data.mapGroups.map((group) => [group.group, group]));
  game.objectGroups = new Map(data.objectGroups.map((group) => [group.group, group]));
  game.levels = data.levels.map(prepareLevel);
  // A comparison's page: each level its status, its changed cells and,
  // where they can be shown in its place, the old version's planes.
  game.diff = data.diff || null;
  if (game.diff)
    game.levels.forEach((level, index) => {
      const diff = game.diff.levels[index];
      level.diff = diff;
      level.old = diff.old ? prepareLevel({...level.info, ...diff.old}) : null;
    });
  // Arrays of the values' groups: the panels ask for every cell.
  game.mapGroupOfValue = data.mapValueGroups.map((group) => game.mapGroups.get(group));
  game.objectGroupOfValue = data.objectValueGroups.map((group) => game.objectGroups.get(group));
  game.severalEpisodes = (data.episodes || []).length > 1;
  game.codeMarker = {kind: 'code', shape: 'small', colour: data.colours.code, ink: '#ffffff', symbol: ''};
  cache.markers.clear();
  cache.mapColours.fill(0);
  loadReach(data);
}

// A plane as stored in the page: base64 of a byte stream of tokens, each an
// unsigned LEB128 number t. An even t is a run: (t >> 1) + 1 copies of the
// number that follows; an odd t is (t >> 1) + 1 numbers taken as they are.
function decodePlane(text, cellCount) {
  const bytes = atob(text);
  const cells = new Uint16Array(cellCount);
  let at = 0;
  const next = () => {
    let value = 0;
    let shift = 0;
    let byte;
    do {
      byte = bytes.charCodeAt(at++);
      value |= (byte & 0x7f) << shift;
      shift += 7;
    } while (byte & 0x80 && at < bytes.length);
    return value;
  };
  let out = 0;
  while (at < bytes.length && out < cellCount) {
    const token = next();
    const count = (token >> 1) + 1;
    if (token & 1) {
      for (let i = 0; i < count && out < cellCount; i++) cells[out++] = next();
    } else {
      const value = next();
      cells.fill(value, out, Math.min(cellCount, out + count));
      out += count;
    }
  }
  return cells;
}

// A level that did not read keeps its failure and no cells: every part of
// the page that walks cells walks none.
function prepareLevel(level) {
  const damaged = Boolean(level.failure);
  const cellCount = damaged ? 0 : level.width * level.height;
  return {
    info: level,
    damaged,
    cellCount,
    decoded: damaged ? {map: new Uint16Array(0), objects: new Uint16Array(0)} : null,
    planes() {
      if (!this.decoded)
        this.decoded = {
          map: decodePlane(level.map, cellCount),
          objects: decodePlane(level.objects, cellCount),
        };
      return this.decoded;
    },
  };
}

// The group of a value, or null for a value above 1ff, which has none.
function groupOf(plane, value) {
  if (value > largestGroupedValue) return null;
  return (plane === 'map' ? game.mapGroupOfValue : game.objectGroupOfValue)[value];
}

// How an object value is drawn: null for no object (value 0), else its
// marker as the page data gives its group (kind, shape, colour, ink). The
// program draws the same markers into PNGs.
function markerOf(value) {
  if (value === 0) return null;
  let marker = cache.markers.get(value);
  if (marker) return marker;
  const group = groupOf('objects', value);
  marker = group ? {kind: group.marker, shape: group.shape, colour: group.colour, ink: group.ink, symbol: group.symbol}
    : game.codeMarker;
  cache.markers.set(value, marker);
  return marker;
}

function markerShown(marker, show) {
  if (!marker || !show.objects) return false;
  if (marker.kind === 'code') return show.codes;
  if (marker.kind === 'enemy') return show.enemies;
  if (marker.kind === 'trivial') return show.trivial;
  return true;
}
