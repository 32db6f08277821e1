// page.test.js: the pure parts of the page's script under node's test
// runner, without a browser: plane decoding, colour words, markers,
// addresses, search, ruler steps, the fitting zoom, inventory totals and
// the reach's data.
// The page's script files (src/view/page, in the order page.html names
// them, main.js left out: it starts the page) are run in one context, as
// the page joins them into one scope; the tests call their functions there.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {test} = require('node:test');
const vm = require('node:vm');

const pageDir = path.join(__dirname, '..', '..', 'src', 'view', 'page');

function loadPage() {
  const html = fs.readFileSync(path.join(pageDir, 'page.html'), 'utf8');
  const files = [...html.matchAll(/<script src="([a-z]+\.js)"><\/script>/g)].map((match) => match[1]);
  assert.ok(files.length > 1 && files.at(-1) === 'main.js', `page.html names ${files}`);
  const context = vm.createContext({atob, console});
  for (const file of files.slice(0, -1))
    vm.runInContext(fs.readFileSync(path.join(pageDir, file), 'utf8'), context, {filename: file});
  // The script's top-level names, functions and constants alike.
  return new Proxy({}, {get: (_, name) => vm.runInContext(name, context)});
}

const page = loadPage();
// A value made in the page's context, as one of this one (its arrays and
// objects have the other context's prototypes).
const plain = (value) => JSON.parse(JSON.stringify(value));

// A plane in the page's encoding (data.js, decodePlane): a run token for
// each run of three or more, literal tokens between.
function leb128(value, bytes) {
  do {
    bytes.push((value & 0x7f) | (value >= 0x80 ? 0x80 : 0));
    value >>>= 7;
  } while (value > 0);
}
function encodePlane(cells) {
  const bytes = [];
  let literal = [];
  const flush = () => {
    if (literal.length === 0) return;
    leb128(((literal.length - 1) << 1) | 1, bytes);
    for (const value of literal) leb128(value, bytes);
    literal = [];
  };
  for (let i = 0; i < cells.length;) {
    let run = 1;
    while (i + run < cells.length && cells[i + run] === cells[i]) run++;
    if (run >= 3) {
      flush();
      leb128((run - 1) << 1, bytes);
      leb128(cells[i], bytes);
    } else {
      literal.push(...cells.slice(i, i + run));
    }
    i += run;
  }
  flush();
  return Buffer.from(bytes).toString('base64');
}

// A small game's page data: three map groups, four object groups, two
// levels of episode 1 and one of episode 2.
function gameData() {
  const mapValueGroups = new Array(0x200).fill(0);
  const objectValueGroups = new Array(0x200).fill(0);
  mapValueGroups[0x01] = 1;
  mapValueGroups[0x02] = 1;
  mapValueGroups[0x6c] = 2;
  objectValueGroups[0x37] = 3;
  objectValueGroups[0x38] = 3;
  objectValueGroups[0x90] = 4;
  objectValueGroups[0x0a] = 5;
  const group = (number, description, symbol, more = {}) =>
    ({group: number, description, symbol, pair: symbol + symbol, colour: '#808080', ink: '#000000', ...more});
  const level = (episode, number, map, objects, inventory) => ({
    episode, level: number, name: `Floor ${episode}-${number}`, width: 3, height: 2,
    map: encodePlane(map), objects: encodePlane(objects), inventory,
  });
  return {
    format: 1, title: 'A game', episode: 1, episodes: [{episode: 1}, {episode: 2}], symbolCellSize: 12,
    colours: {background: '#000000', unknown: '#ff00ff', code: '#404040', outline: '#101010'},
    mapGroups: [group(0, 'Nothing known', '?', {unknown: true}), group(1, 'Wall', '#'), group(2, 'Floor', '.')],
    objectGroups: [
      group(0, 'Nothing known', '?', {unknown: true, marker: 'item', shape: 'square'}),
      group(3, 'Red access card', 'K', {marker: 'key', shape: 'diamond', colour: '#e02020'}),
      group(4, 'Guard, patrolling', 'g', {marker: 'enemy', shape: 'disc'}),
      group(5, 'First aid', '$', {marker: 'item', shape: 'square'}),
    ],
    mapValueGroups, objectValueGroups,
    things: [],
    // Floors 0x6c and 0x6d of areas 0 and 1; the guard 0x90 placed at medium
    // and hard, 0x91 at hard only.
    mapAreas: [0x6c, 0, 0x6d, 1], objectTiers: [0x90, 1, 0x91, 2],
    reachNotes: ['how a teleporter wall is used'],
    levels: [
      {...level(1, 0, [1, 1, 1, 0x6c, 0x6c, 0x300], [0, 0x37, 0, 0x90, 0xfb00, 0], [0, 1, 1, 1, 2, 0, 1, 2]),
        // Cells: walls; 'o' at every skill; 'k' easy, 's' medium, 'u' hard
        // (1 + 5 * 2 + 25 * 3); and a cell past the stream's end.
        reach: {rows: encodePlane([4 + 20 + 100, 4 + 20 + 100, 4 + 20 + 100, 0, 86]),
          findings: [[null, null, 7, 'no exit can be reached'], [1, 1, 4, 'a guard is unreachable'],
            [0, 1, 3, 'a card is unreachable']],
          skills: [[[[2, 1, 'elevator', false, ['the red access card']]], [['enemies', 1, 1, 0, 0], ['informants', 0, 2, 0, 1]], []],
            0, [[], [['enemies', 2, 2, 1, 1]], [0]]],
          links: [[3, 'door', 5], [4, 'floor', 7], [5, 'elevator', 2]]}},
      level(1, 1, [2, 2, 2, 2, 2, 2], [0x37, 0, 0, 0, 0, 0x0a], [0, 2, 2, 2]),
      level(2, 5, [1, 0x6c, 1, 0x6c, 1, 0x6c], [0, 0, 0, 0, 0, 0], [2, 0, 0, 3]),
    ],
  };
}

