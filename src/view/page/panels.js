// panels.js: the panels beside the plan: the cell under the pointer, the
// legend, the problems and data words, the value counts and the inventory.
'use strict';

function showCell(x, y) {
  const level = currentLevel();
  const {width, height} = level.info;
  if (level.cellCount === 0) {  // damaged, or 0 cells wide or high
    for (const id of ['info-position', 'info-map-value', 'info-map-symbol', 'info-map-description',
      'info-object-value', 'info-object-symbol', 'info-object-description']) element(id).textContent = '';
    element('info-link').hidden = true;
    return;
  }
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  const index = y * width + x;
  // On a comparison's page, the values of the version the plan shows.
  const {map, objects} = shownLevel().planes();
  element('info-position').textContent = position(x, y);
  describeValue('map', map[index]);
  describeValue('object', objects[index]);
  showCellLink(level, x, y);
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
  const valueGroups = plane === 'map' ? game.data.mapValueGroups : game.data.objectValueGroups;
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

// The legend's heading row, and the one over a plane's rows.
function legendHead() {
  return make('thead', {}, make('tr', {}, make('th'), make('th', {}, 'Symbol'), make('th', {}, 'Group'),
    make('th', {className: 'number'}, 'Cells')));
}

const planeHeading = (title) => make('tr', {}, make('th', {colSpan: 4}, title));

// A legend row of a group of a plane (key 'above': the values above 1ff
// that no group holds), its cell count left empty.
function newLegendRow(plane, key) {
  const group = key === 'above' ? null : (plane === 'map' ? game.mapGroups : game.objectGroups).get(key);
  const colour = group ? group.colour : plane === 'map' ? game.data.colours.unknown : game.data.colours.code;
  const shape = plane === 'map' ? '' : ` ${group ? group.shape : 'small'}`;
  const text = group ? group.description
    : plane === 'map' ? 'values above 1ff (no group)' : 'data words (above 1ff)';
  return make('tr', {data: {plane, group: String(key)}},
    make('td', {}, make('span', {className: `swatch${shape}`, style: {'--swatch': colour}})),
    make('td', {}, make('code', {className: 'symbol'}, group ? group.symbol : '')),
    make('td', {}, text),
    make('td', {className: 'number'}));
}

// The whole legend of a level, as the printed pages show it: a part for
// each plane that holds something.
function legendParts(level) {
  const parts = [legendHead()];
  for (const [plane, title] of [['map', 'Map plane'], ['objects', 'Object plane']]) {
    const tallies = tallyGroups(level, plane);
    if (tallies.length === 0) continue;  // no heading over nothing
    const rows = tallies.map(([key, cells]) => {
      const row = newLegendRow(plane, key);
      row.cells[3].textContent = String(cells);
      return row;
    });
    parts.push(make('tbody', {}, planeHeading(title), ...rows));
  }
  return parts;
}

// Kept rows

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

// The screen's legend row of a group, made once and kept.
function legendRow(plane, key) {
  const id = `${plane} ${key}`;
  let row = cache.legend.rows.get(id);
  if (row) return row;
  row = newLegendRow(plane, key);
  row.tabIndex = 0;
  cache.legend.rows.set(id, row);
  return row;
}

function showLegend() {
  const table = element('legend');
  if (!cache.legend.bodies) {
    table.replaceChildren(legendHead(), make('tbody', {}, planeHeading('Map plane')),
      make('tbody', {}, planeHeading('Object plane')));
    cache.legend.bodies = {map: table.tBodies[0], objects: table.tBodies[1]};
  }
  const level = currentLevel();
  for (const plane of ['map', 'objects']) {
    const body = cache.legend.bodies[plane];
    const rows = [body.rows[0]];
    for (const [key, cells] of tallyGroups(level, plane)) {
      const row = legendRow(plane, key);
      setText(row.cells[3], String(cells));
      row.classList.toggle('chosen', Boolean(state.highlight && state.highlight.plane === plane &&
        state.highlight.group === key));
      rows.push(row);
    }
    keepChildren(body, rows);
    // A plane with nothing on it shows no heading; a level with nothing,
    // no table but its note.
    body.hidden = rows.length === 1;
  }
  const empty = cache.legend.bodies.map.hidden && cache.legend.bodies.objects.hidden;
  table.hidden = empty;
  element('legend-empty').hidden = !empty;
  setText(element('legend-empty'), level.damaged ? 'This level did not read: nothing to show.' : 'This level has no cells.');
}

// A list of cells (problems or data words) with its notes, its items kept
// for each of the levels shown last: going back to one rewrites nothing.
// A level seen longer ago gives its list to the level shown.

function keptList(id, className) {
  let byLevel = cache.lists.get(id);
  if (!byLevel) {
    byLevel = new Map();
    cache.lists.set(id, byLevel);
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
  // The engine's limits the level passes come first, as sentences.
  const limits = level.info.limits || [];
  setText(element('problems-title'), `Problems (${problems.length + limits.length})`);
  setText(element('limits'), limits.map((limit) => `${limit}.`).join(' '));
  element('limits').hidden = limits.length === 0;
  showCellList('problems', 'unknown', problems, level.damaged ? 'None counted: this level did not read.'
    : 'None: every value belongs to a group of the configuration.');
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
      box.replaceChildren(make('caption', {}, title),
        make('thead', {}, make('tr', {}, make('th', {className: 'number'}, 'Value (hex)'),
          make('th', {className: 'number'}, 'Cells'), make('th', {}, 'Symbol'), make('th', {}, 'Group'))),
        make('tbody'));
      box.keptRows = new Map();
    }
    const rows = [];
    for (let i = 0; pairs && i < pairs.length; i += 2) {
      let row = box.keptRows.get(pairs[i]);
      if (!row) {
        const group = groupOf(plane, pairs[i]);
        row = make('tr', {}, make('td', {className: 'number'}, make('code', {}, hex(pairs[i]))),
          make('td', {className: 'number'}), make('td', {}, make('code', {className: 'symbol'}, group.symbol)),
          make('td', {}, group.description));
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

// Inventory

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
    const info = game.data.things[thing];
    setText(row.cells[0], info.symbol);
    setText(row.cells[1], info.thing);
    for (let k = 0; k < 3; k++) setText(row.cells[2 + k], String(counts[k]));
  }
}

function showInventory() {
  const level = currentLevel();
  const episode = level.info.episode;
  const ofEpisode = game.levels.filter((other) => other.info.episode === episode);
  element('inventory-level-title').textContent = levelHeading(level.info);
  // Damaged levels have no things to count.
  const counted = ofEpisode.filter((other) => !other.damaged).length;
  const levelsWord = (count) => `${count} ${count === 1 ? 'level' : 'levels'}`;
  element('inventory-episode-title').textContent = counted === ofEpisode.length
    ? `Episode ${episode}: ${levelsWord(counted)} counted`
    : `Episode ${episode}: ${counted} of ${levelsWord(ofEpisode.length)} counted (a damaged level cannot be read)`;
  fillInventory(element('inventory-level'), inventoryTotals([level]));
  if (element('inventory-episode').dataset.episode !== String(episode)) {
    element('inventory-episode').dataset.episode = String(episode);
    fillInventory(element('inventory-episode'), inventoryTotals(ofEpisode));
  }
}
