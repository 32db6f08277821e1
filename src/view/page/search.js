// search.js: finding values and groups on every level.
'use strict';

// What a search text finds. "m:" or "o:" before it searches the map or the
// object plane alone, else both. Hexadecimal digits (with or without 0x)
// are a value; a group's symbol (one character or its pair, as the legend
// and the listings show them) is that group's cells; any other text is
// part of a group's description, in any case. Object value 0 (no object)
// is found on the map plane alone.
function searchTest(text) {
  const parsed = /^\s*(?:([mo]):\s*)?(.*?)\s*$/i.exec(text);
  const planes = parsed[1] === undefined ? {map: true, objects: true}
    : parsed[1].toLowerCase() === 'm' ? {map: true, objects: false} : {map: false, objects: true};
  const what = parsed[2];
  if (what === '') return null;
  const number = /^(?:0x)?([0-9a-f]{1,4})$/i.exec(what);
  if (number) {
    const value = parseInt(number[1], 16);
    return (map, object) => (planes.map && map === value) || (planes.objects && object === value && value !== 0);
  }
  const bySymbol = (group) => group.symbol === what || group.pair === what;
  const words = what.toLowerCase();
  const byWords = (group) => group.description.toLowerCase().includes(words);
  const all = [...game.mapGroups.values(), ...game.objectGroups.values()];
  const chosen = all.some((group) => group.symbol.trim() !== '' && bySymbol(group)) ? bySymbol : byWords;
  const matching = (groups) => new Set([...groups.values()].filter(chosen).map((group) => group.group));
  const mapMatches = planes.map ? matching(game.mapGroups) : new Set();
  const objectMatches = planes.objects ? matching(game.objectGroups) : new Set();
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

// Searches every level, or ends the search when the text is empty.
function search(text) {
  const test = searchTest(text);
  state.search = test ? {text: text.trim(), test, hits: searchHits(currentLevel(), test)} : null;
  state.highlight = null;
  for (const row of element('legend').querySelectorAll('tr.chosen')) row.classList.remove('chosen');
  const results = element('search-results');
  results.hidden = !state.search;
  if (state.search) {
    const found = [];
    game.levels.forEach((level, index) => {
      const count = index === state.index ? state.search.hits.length : searchHits(level, test).length;
      if (count > 0)
        found.push(make('li', {}, make('a', {href: addressOf(index, null), data: {index: String(index)}},
          levelHeading(level.info)), `: ${count} ${count === 1 ? 'cell' : 'cells'}`));
    });
    element('search-summary').textContent = found.length
      ? `"${state.search.text}" is on ${found.length} of the ${game.levels.length} levels:`
      : `"${state.search.text}" is on no level.`;
    element('search-levels').replaceChildren(...found);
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

// Ends the search: the field emptied, every cell bright again.
function clearSearch() {
  element('search').value = '';
  if (state.search) search('');
}