page.loadGame(gameData());

test('a plane decodes from its runs and literals, at its cell count', () => {
  const cases = [
    {what: 'one run', cells: new Array(40).fill(7)},
    {what: 'literals', cells: [1, 2, 3, 4, 5]},
    {what: 'runs and literals, numbers of several bytes', cells: [0, 0, 0, 0x7f, 0x80, 0x3fff, 0x4000, 0xffff, 9, 9, 9, 9, 1]},
    {what: 'a long run', cells: new Array(5000).fill(0x6c)},
  ];
  for (const {what, cells} of cases)
    assert.deepEqual([...page.decodePlane(encodePlane(cells), cells.length)], cells, what);
  // Fewer cells in the stream than the level holds: the rest are 0; more:
  // the level's cells alone.
  assert.deepEqual([...page.decodePlane(encodePlane([5, 6]), 4)], [5, 6, 0, 0]);
  assert.deepEqual([...page.decodePlane(encodePlane([3, 3, 3, 3, 3, 4]), 3)], [3, 3, 3]);
  assert.deepEqual([...page.decodePlane('', 2)], [0, 0]);
  // A level's planes, decoded when first asked for; a damaged one has none.
  const [first] = page.game.levels;
  assert.deepEqual([...first.planes().objects], [0, 0x37, 0, 0x90, 0xfb00, 0]);
  const damaged = page.prepareLevel({failure: 'its map plane cannot be read', width: 64, height: 64});
  assert.equal(damaged.planes().map.length, 0);
});

test('colour words: a colour as an ImageData pixel, a letter\'s edge blended', () => {
  assert.equal(page.packed('#112233'), 0xff332211);
  assert.equal(page.packed('#ffffff'), 0xffffffff);
  const white = 0xffffffff;
  const black = 0xff000000;
  assert.equal(page.blend(white, black, 255), white);
  assert.equal(page.blend(white, black, 0), black);
  assert.equal(page.blend(white, black, 128), 0xff808080);
});

test('markers: each object value\'s marker by its group, and which the switches show', () => {
  assert.equal(page.markerOf(0), null);
  const card = page.markerOf(0x37);
  assert.deepEqual(plain(card), {kind: 'key', shape: 'diamond', colour: '#e02020', ink: '#000000', symbol: 'K'});
  assert.equal(page.markerOf(0x38), page.markerOf(0x38), 'made once');
  assert.equal(page.markerOf(0xfb00).kind, 'code');
  assert.equal(page.markerOf(0xfb00).colour, '#404040');
  const all = {objects: true, codes: true, enemies: true, trivial: true};
  const cases = [
    [0x37, {}, true],
    [0x37, {objects: false}, false],
    [0x90, {enemies: false}, false],
    [0x90, {codes: false, trivial: false}, true],
    [0xfb00, {codes: false}, false],
    [0xfb00, {}, true],
  ];
  for (const [value, off, shown] of cases)
    assert.equal(page.markerShown(page.markerOf(value), {...all, ...off}), shown, `${value.toString(16)} ${JSON.stringify(off)}`);
  assert.equal(page.markerShown(null, all), false);
});

