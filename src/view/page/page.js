// page.js: the level viewer of a planscan-view page. It reads the episode
// embedded in the page, draws the chosen level on a canvas and keeps the cell
// information, the legend, the problems and the value counts in step with it.
// Plain script, no library: the page must open from a file with no network.
'use strict';

(function () {
  // ---------------------------------------------------------------- constants

  // Cell sizes in CSS pixels that the zoom steps through; whole numbers keep
  // every cell edge on a pixel boundary, so the plan stays crisp.
  const zoomSteps = [2, 3, 4, 6, 8, 10, 12, 16, 20, 24, 32, 48];
  const defaultZoom = 12;
  const fitSize = {width: 800, height: 720};  // CSS pixels the first level may fill
  const printCellSize = 10;
  const printRuler = {top: 18, left: 28};  // pixels of the printed sheet's rulers
  const largestGroupedValue = 0x1ff;
  const dimAlpha = 150;  // how far cells outside a highlight are darkened
  const listLimit = 200;  // problems and data words listed, of a level

  // ---------------------------------------------------------------- state

  const element = (id) => document.getElementById(id);
  const data = readData();
  const mapGroups = new Map(data.mapGroups.map((group) => [group.group, group]));
  const objectGroups = new Map(data.objectGroups.map((group) => [group.group, group]));
  const levels = data.levels.map(prepareLevel);

  const state = {
    index: 0,            // the level shown, an index into levels
    zoom: defaultZoom,   // CSS pixels per cell
    scale: 1,            // device pixels per cell (zoom times the pixel ratio)
    cursor: {x: 0, y: 0},
    chosen: false,       // whether a cell was chosen on this level (the address names it)
    hover: null,         // the cell under the pointer, or null
    highlight: null,     // {plane: 'map' | 'objects', group: number | 'above'} or null
    search: null,        // {text, test(map, object), hits: cell indices on this level} or null
    show: {map: true, objects: true, trivial: false, enemies: true, codes: false, symbols: true},
  };

  // Milliseconds, for the benchmark: firstDraw is the time from the start of
  // navigation to the end of the first level's drawing, firstLevel the work
  // of that drawing alone, firstPanels that of the panels filled after it.
  // lastPlan and lastPanels split the last level switch.
  const timings = {firstDraw: null, firstLevel: null, firstPanels: null, lastPlan: null, lastPanels: null};

  const plan = element('plan');
  const overlay = element('overlay');

  // ---------------------------------------------------------------- data

  function readData() {
    const text = element('planscan-data').textContent;
    const parsed = JSON.parse(text);
    if (parsed.format !== 1 || !Array.isArray(parsed.levels))
      throw new Error('planscan-view: this page holds no level data');
    return parsed;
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
  // Looked up in arrays of the values' groups: the panels ask for every cell.
  const mapGroupOfValue = data.mapValueGroups.map((group) => mapGroups.get(group));
  const objectGroupOfValue = data.objectValueGroups.map((group) => objectGroups.get(group));
  function groupOf(plane, value) {
    if (value > largestGroupedValue) return null;
    return (plane === 'map' ? mapGroupOfValue : objectGroupOfValue)[value];
  }

  // How an object value is drawn: null for no object (value 0), else its
  // marker as the page data gives its group (kind, shape, colour, ink). The
  // program draws the same markers into PNGs.
  const codeMarker = {kind: 'code', shape: 'small', colour: data.colours.code, ink: '#ffffff', symbol: ''};
  const markers = new Map();  // value -> marker, made once
  function markerOf(value) {
    if (value === 0) return null;
    let marker = markers.get(value);
    if (marker) return marker;
    const group = groupOf('objects', value);
    marker = group ? {kind: group.marker, shape: group.shape, colour: group.colour, ink: group.ink, symbol: group.symbol}
      : codeMarker;
    markers.set(value, marker);
    return marker;
  }

  function markerShown(marker, show) {
    if (!marker || !show.objects) return false;
    if (marker.kind === 'code') return show.codes;
    if (marker.kind === 'enemy') return show.enemies;
    if (marker.kind === 'trivial') return show.trivial;
    return true;
  }


  // ---------------------------------------------------------------- text

  const hex = (value) => value.toString(16);
  const hex2 = (value) => value.toString(16).padStart(2, '0');
  const decimal2 = (value) => String(value).padStart(2, '0');
  const position = (x, y) => `column ${hex2(x)} (${x}), row ${hex2(y)} (${y})`;

  function escapeHtml(text) {
    return String(text).replace(/[&<>"']/g, (c) => `&#${c.charCodeAt(0)};`);
  }

  // Levels 11 to 14 are the episode's extra levels (a secret floor and the like).
  function levelLabel(level) {
    return `${level.level}${level.extra ? ' (extra level)' : ''}${level.failure ? ' (damaged)' : ''}: ${level.name}`;
  }

  // A page of several episodes names the episode with the level.
  const severalEpisodes = (data.episodes || []).length > 1;
  function levelHeading(level) {
    return severalEpisodes ? `Episode ${level.episode}, level ${levelLabel(level)}` : `Level ${levelLabel(level)}`;
  }

  // ---------------------------------------------------------------- drawing

  // Draws one level's plan into a 2D context at (0, 0), at scale device
  // pixels a cell, with the switches given. Shared by the screen and the
  // print pages. The pixels are made in one buffer and put at once: a level
  // of thousands of markers is a few milliseconds of plain loops, where
  // thousands of canvas calls would take several frames.
  function drawPlan(context, level, scale, show) {
    const {width, height} = level.info;
    const {map, objects} = level.planes();
    const rowPixels = width * scale;
    const image = imageFor(context, rowPixels, height * scale);
    const pixels = new Uint32Array(image.data.buffer);

    // A row of cells: its first pixel row run by run of one colour, then
    // copied down the cells' height.
    const background = packed(data.colours.background);
    for (let y = 0; y < height; y++) {
      const first = y * scale * rowPixels;
      if (show.map) {
        const cells = y * width;
        let start = 0;
        let colour = mapColour(map[cells]);
        for (let x = 1; x < width; x++) {
          const next = mapColour(map[cells + x]);
          if (next === colour) continue;
          pixels.fill(colour, first + start * scale, first + x * scale);
          start = x;
          colour = next;
        }
        pixels.fill(colour, first + start * scale, first + rowPixels);
      } else {
        pixels.fill(background, first, first + rowPixels);
      }
      for (let row = 1; row < scale; row++) pixels.copyWithin(first + row * rowPixels, first, first + rowPixels);
    }

    // Each value's marker pixels (null when its marker is not shown), looked
    // up once a drawing: a level of thousands of markers holds a few hundred
    // values.
    const lettering = show.symbols && scale >= data.symbolCellSize * (window.devicePixelRatio || 1);
    const grouped = new Array(largestGroupedValue + 1).fill(undefined);
    const above = new Map();
    const drawnOf = (value) => {
      const marker = markerOf(value);
      const drawn = markerShown(marker, show) ? spritePixels(markerSprite(marker, scale, lettering), scale, rowPixels) : null;
      if (value > largestGroupedValue) above.set(value, drawn);
      else grouped[value] = drawn;
      return drawn;
    };
    for (let y = 0, i = 0; y < height; y++) {
      const rowFrom = y * scale * rowPixels;
      for (let x = 0; x < width; x++, i++) {
        const value = objects[i];
        if (value === 0) continue;
        let drawn = value > largestGroupedValue ? above.get(value) : grouped[value];
        if (drawn === undefined) drawn = drawnOf(value);
        if (drawn === null) continue;
        const {offsets, values, opaque} = drawn;
        const from = rowFrom + x * scale;
        for (let k = 0; k < opaque; k++) pixels[from + offsets[k]] = values[k];
        for (let k = opaque; k < offsets.length; k++) {
          const at = from + offsets[k];
          pixels[at] = blend(values[k], pixels[at], values[k] >>> 24);
        }
      }
    }
    context.putImageData(image, 0, 0);
  }

  // The colour of each map value as a pixel word, worked out the first
  // time the value is drawn (0: not yet; a colour is always opaque).
  const mapColours = new Uint32Array(0x10000);
  function mapColour(value) {
    const known = mapColours[value];
    if (known !== 0) return known;
    const group = groupOf('map', value);
    mapColours[value] = packed(group ? group.colour : data.colours.unknown);
    return mapColours[value];
  }

  // The pixel buffer of a canvas's plan, made again only when its size
  // changes: a level switch then allocates nothing.
  const images = new WeakMap();
  function imageFor(context, width, height) {
    let image = images.get(context);
    if (!image || image.width !== width || image.height !== height) {
      image = context.createImageData(width, height);
      images.set(context, image);
    }
    return image;
  }

  // A colour as the pixel words of an ImageData: red in the lowest byte.
  function packed(colour) {
    const number = parseInt(colour.slice(1), 16);
    return (0xff000000 | (number & 0xff) << 16 | (number & 0xff00) | (number >> 16 & 0xff)) >>> 0;
  }

  // A letter's soft edge over an opaque pixel.
  function blend(source, under, alpha) {
    const mix = (shift) => {
      const top = source >>> shift & 0xff;
      const bottom = under >>> shift & 0xff;
      return Math.round((top * alpha + bottom * (255 - alpha)) / 255) << shift;
    };
    return (0xff000000 | mix(16) | mix(8) | mix(0)) >>> 0;
  }

  // The pixels of a sprite that show, as offsets into a plan of rowPixels
  // pixels a row with their values, the opaque ones first and then those
  // that blend: a plan of thousands of markers then skips the transparent
  // ones without looking at them.
  function spritePixels(sprite, scale, rowPixels) {
    if (sprite.drawn && sprite.drawn.rowPixels === rowPixels) return sprite.drawn;
    const opaque = [];
    const partial = [];
    for (let row = 0; row < scale; row++)
      for (let column = 0; column < scale; column++) {
        const source = sprite[row * scale + column];
        const alpha = source >>> 24;
        if (alpha !== 0) (alpha === 255 ? opaque : partial).push([row * rowPixels + column, source]);
      }
    const all = opaque.concat(partial);
    sprite.drawn = {
      rowPixels,
      offsets: Int32Array.from(all, (pixel) => pixel[0]),
      values: Uint32Array.from(all, (pixel) => pixel[1]),
      opaque: opaque.length,
    };
    return sprite.drawn;
  }

  // Each marker is drawn once a size and its pixels kept: the plan copies
  // them to the marker's cells. All are drawn on one small canvas, cleared
  // between them: a canvas and its context for each marker took most of the
  // first level's drawing.
  const sprites = new Map();
  let spriteCanvas = null;
  function spriteContext(scale) {
    if (!spriteCanvas) spriteCanvas = document.createElement('canvas');
    if (spriteCanvas.width !== scale || spriteCanvas.height !== scale) {
      spriteCanvas.width = scale;
      spriteCanvas.height = scale;
    }
    const context = spriteCanvas.getContext('2d', {willReadFrequently: true});
    context.clearRect(0, 0, scale, scale);
    return context;
  }
  function markerSprite(marker, scale, lettering) {
    // The last sprite a marker used, kept on it: a level switch looks up
    // thousands of markers.
    if (marker.sprite && marker.spriteScale === scale && marker.spriteLettering === lettering) return marker.sprite;
    const key = `${marker.shape} ${marker.colour} ${lettering ? marker.symbol : ''} ${scale}`;
    let sprite = sprites.get(key);
    if (sprite) {
      Object.assign(marker, {sprite, spriteScale: scale, spriteLettering: lettering});
      return sprite;
    }
    if (sprites.size > 4096) sprites.clear();
    const context = spriteContext(scale);
    drawMarker(context, marker, 0, 0, scale);
    if (lettering && marker.shape !== 'small' && marker.symbol.trim() !== '') {
      context.font = `bold ${Math.floor(scale * 0.62)}px ui-monospace, monospace`;
      context.textAlign = 'center';
      context.textBaseline = 'middle';
      context.fillStyle = marker.ink;
      context.fillText(marker.symbol, scale / 2, scale / 2 + 1);
    }
    sprite = new Uint32Array(context.getImageData(0, 0, scale, scale).data.buffer);
    sprites.set(key, sprite);
    Object.assign(marker, {sprite, spriteScale: scale, spriteLettering: lettering});
    return sprite;
  }

  // The marker geometry, in whole device pixels of a cell of size s, as the
  // program draws it into PNGs (png.cpp): a square fills the cell but for an
  // inset of max(1, floor(s / 6)) pixels, a disc or a diamond stands in the
  // same square, a small square is inset by max(1, floor(s / 3)). From 6
  // pixels up all but the small ones get a 1-pixel dark outline. Discs and
  // diamonds are runs of whole pixels, row by row, with the program's
  // arithmetic, so that both draw the same pixels.
  function drawMarker(context, marker, x, y, s) {
    const inset = Math.max(1, Math.floor(s / 6));
    const outline = s >= 6;
    if (marker.shape === 'small') {
      const small = Math.max(1, Math.floor(s / 3));
      context.fillStyle = marker.colour;
      context.fillRect(x + small, y + small, s - 2 * small, s - 2 * small);
      return;
    }
    if (marker.shape === 'disc' || marker.shape === 'diamond') {
      const diamond = marker.shape === 'diamond';
      const radius = s / 2 - inset;
      if (outline) {
        context.fillStyle = data.colours.outline;
        fillRound(context, x, y, s, radius, diamond);
      }
      context.fillStyle = marker.colour;
      fillRound(context, x, y, s, outline ? radius - 1 : radius, diamond);
      return;
    }
    if (outline) {
      context.fillStyle = data.colours.outline;
      context.fillRect(x + inset, y + inset, s - 2 * inset, s - 2 * inset);
      context.fillStyle = marker.colour;
      context.fillRect(x + inset + 1, y + inset + 1, s - 2 * inset - 2, s - 2 * inset - 2);
    } else {
      context.fillStyle = marker.colour;
      context.fillRect(x + inset, y + inset, s - 2 * inset, s - 2 * inset);
    }
  }

  // In each row of the square, the pixels whose centres lie inside.
  function fillRound(context, x, y, size, radius, diamond) {
    const centre = size / 2;
    const r = Math.max(radius, 0.5);
    for (let row = 0; row < size; row++) {
      const dy = row + 0.5 - centre;
      let half = diamond ? r - Math.abs(dy) : r * r - dy * dy;
      if (half < 0) continue;
      if (!diamond) half = Math.sqrt(half);
      const first = Math.max(0, Math.ceil(centre - half - 0.5));
      const last = Math.min(size - 1, Math.floor(centre + half - 0.5));
      if (last >= first) context.fillRect(x + first, y + row, last - first + 1, 1);
    }
  }

  // Rulers: every step-th column and row named in hexadecimal, as the
  // listings number them, and in decimal below (columns) or beside (rows).
  function rulerStep(cellPixels, needed) {
    for (const step of [1, 2, 4, 8, 16, 32]) if (cellPixels * step >= needed) return step;
    return 64;
  }

  function drawRulers(context, level, scale, origin, ink, which) {
    const {width, height} = level.info;
    const font = Math.max(8, Math.min(11, Math.round(scale * 0.9)));
    context.fillStyle = ink;
    context.font = `${font}px ui-monospace, monospace`;
    context.textBaseline = 'top';
    context.textAlign = 'center';
    const across = rulerStep(scale, font * 2.2);
    for (let x = 0; which.columns && x < width; x += across) {
      const centre = origin.x + x * scale + scale / 2;
      context.fillText(hex2(x), centre, origin.y - 2 * font - 3);
      context.fillText(decimal2(x), centre, origin.y - font - 2);
    }
    context.textAlign = 'right';
    context.textBaseline = 'middle';
    const down = rulerStep(scale, font * 1.1);
    for (let y = 0; which.rows && y < height; y += down) {
      const middle = origin.y + y * scale + scale / 2;
      context.fillText(`${hex2(y)} ${decimal2(y)}`, origin.x - 3, middle);
    }
  }

  function currentLevel() {
    return levels[state.index];
  }

  function redrawPlan() {
    const level = currentLevel();
    const ratio = window.devicePixelRatio || 1;
    state.scale = Math.max(1, Math.round(state.zoom * ratio));
    element('stage').hidden = level.damaged;
    element('damaged').hidden = !level.damaged;
    element('damaged-text').textContent = level.damaged ? level.info.failure : '';
    if (level.damaged) return;
    const width = level.info.width * state.scale;
    const height = level.info.height * state.scale;
    for (const canvas of [plan, overlay]) {
      if (canvas.width !== width) canvas.width = width;
      if (canvas.height !== height) canvas.height = height;
      canvas.style.width = `${width / ratio}px`;
      canvas.style.height = `${height / ratio}px`;
    }
    drawPlan(plan.getContext('2d'), level, state.scale, state.show);
    redrawRulers();
    redrawOverlay();
  }

  // The rulers' ink, the page's muted text colour (light or dark), read once
  // for each preference: reading styles after the panels change would make
  // the browser lay out the whole page again at every level switch.
  // It is read from the style sheet's own rules, light or dark as the
  // preference says: asking for the computed style before the first paint
  // made the browser work out the style of the whole page then and there.
  let rulerInkCache = null;
  function rulerInk() {
    if (!rulerInkCache) rulerInkCache = mutedFromRules() ||
      getComputedStyle(document.documentElement).getPropertyValue('--muted').trim() || '#5d6575';
    return rulerInkCache;
  }

  function mutedFromRules() {
    const dark = window.matchMedia('(prefers-color-scheme: dark)').matches;
    let found = '';
    const look = (rules, inDark) => {
      for (const rule of rules) {
        if (rule instanceof CSSMediaRule) {
          if (/prefers-color-scheme:\s*dark/.test(rule.conditionText)) look(rule.cssRules, true);
        } else if (rule instanceof CSSStyleRule && rule.selectorText === ':root' && inDark === dark) {
          found = rule.style.getPropertyValue('--muted').trim() || found;
        }
      }
    };
    try {
      for (const sheet of document.styleSheets) look(sheet.cssRules, false);
    } catch {
      return '';
    }
    return found;
  }

  // The screen's rulers: the top one as wide as the plan, the left one as
  // tall, each drawn at the device's pixels.
  function redrawRulers() {
    const level = currentLevel();
    const ratio = window.devicePixelRatio || 1;
    const ink = rulerInk();
    const top = element('ruler-top');
    const left = element('ruler-left');
    const size = {top: 26, left: 44};  // CSS pixels
    const resize = (canvas, width, height) => {
      if (canvas.width !== width) canvas.width = width;
      if (canvas.height !== height) canvas.height = height;
    };
    resize(top, plan.width, Math.round(size.top * ratio));
    resize(left, Math.round(size.left * ratio), plan.height);
    top.style.width = plan.style.width;
    top.style.height = `${size.top}px`;
    left.style.width = `${size.left}px`;
    left.style.height = plan.style.height;
    const scale = state.scale;
    // Drawn again only when what they show changes: levels of one size at
    // one zoom share their rulers.
    const drawn = `${level.info.width} ${level.info.height} ${scale} ${ratio} ${ink}`;
    if (top.dataset.drawn === drawn) return;
    top.dataset.drawn = drawn;
    for (const [canvas, origin] of [[top, {x: 0, y: top.height}], [left, {x: left.width, y: 0}]]) {
      const context = canvas.getContext('2d');
      context.setTransform(1, 0, 0, 1, 0, 0);
      context.clearRect(0, 0, canvas.width, canvas.height);
      context.save();
      if (ratio !== 1) {
        context.scale(ratio, ratio);
        origin.x /= ratio;
        origin.y /= ratio;
      }
      drawRulers(context, level, scale / ratio, origin, ink, {columns: canvas === top, rows: canvas === left});
      context.restore();
    }
  }

  function inHighlight(level, index) {
    const {plane, group} = state.highlight;
    const value = level.planes()[plane][index];
    if (plane === 'objects' && value === 0) return false;
    const found = groupOf(plane, value);
    if (group === 'above') return !found;
    return found !== null && found.group === group;
  }

  // The cells that stay bright: a legend row's group, else the search hits.
  function brightCells(level) {
    if (state.highlight) {
      const bright = new Uint8Array(level.cellCount);
      for (let i = 0; i < level.cellCount; i++) bright[i] = inHighlight(level, i) ? 1 : 0;
      return bright;
    }
    if (state.search) {
      const bright = new Uint8Array(level.cellCount);
      for (const i of state.search.hits) bright[i] = 1;
      return bright;
    }
    return null;
  }

  function outlineCell(context, x, y, s, outer, inner) {
    const line = Math.max(1, Math.round(s / 8));
    context.lineWidth = line;
    context.strokeStyle = outer;
    context.strokeRect(x * s + line / 2, y * s + line / 2, s - line, s - line);
    context.strokeStyle = inner;
    context.strokeRect(x * s + line * 1.5, y * s + line * 1.5, s - 3 * line, s - 3 * line);
  }

  function redrawOverlay() {
    const level = currentLevel();
    const context = overlay.getContext('2d');
    const s = state.scale;
    context.clearRect(0, 0, overlay.width, overlay.height);
    const bright = level.cellCount > 0 ? brightCells(level) : null;
    if (bright) {
      const {width, height} = level.info;
      const mask = new ImageData(width, height);
      for (let i = 0; i < level.cellCount; i++)
        if (!bright[i]) mask.data[i * 4 + 3] = dimAlpha;
      const small = document.createElement('canvas');
      small.width = width;
      small.height = height;
      small.getContext('2d').putImageData(mask, 0, 0);
      context.imageSmoothingEnabled = false;
      context.drawImage(small, 0, 0, width * s, height * s);
    }
    if (state.search && !state.highlight) {
      context.lineWidth = Math.max(1, Math.round(s / 10));
      context.strokeStyle = '#00e5ff';
      for (const i of state.search.hits)
        context.strokeRect((i % level.info.width) * s + 0.5, Math.floor(i / level.info.width) * s + 0.5, s - 1, s - 1);
    }
    // The cell under the pointer in white, the chosen cell in yellow.
    const {hover} = state;
    if (hover && (hover.x !== state.cursor.x || hover.y !== state.cursor.y))
      outlineCell(context, hover.x, hover.y, s, '#000000', '#ffffff');
    outlineCell(context, state.cursor.x, state.cursor.y, s, '#000000', '#ffd400');
  }

  // ---------------------------------------------------------------- panels

  function showCell(x, y) {
    const level = currentLevel();
    const {width, height} = level.info;
    if (level.damaged) {
      for (const id of ['info-position', 'info-map-value', 'info-map-symbol', 'info-map-description',
        'info-object-value', 'info-object-symbol', 'info-object-description']) element(id).textContent = '';
      return;
    }
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const index = y * width + x;
    const {map, objects} = level.planes();
    element('info-position').textContent = position(x, y);
    describeValue('map', map[index]);
    describeValue('object', objects[index]);
  }

  function describeValue(name, value) {
    const group = groupOf(name === 'map' ? 'map' : 'objects', value);
    element(`info-${name}-value`).textContent = hex(value);
    const symbol = element(`info-${name}-symbol`);
    symbol.textContent = group ? group.symbol : '';
    symbol.title = group ? `with two characters: ${group.pair}` : '';
    symbol.hidden = !group;
    element(`info-${name}-description`).textContent = group
      ? group.description + (group.unknown ? ' (no group in the configuration)' : '')
      : name === 'map' ? 'above 1ff: no group' : 'data word (above 1ff)';
  }

  // The groups present on a level, plane by plane: [key, cells] with key
  // the group number or 'above' for values above 1ff, in group order.
  function tallyGroups(level, plane) {
    const cells = level.planes()[plane];
    const valueGroups = plane === 'map' ? data.mapValueGroups : data.objectValueGroups;
    // Group numbers are below 256; the last entry counts the values above 1ff.
    const counts = new Uint32Array(257);
    for (let i = 0; i < level.cellCount; i++) {
      const value = cells[i];
      if (value > largestGroupedValue) counts[256]++;
      else if (value !== 0 || plane === 'map') counts[valueGroups[value]]++;
    }
    const tallies = [];
    for (let group = 0; group < 256; group++) if (counts[group]) tallies.push([group, counts[group]]);
    if (counts[256]) tallies.push(['above', counts[256]]);
    return tallies;
  }

  // The legend's rows of a level, as HTML; interactive rows can be chosen.
  function legendRows(level, interactive) {
    const rows = [];
    const section = (plane, title) => {
      rows.push(`<tbody><tr><th colspan="4">${title}</th></tr>`);
      for (const [key, cells] of tallyGroups(level, plane)) {
        const group = key === 'above' ? null : (plane === 'map' ? mapGroups : objectGroups).get(key);
        const colour = group ? group.colour : plane === 'map' ? data.colours.unknown : data.colours.code;
        const shape = plane === 'map' ? '' : ` ${group ? group.shape : 'small'}`;
        const chosen = interactive && state.highlight && state.highlight.plane === plane &&
          state.highlight.group === key ? ' class="chosen"' : '';
        const text = group ? escapeHtml(group.description)
          : plane === 'map' ? 'values above 1ff (no group)' : 'data words (above 1ff)';
        rows.push(`<tr${interactive ? ' tabindex="0"' : ''} data-plane="${plane}" data-group="${key}"${chosen}>` +
          `<td><span class="swatch${shape}" style="--swatch:${colour}"></span></td>` +
          `<td><code class="symbol">${group ? escapeHtml(group.symbol) : ''}</code></td>` +
          `<td>${text}</td><td class="number">${cells}</td></tr>`);
      }
      rows.push('</tbody>');
    };
    rows.push('<thead><tr><th></th><th>Symbol</th><th>Group</th><th class="number">Cells</th></tr></thead>');
    section('map', 'Map plane');
    section('objects', 'Object plane');
    return rows.join('');
  }

  // ---------------------------------------------------------------- kept rows

  // The panels' rows are made once and kept: a level switch rewrites the
  // text of those it needs and puts them in order. Building them again from
  // HTML text took most of a level switch.

  // A node's text, rewritten in its own text node where it has one: the
  // browser then neither makes a new node nor drops the old one.
  function setText(node, text) {
    if (node.keptText === text) return;
    const only = node.firstChild;
    if (only && only === node.lastChild && only.nodeType === Node.TEXT_NODE) only.data = text;
    else node.textContent = text;
    node.keptText = text;
  }

  // The children of parent become exactly nodes, in order, touching the
  // document only where they differ.
  function keepChildren(parent, nodes) {
    const children = parent.children;
    let same = children.length === nodes.length;
    for (let i = 0; same && i < nodes.length; i++) same = children[i] === nodes[i];
    if (!same) parent.replaceChildren(...nodes);
  }

  const legendKept = {rows: new Map(), bodies: null};

  function legendRow(plane, key) {
    const id = `${plane} ${key}`;
    let row = legendKept.rows.get(id);
    if (row) return row;
    const group = key === 'above' ? null : (plane === 'map' ? mapGroups : objectGroups).get(key);
    const colour = group ? group.colour : plane === 'map' ? data.colours.unknown : data.colours.code;
    const shape = plane === 'map' ? '' : ` ${group ? group.shape : 'small'}`;
    const text = group ? escapeHtml(group.description)
      : plane === 'map' ? 'values above 1ff (no group)' : 'data words (above 1ff)';
    row = document.createElement('tr');
    row.tabIndex = 0;
    row.dataset.plane = plane;
    row.dataset.group = String(key);
    row.innerHTML = `<td><span class="swatch${shape}" style="--swatch:${colour}"></span></td>` +
      `<td><code class="symbol">${group ? escapeHtml(group.symbol) : ''}</code></td>` +
      `<td>${text}</td><td class="number"></td>`;
    legendKept.rows.set(id, row);
    return row;
  }

  function showLegend() {
    const table = element('legend');
    if (!legendKept.bodies) {
      table.innerHTML = '<thead><tr><th></th><th>Symbol</th><th>Group</th><th class="number">Cells</th></tr></thead>' +
        '<tbody><tr><th colspan="4">Map plane</th></tr></tbody><tbody><tr><th colspan="4">Object plane</th></tr></tbody>';
      legendKept.bodies = {map: table.tBodies[0], objects: table.tBodies[1]};
    }
    const level = currentLevel();
    for (const plane of ['map', 'objects']) {
      const body = legendKept.bodies[plane];
      const rows = [body.rows[0]];
      for (const [key, cells] of tallyGroups(level, plane)) {
        const row = legendRow(plane, key);
        setText(row.cells[3], String(cells));
        row.classList.toggle('chosen', Boolean(state.highlight && state.highlight.plane === plane &&
          state.highlight.group === key));
        rows.push(row);
      }
      keepChildren(body, rows);
    }
  }

  // A list of cells (problems or data words) with its notes, its items kept
  // for each of the levels shown last: going back to one rewrites nothing.
  // A level seen longer ago gives its list to the level shown.
  const listsKept = new Map();  // id -> Map of level index -> list
  const keptListLevels = 12;

  function keptList(id, className) {
    let byLevel = listsKept.get(id);
    if (!byLevel) {
      byLevel = new Map();
      listsKept.set(id, byLevel);
    }
    let kept = byLevel.get(state.index);
    if (kept) {
      byLevel.delete(state.index);  // the most recent last
    } else if (byLevel.size >= keptListLevels) {
      const [oldest, old] = byLevel.entries().next().value;
      byLevel.delete(oldest);
      kept = old;
    } else {
      kept = {list: document.createElement('ul'), more: document.createElement('p'),
        none: document.createElement('p'), items: []};
      kept.list.className = className;
      kept.more.className = 'note';
      kept.none.className = 'note';
    }
    byLevel.set(state.index, kept);
    return kept;
  }

  function showCellList(id, className, entries, none) {
    const kept = keptList(id, className);
    const shown = Math.min(entries.length, listLimit);
    while (kept.items.length < shown) {
      const item = document.createElement('li');
      const link = document.createElement('a');
      const what = document.createTextNode('');
      const value = document.createElement('code');
      item.append(link, what, value);
      kept.items.push({item, link, what, value, level: -1, index: -1});
    }
    const {width} = currentLevel().info;
    const keptItems = kept.items;
    const items = [];
    for (let i = 0; i < shown; i++) {
      const entry = keptItems[i];
      const [index, text, number] = entries[i];
      // An item that names the same cell of the same level stays as it is.
      if (entry.level !== state.index || entry.index !== index) {
        const x = index % width;
        const y = Math.floor(index / width);
        entry.level = state.index;
        entry.index = index;
        entry.link.setAttribute('href', addressOf(state.index, {x, y}));
        entry.link.dataset.x = String(x);
        entry.link.dataset.y = String(y);
        setText(entry.link, position(x, y));
      }
      if (entry.what.data !== `: ${text} `) entry.what.data = `: ${text} `;
      setText(entry.value, hex(number));
      items.push(entry.item);
    }
    keepChildren(kept.list, items);
    setText(kept.more, `and ${entries.length - listLimit} more.`);
    setText(kept.none, none);
    const parts = entries.length === 0 ? [kept.none] : entries.length > listLimit ? [kept.list, kept.more] : [kept.list];
    keepChildren(element(id), parts);
  }

  // Problems are values that no group covers: a map value above 1ff, or a
  // value whose group is unknown (group 0, which the shipped configuration
  // keeps for the values that mean nothing in the game, or a group no line
  // defines). Object words above 1ff are the game's own data: listed apart.
  function showProblems() {
    const level = currentLevel();
    const {map, objects} = level.planes();
    const problems = [];
    const words = [];
    // Past the listed ones only the number matters.
    const note = (list, index, what, value) => list.push(list.length < listLimit ? [index, what, value] : null);
    for (let i = 0; i < level.cellCount; i++) {
      const mapGroup = groupOf('map', map[i]);
      if (!mapGroup || mapGroup.unknown) note(problems, i, 'map value', map[i]);
      const objectGroup = groupOf('objects', objects[i]);
      if (!objectGroup) note(words, i, 'data word', objects[i]);
      else if (objectGroup.unknown) note(problems, i, 'object value', objects[i]);
    }
    // A list of thousands helps no one and would cost the level switch its
    // frame: the first ones are listed, the rest counted.
    setText(element('problems-title'), `Problems (${problems.length})`);
    showCellList('problems', 'unknown', problems, 'None: every value belongs to a group of the configuration.');
    setText(element('data-words-title'), `Data words (${words.length})`);
    showCellList('data-words', 'above', words, 'None.');
  }

  function showCounts() {
    const {counts} = currentLevel().info;
    element('counts-note').textContent = counts ? '' : currentLevel().damaged ?
      'This level did not read: nothing to count.' : currentLevel().info.extra ?
      "PLANSCAN's count table leaves this level out: it counts levels 0 to 10 only." :
      "PLANSCAN's count table leaves this level out: its offset is not above that of the level counted before it.";
    // A row a value, kept across levels: only the number of cells changes.
    const table = (id, plane, title, pairs) => {
      const box = element(id);
      if (!box.tBodies.length) {
        box.innerHTML = `<caption>${title}</caption>` +
          '<thead><tr><th class="number">Value</th><th class="number">Cells</th><th>Symbol</th><th>Group</th></tr></thead><tbody></tbody>';
        box.keptRows = new Map();
      }
      const rows = [];
      for (let i = 0; pairs && i < pairs.length; i += 2) {
        let row = box.keptRows.get(pairs[i]);
        if (!row) {
          const group = groupOf(plane, pairs[i]);
          row = document.createElement('tr');
          row.innerHTML = `<td class="number"><code>${hex(pairs[i])}</code></td><td class="number"></td>` +
            `<td><code class="symbol">${escapeHtml(group.symbol)}</code></td>` +
            `<td>${escapeHtml(group.description)}</td>`;
          box.keptRows.set(pairs[i], row);
        }
        setText(row.cells[1], String(pairs[i + 1]));
        rows.push(row);
      }
      keepChildren(box.tBodies[0], rows);
    };
    table('counts-map', 'map', 'Map data', counts && counts.map);
    table('counts-objects', 'objects', 'Object data', counts && counts.objects);
  }

  // ---------------------------------------------------------------- inventory

  // The things of a level and of its episode at each skill, as plain tables
  // that copy cleanly into a wiki or a spreadsheet. The page data gives each
  // level's counts as [thing, easy, medium, hard, ...].
  function inventoryTotals(list) {
    const totals = new Map();
    for (const level of list) {
      const flat = level.info.inventory || [];
      for (let i = 0; i < flat.length; i += 4) {
        const sum = totals.get(flat[i]) || [0, 0, 0];
        for (let k = 0; k < 3; k++) sum[k] += flat[i + 1 + k];
        totals.set(flat[i], sum);
      }
    }
    return [...totals.entries()].sort((a, b) => a[0] - b[0]);
  }

  // The table's rows are kept and reused: a level switch only rewrites
  // their text, and adds rows when a level holds more things than any before.
  function fillInventory(table, rows) {
    const body = table.tBodies[0];
    while (body.rows.length < rows.length) {
      const row = body.insertRow();
      for (let k = 0; k < 5; k++) row.insertCell().className = k < 2 ? '' : 'number';
      row.cells[0].className = 'symbol';
    }
    for (let i = 0; i < body.rows.length; i++) {
      const row = body.rows[i];
      const hidden = i >= rows.length;
      if (row.hidden !== hidden) row.hidden = hidden;
      if (hidden) continue;
      const [thing, counts] = rows[i];
      const info = data.things[thing];
      setText(row.cells[0], info.symbol);
      setText(row.cells[1], info.thing);
      for (let k = 0; k < 3; k++) setText(row.cells[2 + k], String(counts[k]));
    }
  }

  function showInventory() {
    const level = currentLevel();
    const episode = level.info.episode;
    const ofEpisode = levels.filter((other) => other.info.episode === episode);
    element('inventory-level-title').textContent = levelHeading(level.info);
    element('inventory-episode-title').textContent =
      `Episode ${episode}: ${ofEpisode.length} ${ofEpisode.length === 1 ? 'level' : 'levels'}`;
    fillInventory(element('inventory-level'), inventoryTotals([level]));
    if (element('inventory-episode').dataset.episode !== String(episode)) {
      element('inventory-episode').dataset.episode = String(episode);
      fillInventory(element('inventory-episode'), inventoryTotals(ofEpisode));
    }
  }

  // ---------------------------------------------------------------- overview

  const overviewCellSize = 2;

  // A small plan of every level, grouped by episode, each a link to it. The
  // plans are drawn a few at a time when the browser is idle, once the first
  // level and its panels are on screen, so that a page of a whole game draws
  // its first level as fast as one of a single episode.
  function buildOverview() {
    const box = element('overview-levels');
    const pending = [];
    let list = null;
    let episode = null;
    levels.forEach((level, index) => {
      if (level.info.episode !== episode) {
        episode = level.info.episode;
        const heading = document.createElement('h3');
        heading.textContent = `Episode ${episode}`;
        list = document.createElement('ul');
        list.className = 'overview-list';
        box.append(heading, list);
      }
      const item = document.createElement('li');
      const link = document.createElement('a');
      link.href = addressOf(index, null);
      link.dataset.index = String(index);
      link.title = levelHeading(level.info);
      if (level.damaged) {
        link.className = 'damaged';
        const note = document.createElement('span');
        note.className = 'overview-damaged';
        note.textContent = level.info.failure;
        link.append(note);
      } else {
        const canvas = document.createElement('canvas');
        canvas.width = level.info.width * overviewCellSize;
        canvas.height = level.info.height * overviewCellSize;
        link.append(canvas);
        pending.push([level, canvas]);
      }
      const caption = document.createElement('span');
      caption.className = 'overview-caption';
      caption.textContent = levelLabel(level.info);
      link.append(caption);
      item.append(link);
      list.append(item);
    });
    const drawSome = () => {
      const until = performance.now() + 8;
      while (pending.length && performance.now() < until) {
        const [level, canvas] = pending.shift();
        if (canvas.width > 0 && canvas.height > 0)
          drawPlan(canvas.getContext('2d'), level, overviewCellSize,
            {map: true, objects: true, trivial: false, enemies: true, codes: false, symbols: false});
      }
      if (pending.length) whenIdle(drawSome);
    };
    whenIdle(drawSome);
  }

  // ---------------------------------------------------------------- addresses

  // A level's address names its episode and level, and the chosen cell:
  // #e1l05, #e1l05:1f,2a (column, row, in hexadecimal as the listings).
  function addressOf(index, cell) {
    const info = levels[index].info;
    const episode = info.episode || data.episode;
    return `#e${episode}l${decimal2(info.level)}` + (cell ? `:${hex2(cell.x)},${hex2(cell.y)}` : '');
  }

  function currentAddress() {
    return addressOf(state.index, state.chosen ? state.cursor : null);
  }

  // The level index and cell an address names, or null when it names none
  // of this page's.
  function readAddress(hash) {
    const match = /^#e(\d+)l(\d+)(?::([0-9a-f]+),([0-9a-f]+))?$/i.exec(hash);
    if (!match) return null;
    const [episode, number] = [Number(match[1]), Number(match[2])];
    const index = levels.findIndex((level) =>
      (level.info.episode || data.episode) === episode && level.info.level === number);
    if (index < 0) return null;
    const cell = match[3] === undefined ? null : {x: parseInt(match[3], 16), y: parseInt(match[4], 16)};
    return {index, cell};
  }

  // Keeps the address in step with what is shown: a new history entry for
  // each choice, so that back and forward step through them.
  function recordAddress(replace = false) {
    const address = currentAddress();
    if (location.hash === address) return;
    try {
      if (replace) history.replaceState(null, '', address);
      else history.pushState(null, '', address);
    } catch {
      location.hash = address;
    }
  }

  // Shows what the address names; an address naming nothing of this page
  // (the page's own, before any choice) is its first level.
  function followAddress() {
    const target = readAddress(location.hash) || {index: 0, cell: null};
    if (target.index !== state.index) showLevel(target.index);
    if (target.cell) chooseCell(target.cell.x, target.cell.y, {record: false, reveal: true});
    else if (state.chosen) {
      state.chosen = false;
      redrawOverlay();
    }
  }

  // ---------------------------------------------------------------- actions

  // Shows a level: the plan, then the panels (at once, unless panelsLater:
  // the first level of a page, whose plan should be on screen before the
  // browser builds the tables beside it).
  function showLevel(index, panelsLater = false) {
    const started = performance.now();
    showPlan(index);
    timings.lastPlan = performance.now() - started;
    if (panelsLater) setTimeout(fillPanels, 0);
    else fillPanels();
    timings.lastPanels = performance.now() - started - timings.lastPlan;
  }

  function showPlan(index) {
    const changed = index !== state.index;
    state.index = Math.max(0, Math.min(levels.length - 1, index));
    state.highlight = null;
    if (changed) state.chosen = false;
    const level = currentLevel();
    state.cursor = {
      x: Math.min(state.cursor.x, Math.max(0, level.info.width - 1)),
      y: Math.min(state.cursor.y, Math.max(0, level.info.height - 1)),
    };
    if (state.search) state.search.hits = searchHits(level, state.search.test);
    element('level').value = String(state.index);
    element('level-title').textContent = levelHeading(level.info);
    redrawPlan();
    showCell(state.cursor.x, state.cursor.y);
  }

  function fillPanels() {
    showLegend();
    showProblems();
    showCounts();
    showInventory();
    showSearchCount();
  }

  // A level chosen by the reader: shown, and kept in the address.
  function goToLevel(index) {
    const bounded = Math.max(0, Math.min(levels.length - 1, index));
    if (bounded === state.index) return;
    showLevel(bounded);
    recordAddress();
  }

  function setZoom(zoom) {
    state.zoom = zoom;
    element('zoom-size').textContent = `${zoom} px`;
    redrawPlan();
  }

  // The largest zoom step at which the level fits the first view, within
  // the default and 32 pixels: small levels are shown large.
  function fittingZoom(level) {
    let zoom = defaultZoom;
    for (const step of zoomSteps)
      if (step >= defaultZoom && step <= 32 && level.width * step <= fitSize.width &&
          level.height * step <= fitSize.height) zoom = step;
    return zoom;
  }

  // The largest zoom step at which the whole level fits the window beside
  // the rulers (and, where there is room, beside the panels).
  function zoomToFit() {
    const {width, height} = currentLevel().info;
    const stage = element('stage');
    const rulers = {x: element('ruler-left').offsetWidth + 4, y: element('ruler-top').offsetHeight + 4};
    const room = {
      x: stage.parentElement.clientWidth - rulers.x,
      y: window.innerHeight - element('controls').offsetHeight - rulers.y - 16,
    };
    let zoom = zoomSteps[0];
    for (const step of zoomSteps)
      if (width * step <= room.x && height * step <= room.y) zoom = step;
    setZoom(zoom);
    stage.scrollTo(0, 0);
  }

  function stepZoom(direction) {
    const at = zoomSteps.indexOf(state.zoom);
    const next = zoomSteps[Math.max(0, Math.min(zoomSteps.length - 1, at + direction))];
    if (next !== state.zoom) setZoom(next);
  }

  function moveCursor(x, y) {
    const {width, height} = currentLevel().info;
    state.cursor = {
      x: Math.max(0, Math.min(width - 1, x)),
      y: Math.max(0, Math.min(height - 1, y)),
    };
    redrawOverlay();
    showCell(state.cursor.x, state.cursor.y);
  }

  // A cell chosen: the cursor on it, the address naming it, and with reveal
  // the plan scrolled (and the page) until it is on screen.
  function chooseCell(x, y, {record = true, replace = false, reveal = false} = {}) {
    moveCursor(x, y);
    state.chosen = true;
    if (record) recordAddress(replace);
    if (reveal) revealCell(state.cursor.x, state.cursor.y);
  }

  function revealCell(x, y) {
    const stage = element('stage');
    const size = state.zoom;
    const rulers = {x: element('ruler-left').offsetWidth, y: element('ruler-top').offsetHeight};
    const left = x * size;
    const top = y * size;
    const view = {width: stage.clientWidth - rulers.x, height: stage.clientHeight - rulers.y};
    if (left < stage.scrollLeft || left + size > stage.scrollLeft + view.width)
      stage.scrollLeft = Math.max(0, left - view.width / 2);
    if (top < stage.scrollTop || top + size > stage.scrollTop + view.height)
      stage.scrollTop = Math.max(0, top - view.height / 2);
    const bounds = overlay.getBoundingClientRect();
    const cellTop = bounds.top + top;
    const header = element('controls').offsetHeight;
    if (cellTop < header || cellTop + size > window.innerHeight)
      window.scrollBy(0, cellTop - header - (window.innerHeight - header) / 2);
    overlay.focus({preventScroll: true});
  }

  function cellAt(event) {
    const bounds = overlay.getBoundingClientRect();
    const x = Math.floor((event.clientX - bounds.left) / state.zoom);
    const y = Math.floor((event.clientY - bounds.top) / state.zoom);
    return {x, y};
  }

  function chooseHighlight(plane, key) {
    const group = key === 'above' ? 'above' : Number(key);
    const same = state.highlight && state.highlight.plane === plane && state.highlight.group === group;
    state.highlight = same ? null : {plane, group};
    for (const row of element('legend').querySelectorAll('tr[data-plane]'))
      row.classList.toggle('chosen', !same && row.dataset.plane === plane &&
        row.dataset.group === String(key));
    redrawOverlay();
  }

  // ---------------------------------------------------------------- search

  // What a search text finds: hexadecimal digits (with or without 0x) are a
  // value of either plane; any other text is part of a group's description,
  // in any case.
  function searchTest(text) {
    const trimmed = text.trim();
    if (trimmed === '') return null;
    const number = /^(?:0x)?([0-9a-f]{1,4})$/i.exec(trimmed);
    if (number) {
      const value = parseInt(number[1], 16);
      return (map, object) => map === value || (object === value && value !== 0);
    }
    const words = trimmed.toLowerCase();
    const matching = (groups) => new Set([...groups.values()]
      .filter((group) => group.description.toLowerCase().includes(words)).map((group) => group.group));
    const mapMatches = matching(mapGroups);
    const objectMatches = matching(objectGroups);
    return (map, object) => {
      const mapGroup = groupOf('map', map);
      if (mapGroup && mapMatches.has(mapGroup.group)) return true;
      if (object === 0) return false;
      const objectGroup = groupOf('objects', object);
      return objectGroup !== null && objectMatches.has(objectGroup.group);
    };
  }

  function searchHits(level, test) {
    const {map, objects} = level.planes();
    const hits = [];
    for (let i = 0; i < level.cellCount; i++) if (test(map[i], objects[i])) hits.push(i);
    return hits;
  }

  function search(text) {
    const test = searchTest(text);
    state.search = test ? {text: text.trim(), test, hits: searchHits(currentLevel(), test)} : null;
    state.highlight = null;
    for (const row of element('legend').querySelectorAll('tr.chosen')) row.classList.remove('chosen');
    const results = element('search-results');
    results.hidden = !state.search;
    if (state.search) {
      const found = [];
      levels.forEach((level, index) => {
        const count = index === state.index ? state.search.hits.length : searchHits(level, test).length;
        if (count > 0)
          found.push(`<li><a href="${addressOf(index, null)}" data-index="${index}">${escapeHtml(levelHeading(level.info))}</a>: ${count} ${count === 1 ? 'cell' : 'cells'}</li>`);
      });
      element('search-summary').textContent = found.length
        ? `"${state.search.text}" is on ${found.length} of the ${levels.length} levels:`
        : `"${state.search.text}" is on no level.`;
      element('search-levels').innerHTML = found.join('');
    }
    showSearchCount();
    redrawOverlay();
    revealFirstHit();
  }

  function revealFirstHit() {
    if (!state.search || state.search.hits.length === 0) return;
    const first = state.search.hits[0];
    const {width} = currentLevel().info;
    chooseCell(first % width, Math.floor(first / width), {reveal: true, replace: true});
  }

  function showSearchCount() {
    element('search-count').textContent = state.search
      ? `${state.search.hits.length} ${state.search.hits.length === 1 ? 'cell' : 'cells'} on this level` : '';
  }

  // ---------------------------------------------------------------- print

  // One sheet a level: its title, the plan with hexadecimal rulers, and the
  // legend of the groups on it.
  function buildPrintPages() {
    const parts = element('print-levels');
    parts.textContent = '';
    for (const level of levels) {
      if (level.damaged) {
        const section = document.createElement('section');
        section.className = 'print-level';
        const title = document.createElement('h2');
        title.textContent = `${data.title}, ${levelHeading(level.info).replace(/^L/, 'l')}: ${level.info.failure}`;
        section.append(title);
        parts.append(section);
        continue;
      }
      const canvas = document.createElement('canvas');
      canvas.width = printRuler.left + level.info.width * printCellSize;
      canvas.height = printRuler.top + level.info.height * printCellSize;
      const context = canvas.getContext('2d');
      context.fillStyle = '#ffffff';
      context.fillRect(0, 0, canvas.width, canvas.height);
      const planCanvas = document.createElement('canvas');
      planCanvas.width = level.info.width * printCellSize;
      planCanvas.height = level.info.height * printCellSize;
      drawPlan(planCanvas.getContext('2d'), level, printCellSize, {...state.show, symbols: false});
      context.drawImage(planCanvas, printRuler.left, printRuler.top);
      printRulers(context, level);
      const section = document.createElement('section');
      section.className = 'print-level';
      const title = document.createElement('h2');
      title.textContent = `${data.title}, ${levelHeading(level.info).replace(/^L/, 'l')}`;
      const image = document.createElement('img');
      image.alt = title.textContent;
      image.src = canvas.toDataURL('image/png');
      const legend = document.createElement('table');
      legend.className = 'legend print-legend';
      legend.innerHTML = legendRows(level, false);
      section.append(title, image, legend);
      parts.append(section);
    }
  }

  // Every fourth column and row, in hexadecimal, as on the listings.
  function printRulers(context, level) {
    context.fillStyle = '#1d2330';
    context.font = '11px monospace';
    context.textAlign = 'center';
    context.textBaseline = 'top';
    for (let x = 0; x < level.info.width; x += 4)
      context.fillText(hex2(x), printRuler.left + x * printCellSize + printCellSize / 2, 3);
    context.textAlign = 'right';
    context.textBaseline = 'middle';
    for (let y = 0; y < level.info.height; y += 4)
      context.fillText(hex2(y), printRuler.left - 4, printRuler.top + y * printCellSize + printCellSize / 2);
  }

  // ---------------------------------------------------------------- wiring

  function wire() {
    // The levels grouped by episode, the extra and the damaged ones marked.
    const picker = element('level');
    let group = null;
    levels.forEach((level, index) => {
      if (!group || group.dataset.episode !== String(level.info.episode)) {
        group = document.createElement('optgroup');
        group.label = `Episode ${level.info.episode}`;
        group.dataset.episode = String(level.info.episode);
        picker.append(group);
      }
      const option = document.createElement('option');
      option.value = String(index);
      option.textContent = levelLabel(level.info);
      if (level.damaged) option.className = 'damaged';
      group.append(option);
    });
    element('overview-levels').addEventListener('click', (event) => {
      const link = event.target.closest('a[data-index]');
      if (!link) return;
      event.preventDefault();
      goToLevel(Number(link.dataset.index));
      window.scrollTo(0, 0);
    });
    picker.addEventListener('change', () => goToLevel(Number(picker.value)));
    element('previous').addEventListener('click', () => goToLevel(state.index - 1));
    element('next').addEventListener('click', () => goToLevel(state.index + 1));
    element('zoom-in').addEventListener('click', () => stepZoom(1));
    element('zoom-out').addEventListener('click', () => stepZoom(-1));
    element('zoom-fit').addEventListener('click', zoomToFit);

    for (const name of Object.keys(state.show)) {
      const box = element(`show-${name}`);
      box.checked = state.show[name];
      box.addEventListener('change', () => {
        state.show[name] = box.checked;
        redrawPlan();
      });
    }

    overlay.addEventListener('mousemove', (event) => {
      const {x, y} = cellAt(event);
      if (state.hover && state.hover.x === x && state.hover.y === y) return;
      state.hover = {x, y};
      redrawOverlay();
      showCell(x, y);
    });
    overlay.addEventListener('mouseleave', () => {
      state.hover = null;
      redrawOverlay();
      showCell(state.cursor.x, state.cursor.y);
    });
    overlay.addEventListener('click', (event) => {
      const {x, y} = cellAt(event);
      overlay.focus({preventScroll: true});
      chooseCell(x, y);
    });
    overlay.addEventListener('keydown', (event) => {
      const step = event.shiftKey ? 8 : 1;
      const moves = {ArrowLeft: [-step, 0], ArrowRight: [step, 0], ArrowUp: [0, -step], ArrowDown: [0, step]};
      const move = moves[event.key];
      if (!move) return;
      event.preventDefault();
      chooseCell(state.cursor.x + move[0], state.cursor.y + move[1], {replace: true});
    });

    document.addEventListener('keydown', (event) => {
      if (event.target instanceof HTMLInputElement || event.target instanceof HTMLSelectElement ||
          event.ctrlKey || event.metaKey || event.altKey) return;
      const actions = {
        n: () => goToLevel(state.index + 1),
        PageDown: () => goToLevel(state.index + 1),
        p: () => goToLevel(state.index - 1),
        PageUp: () => goToLevel(state.index - 1),
        Home: () => goToLevel(0),
        End: () => goToLevel(levels.length - 1),
        '+': () => stepZoom(1),
        '=': () => stepZoom(1),
        '-': () => stepZoom(-1),
        f: zoomToFit,
        '/': () => element('search').focus(),
      };
      const action = actions[event.key];
      if (!action) return;
      event.preventDefault();
      action();
    });

    element('search-form').addEventListener('submit', (event) => {
      event.preventDefault();
      search(element('search').value);
    });
    element('search').addEventListener('search', () => search(element('search').value));
    element('search-levels').addEventListener('click', (event) => {
      const link = event.target.closest('a[data-index]');
      if (!link) return;
      event.preventDefault();
      goToLevel(Number(link.dataset.index));
      revealFirstHit();
    });

    element('legend').addEventListener('click', (event) => {
      const row = event.target.closest('tr[data-plane]');
      if (row) chooseHighlight(row.dataset.plane, row.dataset.group);
    });
    element('legend').addEventListener('keydown', (event) => {
      const row = event.target.closest('tr[data-plane]');
      if (!row || (event.key !== 'Enter' && event.key !== ' ')) return;
      event.preventDefault();
      chooseHighlight(row.dataset.plane, row.dataset.group);
    });
    for (const id of ['problems', 'data-words'])
      element(id).addEventListener('click', (event) => {
        const link = event.target.closest('a[data-x]');
        if (!link) return;
        event.preventDefault();
        chooseCell(Number(link.dataset.x), Number(link.dataset.y), {reveal: true});
      });

    window.matchMedia('(prefers-color-scheme: dark)').addEventListener('change', () => {
      rulerInkCache = null;
      redrawRulers();
    });
    window.addEventListener('popstate', followAddress);
    window.addEventListener('hashchange', followAddress);
    window.addEventListener('beforeprint', buildPrintPages);
    window.addEventListener('afterprint', () => {
      element('print-levels').textContent = '';
    });
  }

  function start() {
    document.title = data.title;
    element('title').textContent = data.title;
    element('source').textContent = `Drawn by ${data.program} from ${data.source.join(', ')}.` +
      (data.release ? ` ${data.release}.` : '');
    wire();
    if (levels.length === 0) {
      element('level-title').textContent = 'This episode holds no level.';
      return;
    }
    const target = readAddress(location.hash);
    const first = target ? target.index : 0;
    state.zoom = fittingZoom(levels[first].info);
    element('zoom-size').textContent = `${state.zoom} px`;
    const started = performance.now();
    state.index = -1;
    showPlan(first);
    timings.firstLevel = performance.now() - started;
    timings.firstDraw = performance.now();
    if (target && target.cell) chooseCell(target.cell.x, target.cell.y, {record: false, reveal: true});
    afterPaint(() => {
      const from = performance.now();
      fillPanels();
      timings.firstPanels = performance.now() - from;
      whenIdle(buildOverview);
    });
  }

  // Runs work once the frame being made is painted: the first plan goes on
  // screen before the browser fills and lays out the tables beside it. A
  // page the browser does not paint (a tab in the background) gets it a
  // moment later all the same.
  function afterPaint(work) {
    let done = false;
    const run = () => {
      if (done) return;
      done = true;
      work();
    };
    requestAnimationFrame(() => setTimeout(run, 0));
    setTimeout(run, 250);
  }

  // Work that may wait until the browser has nothing else to do, within a
  // second at the most.
  function whenIdle(work) {
    if (typeof requestIdleCallback === 'function') requestIdleCallback(work, {timeout: 1000});
    else setTimeout(work, 0);
  }

  // What the page offers its tests and benchmarks.
  window.planscan = {data, state, timings, showLevel, setZoom, levels};

  start();
})();