test('addresses: a level and a cell named, read back, and what names nothing', () => {
  assert.equal(page.addressOf(0, null), '#e1l00');
  assert.equal(page.addressOf(2, {x: 0x1f, y: 0x2a}), '#e2l05:1f,2a');
  for (const [index, cell] of [[0, null], [1, {x: 2, y: 1}], [2, {x: 0, y: 0}]])
    assert.deepEqual(plain(page.readAddress(page.addressOf(index, cell))), {index, cell});
  assert.deepEqual(plain(page.readAddress('#E2L05:1F,2A').cell), {x: 0x1f, y: 0x2a});
  for (const nothing of ['', '#', '#e3l00', '#e1l07', '#e1l00:', '#e1l00:zz,01', 'e1l00', '#e1l00:01,02x'])
    assert.equal(page.readAddress(nothing), null, JSON.stringify(nothing));
});

test('search: a value or a symbol or part of a group\'s description, on one plane or both', () => {
  const finds = (text, map, object) => page.searchTest(text)(map, object);
  for (const nothing of ['  ', 'o:', 'm: '])
    assert.equal(page.searchTest(nothing), null, JSON.stringify(nothing));
  const cases = [
    ['37', 0x02, 0x37, true],
    ['0x37', 0x02, 0x37, true],
    ['6C', 0x6c, 0, true],
    ['37', 0x37, 0, true],
    ['0', 0x02, 0, false],
    ['0', 0x00, 0, true],
    ['red ACCESS', 0x02, 0x38, true],
    ['card', 0x02, 0, false],
    ['wall', 0x01, 0, true],
    ['wall', 0x300, 0, false],
    ['patrol', 0x02, 0xfb00, false],
    // One plane: m: or o: before the text.
    ['o:37', 0x37, 0, false],
    ['o:37', 0x02, 0x37, true],
    ['m:37', 0x37, 0, true],
    ['M: 37', 0x02, 0x37, false],
    ['o:wall', 0x01, 0, false],
    ['m:wall', 0x01, 0, true],
    ['o:0', 0x00, 0, false],
    // A symbol finds its group, not the descriptions that hold the letter.
    ['$', 0x02, 0x0a, true],
    ['$', 0x02, 0x37, false],
    ['K', 0x02, 0x38, true],
    ['KK', 0x02, 0x37, true],
    ['g', 0x02, 0x90, true],
    ['g', 0x02, 0x37, false],
    ['#', 0x01, 0, true],
    ['o:#', 0x01, 0, false],
    ['*', 0x01, 0x37, false],
  ];
  for (const [text, map, object, found] of cases)
    assert.equal(finds(text, map, object), found, `${text} on ${map.toString(16)}, ${object.toString(16)}`);
  assert.deepEqual(plain(page.searchHits(page.game.levels[0], page.searchTest('6c'))), [3, 4]);
});

test('ruler steps and the first view\'s zoom', () => {
  for (const [cell, needed, step] of [[12, 22, 2], [32, 22, 1], [2, 22, 16], [4, 22, 8], [0.25, 22, 64], [12, 12, 1]])
    assert.equal(page.rulerStep(cell, needed), step, `${cell} px for ${needed}`);
  // The largest step that fits, within the largest asked for; the smallest
  // when none fits.
  const cases = [
    [64, 64, {width: 1040, height: 770}, undefined, 12],
    [64, 64, {width: 312, height: 600}, undefined, 4],
    [24, 8, {width: 1040, height: 770}, undefined, 32],
    [24, 8, {width: 1200, height: 770}, 48, 48],
    [24, 8, {width: 1200, height: 770}, 32, 32],
    [64, 64, {width: 50, height: 50}, undefined, 2],
    [0, 64, {width: 100, height: 770}, undefined, 12],
    [0, 0, {width: 100, height: 100}, 32, 32],
  ];
  for (const [width, height, room, largest, zoom] of cases)
    assert.equal(page.fittingZoom({width, height}, room, largest), zoom, `${width} x ${height} in ${JSON.stringify(room)}`);
});

test('inventory totals: each thing summed over the levels, in thing order', () => {
  const [first, second, third] = page.game.levels;
  assert.deepEqual(plain(page.inventoryTotals([first])), [[0, [1, 1, 1]], [2, [0, 1, 2]]]);
  assert.deepEqual(plain(page.inventoryTotals([third, first, second])), [[0, [3, 3, 3]], [2, [0, 1, 5]]]);
  assert.deepEqual(plain(page.inventoryTotals([])), []);
});

test('the reach: a cell\'s region at each skill, the objects of a skill, findings, exits and totals', () => {
  const [first, second] = page.game.levels;
  const codes = page.reachCodes(first);
  const letters = (skill) => [...codes].map((code) => page.reachLetter(code, skill)).join('');
  assert.deepEqual(['easy', 'medium', 'hard'].map(letters), ['###ok', '###os', '###ou'].map((row) => row + 'o'));
  assert.equal(page.reachCodes(second), null, 'a level without a reach has none');
  const placed = [[0, 'easy'], [0, 'hard'], [1, 'easy'], [1, 'medium'], [1, 'hard'], [2, 'easy'], [2, 'medium'], [2, 'hard']]
    .map(([tier, skill]) => page.placedAtSkill(tier, skill));
  assert.deepEqual(placed, [true, true, false, true, true, false, false, true]);
  const show = {skill: 'easy'};
  assert.deepEqual([0x90, 0x91, 0x37, 0xfb00].map((value) => page.objectAtSkill(value, show)), [false, false, true, true]);
  show.skill = 'medium';
  assert.deepEqual([0x90, 0x91].map((value) => page.objectAtSkill(value, show)), [true, false]);
  // Medium is given as 0, the same as easy; hard names its note.
  const notes = page.game.data.reachNotes;
  const easy = plain(page.skillReach(first.info, 'easy', notes));
  assert.deepEqual(plain(page.skillReach(first.info, 'medium', notes)), easy);
  assert.deepEqual(easy.exits, [{x: 2, y: 1, kind: 'elevator', reachable: false, needs: ['the red access card']}]);
  assert.deepEqual(plain(page.skillReach(first.info, 'hard', notes)).notModelled, ['how a teleporter wall is used']);
  assert.equal(page.skillReach(second.info, 'easy', notes), null);
  assert.deepEqual(plain(page.findingsAt(first.info, 'easy')).map((finding) => finding.text),
    ['no exit can be reached', 'a card is unreachable']);
  assert.deepEqual(plain(page.findingsAt(first.info, 'hard')), [{x: null, y: null, text: 'no exit can be reached'},
    {x: 1, y: 1, text: 'a guard is unreachable'}]);
  // Totals summed over levels, ranges where chance decides them.
  const sum = plain(page.addTotals(page.addTotals([], easy.totals), plain(page.skillReach(first.info, 'hard', notes)).totals));
  assert.deepEqual(sum, [{name: 'enemies', min: 3, max: 3, reachableMin: 1, reachableMax: 1},
    {name: 'informants', min: 0, max: 2, reachableMin: 0, reachableMax: 1}]);
  assert.deepEqual([page.range(3, 3), page.range(0, 2)], ['3', '0-2']);
  // A door trigger's door, a teleporter's floor, the floor an elevator's
  // red card unlocks; other cells name none.
  assert.deepEqual(plain(page.linkOf(first, 3)), {kind: 'door', to: {x: 2, y: 1}});
  assert.deepEqual(plain(page.linkOf(first, 4)), {kind: 'floor', floor: 7});
  assert.deepEqual(plain(page.linkOf(first, 5)), {kind: 'elevator', floor: 2});
  assert.equal(page.linkOf(first, 0), null);
  assert.equal(page.linkOf(second, 0), null);
});

test('reach colours: the shading as the PNGs mix it, each area code its own colour', () => {
  assert.equal(page.shadePixel(page.packed('#000000'), page.packed('#ffffff')), page.packed('#7f7f7f'));
  assert.equal(page.shadePixel(page.packed('#204060'), page.packed('#e02020')), page.packed('#803040'));
  const colours = Array.from({length: 64}, (_, area) => page.areaColour(area));
  for (const colour of colours) assert.match(colour, /^#[0-9a-f]{6}$/);
  assert.equal(new Set(colours).size, colours.length);
  assert.equal(page.game.mapArea[0x6d], 1);
  assert.equal(page.game.mapArea[0x6e], -1);
});
