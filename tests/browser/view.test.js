// view.test.js: planscan-view's pages in a real browser, used as a person
// would use them: on the demo episode and on a game of generated levels
// shaped like the game's (tools/shaped_game), headless Chromium loads each
// page from its file, chooses every level, points at cells, flips the
// switches and reads the panels, and the canvas pixels of known cells are
// checked against their groups' colours. A screenshot stays in the output
// folder.
//
// Run by CTest (tests/CMakeLists.txt), which sets PLANSCAN_VIEW, PLANSCAN,
// SHAPED_GAME, DEMO_GAME, PLANSCAN_CONFIG and OUTPUT_DIR. Exits 77 (skipped)
// when Chromium or puppeteer-core is missing, unless CI is set.
'use strict';

const assert = require('node:assert/strict');
const {execFileSync, spawnSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const {test, before, after} = require('node:test');

const {missingPieces, launch, openPage} = require('./browser.js');

// On a developer's machine a missing browser skips the tests; in CI, whose
// script installs both, it is a failure.
const missing = missingPieces();
if (missing) {
  console.log(`${process.env.CI ? 'failed' : 'skipped'}: the browser tests need ${missing}`);
  process.exit(process.env.CI ? 1 : 77);
}

const env = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run this test through ctest`);
  return value;
};
const out = env('OUTPUT_DIR');
const config = env('PLANSCAN_CONFIG');

// ---------------------------------------------------------------- fixtures

function view(...args) {
  return execFileSync(env('PLANSCAN_VIEW'), args, {encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe']});
}

function prepare() {
  fs.rmSync(out, {recursive: true, force: true});
  fs.mkdirSync(out, {recursive: true});
  const shaped = path.join(out, 'shaped');
  execFileSync(env('SHAPED_GAME'), [shaped, '1', '4', '--plant']);
  view('-c', config, '-o', path.join(out, 'shaped.html'), shaped);
  view('-c', config, '--quiet', '--title', 'Aliens of Gold, shareware', '-o', path.join(out, 'titled.html'), shaped);
  // Episode 1 of the demo game: levels 0 to 10 and an extra level, 11.
  view('-c', config, '-o', path.join(out, 'demo.html'), '-e', '1', env('DEMO_GAME'));
  for (const size of [8, 16])
    view('-c', config, '--png', path.join(out, `png${size}`), '--cell-size', String(size), shaped);
  // A game shaped like the real one, nothing planted: its levels hold no problem.
  const real = path.join(out, 'real');
  execFileSync(env('SHAPED_GAME'), [real, '1', '3']);
  view('-c', config, '-o', path.join(out, 'real.html'), real);
  // A whole game of three episodes, on one page.
  const whole = path.join(out, 'whole');
  execFileSync(env('SHAPED_GAME'), [whole, '3', '3']);
  view('-c', config, '-o', path.join(out, 'whole.html'), whole);
  // A game whose data file is cut short: its first levels read, the rest
  // do not. The run says so and fails, yet writes the page.
  const damaged = path.join(out, 'damaged');
  execFileSync(env('SHAPED_GAME'), [damaged, '1', '6']);
  const data = path.join(damaged, 'GAMEMAPS.BS1');
  fs.truncateSync(data, Math.floor(fs.statSync(data).size * 0.6));
  const run = (...args) => spawnSync(env('PLANSCAN_VIEW'), ['-c', config, ...args, damaged], {encoding: 'utf8'});
  const drawn = run('-o', path.join(out, 'damaged.html'));
  if (drawn.status !== 1 || drawn.stderr === '') throw new Error(`the damaged game: status ${drawn.status}`);
  // A comparison: the shaped levels without and with their planted cells.
  const plain = path.join(out, 'plain');
  execFileSync(env('SHAPED_GAME'), [plain, '1', '4']);
  view('-c', config, '--diff', '-o', path.join(out, 'diff.html'), plain, shaped);
  return {
    plainJson: JSON.parse(view('-c', config, '--json', plain)),
    wholeJson: JSON.parse(view('-c', config, '--json', whole)),
    damaged: {list: run('--list').stdout, levels: JSON.parse(run('--json').stdout).levels},
    shapedMarks: JSON.parse(fs.readFileSync(path.join(shaped, 'marks.json'), 'utf8')),
    shapedJson: JSON.parse(view('-c', config, '--json', shaped)),
    demoJson: JSON.parse(view('-c', config, '--json', '-e', '1', env('DEMO_GAME'))),
    // --check fails (status 1) when there are findings: its lines all the same.
    demoCheck: spawnSync(env('PLANSCAN_VIEW'), ['-c', config, '--check', '-e', '1', env('DEMO_GAME')],
      {encoding: 'utf8'}).stdout,
  };
}

let fixtures;
let browser;
let closeBrowser;

before(async () => {
  fixtures = prepare();
  ({browser, close: closeBrowser} = await launch());
});

after(async () => {
  if (closeBrowser) await closeBrowser();
});

// ---------------------------------------------------------------- helpers

async function open(name, hash = '', viewport = null) {
  const opened = await openPage(browser, path.join(out, name), hash, viewport);
  return opened;
}

const shot = (page, name) => page.screenshot({path: path.join(out, `${name}.png`)});

// The colour the page data gives a map or object value's group.
async function groupColour(page, plane, value) {
  return page.evaluate((plane, value) => {
    const data = window.planscan.data;
    if (value > 0x1ff) return plane === 'map' ? data.colours.unknown : data.colours.code;
    const table = plane === 'map' ? data.mapValueGroups : data.objectValueGroups;
    const groups = plane === 'map' ? data.mapGroups : data.objectGroups;
    return groups.find((group) => group.group === table[value]).colour;
  }, plane, value);
}

// The plan's pixel at a cell: its centre, or its top left corner.
async function pixel(page, x, y, where = 'centre') {
  return page.evaluate((x, y, where) => {
    const canvas = document.getElementById('plan');
    const s = window.planscan.state.scale;
    const px = x * s + (where === 'centre' ? Math.floor(s / 2) : 0);
    const py = y * s + (where === 'centre' ? Math.floor(s / 2) : 0);
    const [r, g, b] = canvas.getContext('2d').getImageData(px, py, 1, 1).data;
    return '#' + [r, g, b].map((c) => c.toString(16).padStart(2, '0')).join('');
  }, x, y, where);
}

async function overlayAlpha(page, x, y) {
  return page.evaluate((x, y) => {
    const canvas = document.getElementById('overlay');
    const s = window.planscan.state.scale;
    return canvas.getContext('2d').getImageData(x * s + Math.floor(s / 2), y * s + Math.floor(s / 2), 1, 1).data[3];
  }, x, y);
}

async function chooseLevel(page, index) {
  await page.select('#level', String(index));
}

async function pointAt(page, x, y) {
  const box = await (await page.$('#overlay')).boundingBox();
  const zoom = await page.evaluate(() => window.planscan.state.zoom);
  await page.mouse.move(box.x + (x + 0.5) * zoom, box.y + (y + 0.5) * zoom);
}

async function info(page) {
  return page.evaluate(() => {
    const text = (id) => document.getElementById(id).textContent;
    return {
      position: text('info-position'),
      mapValue: text('info-map-value'),
      mapSymbol: text('info-map-symbol'),
      mapDescription: text('info-map-description'),
      objectValue: text('info-object-value'),
      objectSymbol: text('info-object-symbol'),
      objectDescription: text('info-object-description'),
    };
  });
}

async function toggle(page, name) {
  await page.click(`#show-${name}`);
}

const marksOf = (level) => fixtures.shapedMarks.find((entry) => entry.level === level).marks;
const markOf = (level, what) => marksOf(level).find((mark) => mark.what === what);
const hex2 = (n) => n.toString(16).padStart(2, '0');

// ---------------------------------------------------------------- the tests

test('both pages load with no console message, no error and no request', async () => {
  for (const name of ['demo.html', 'shaped.html']) {
    const {page, record} = await open(name);
    await chooseLevel(page, 1);
    assert.deepEqual(record.errors, [], name);
    assert.deepEqual(record.console, [], name);
    assert.deepEqual(record.requests, [], name);
    await page.close();
  }
});

test('every level can be chosen, and the picker names it', async () => {
  for (const [name, json] of [['demo.html', fixtures.demoJson], ['shaped.html', fixtures.shapedJson]]) {
    const {page} = await open(name);
    const options = await page.$$eval('#level option', (all) => all.map((o) => o.textContent));
    const label = (level) => `${level.level}${level.extra ? ' (extra level)' : ''}: ${level.name}`;
    assert.deepEqual(options, json.levels.map(label));
    for (let index = json.levels.length - 1; index >= 0; index--) {
      await chooseLevel(page, index);
      const level = json.levels[index];
      assert.equal(await page.$eval('#level-title', (e) => e.textContent), `Level ${label(level)}`);
      const size = await page.$eval('#plan', (canvas) => [canvas.width, canvas.height]);
      const scale = await page.evaluate(() => window.planscan.state.scale);
      assert.deepEqual(size, [level.width * scale, level.height * scale]);
    }
    // The keys step through the levels too.
    await page.keyboard.press('n');
    assert.equal(await page.evaluate(() => window.planscan.state.index), 1);
    await page.keyboard.press('PageUp');
    assert.equal(await page.evaluate(() => window.planscan.state.index), 0);
    await page.close();
  }
});

test('known cells are drawn in their groups colours', async () => {
  const {page} = await open('shaped.html');
  await toggle(page, 'symbols');  // a marker's centre is then its colour alone
  // Objects drawn by default show their marker at the centre of the cell;
  // the others (trivial ones, code words) leave the map's colour there.
  const markerDrawn = new Set(['enemy', 'item', 'key', 'unknown-object']);
  for (const level of [0, 3]) {
    await chooseLevel(page, level);
    for (const mark of marksOf(level)) {
      const mapColour = await groupColour(page, 'map', mark.map);
      const centre = markerDrawn.has(mark.what) ? await groupColour(page, 'objects', mark.object) : mapColour;
      assert.equal(await pixel(page, mark.x, mark.y), centre, `${mark.what} of level ${level}`);
      assert.equal(await pixel(page, mark.x, mark.y, 'corner'), mapColour, `${mark.what} of level ${level}`);
    }
  }
  await page.close();
});

test('the demo episode: its drawing, its cells and their descriptions', async () => {
  const {page} = await open('demo.html');
  // The small demo floors are drawn large, with symbols on the markers.
  assert.equal(await page.evaluate(() => window.planscan.state.zoom), 32);
  const level = fixtures.demoJson.levels[0];
  const cell = (x, y) => ({map: level.map[y * level.width + x], object: level.objects[y * level.width + x]});
  // From demo/level00.txt: a wall with the texture code, the player start,
  // a door, the Bio-Tech in the hall and the red card on the elevator door.
  const known = [
    {x: 0, y: 0, map: 0x01, object: 0xfb00, mapText: 'Wall', objectText: 'data word (above 1ff)'},
    {x: 2, y: 3, map: cell(2, 3).map, object: 0x14, mapText: 'Floor (area codes 1 to 44)', objectText: 'Player start, facing east'},
    {x: 5, y: 3, map: 0x5a, object: 0, mapText: 'Door, vertical', objectText: 'Nothing'},
    {x: 11, y: 2, map: cell(11, 2).map, object: 0x77, mapText: 'Floor (area codes 1 to 44)', objectText: 'Bio-Tech'},
    {x: 19, y: 3, map: 0x5e, object: 0x37, mapText: 'Elevator door, vertical', objectText: 'Red access card'},
    {x: 23, y: 3, map: 0x15, object: 0, mapText: 'Elevator panel (wall)', objectText: 'Nothing'},
  ];
  for (const k of known) {
    assert.deepEqual(cell(k.x, k.y), {map: k.map, object: k.object}, `the demo's cell ${k.x},${k.y}`);
    await pointAt(page, k.x, k.y);
    const shown = await info(page);
    assert.equal(shown.position, `column ${hex2(k.x)} (${k.x}), row ${hex2(k.y)} (${k.y})`);
    assert.equal(shown.mapValue, k.map.toString(16));
    assert.equal(shown.objectValue, k.object.toString(16));
    assert.equal(shown.mapDescription, k.mapText);
    assert.equal(shown.objectDescription, k.objectText);
  }
  await pointAt(page, 19, 3);
  assert.equal((await info(page)).objectSymbol, 'K');
  await page.screenshot({path: path.join(out, 'demo-page.png'), fullPage: true});
  // The README's picture: the plan, the cell under the pointer and the legend.
  await page.screenshot({path: path.join(out, 'screenshot.png'), clip: {x: 0, y: 0, width: 1230, height: 720}});
  await toggle(page, 'symbols');  // the marker's centre is then its colour alone
  assert.equal(await pixel(page, 19, 3), await groupColour(page, 'objects', 0x37));
  assert.equal(await pixel(page, 19, 3, 'corner'), await groupColour(page, 'map', 0x5e));
  await page.close();
});

test('the cell cursor: a click puts it on a cell, the arrow keys move it', async () => {
  const {page} = await open('shaped.html');
  const enemy = markOf(0, 'enemy');
  const box = await (await page.$('#overlay')).boundingBox();
  const zoom = await page.evaluate(() => window.planscan.state.zoom);
  await page.mouse.click(box.x + (enemy.x + 0.5) * zoom, box.y + (enemy.y + 0.5) * zoom);
  await page.mouse.move(box.x + box.width + 50, box.y);  // off the plan: the cursor's cell shows
  assert.equal((await info(page)).objectValue, enemy.object.toString(16));
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowDown');
  const x = enemy.x + 1;
  const y = enemy.y + 1;
  assert.equal((await info(page)).position, `column ${hex2(x)} (${x}), row ${hex2(y)} (${y})`);
  const value = fixtures.shapedJson.levels[0].map[y * 64 + x];
  assert.equal((await info(page)).mapValue, value.toString(16));
  await page.close();
});

test('the switches hide and show what they say', async () => {
  const {page} = await open('shaped.html');
  await toggle(page, 'symbols');
  const enemy = markOf(0, 'enemy');
  const item = markOf(0, 'item');
  const trivial = markOf(0, 'trivial');
  const wall = markOf(0, 'wall');
  const background = await page.evaluate(() => window.planscan.data.colours.background);
  const enemyColour = await groupColour(page, 'objects', enemy.object);
  const floorUnderEnemy = await groupColour(page, 'map', enemy.map);

  await toggle(page, 'enemies');
  assert.equal(await pixel(page, enemy.x, enemy.y), floorUnderEnemy, 'enemies hidden');
  assert.equal(await pixel(page, item.x, item.y), await groupColour(page, 'objects', item.object), 'items stay');
  await toggle(page, 'enemies');
  assert.equal(await pixel(page, enemy.x, enemy.y), enemyColour, 'enemies shown');

  assert.equal(await pixel(page, trivial.x, trivial.y), await groupColour(page, 'map', trivial.map), 'trivial hidden at first');
  await toggle(page, 'trivial');
  assert.equal(await pixel(page, trivial.x, trivial.y), await groupColour(page, 'objects', trivial.object), 'trivial shown');

  assert.equal(await pixel(page, wall.x, wall.y), await groupColour(page, 'map', wall.map), 'codes hidden at first');
  await toggle(page, 'codes');
  assert.equal(await pixel(page, wall.x, wall.y), await groupColour(page, 'objects', wall.object), 'codes shown');

  await toggle(page, 'objects');
  for (const mark of [enemy, item, trivial])
    assert.equal(await pixel(page, mark.x, mark.y), await groupColour(page, 'map', mark.map), `object plane hidden: ${mark.what}`);
  await toggle(page, 'map');
  assert.equal(await pixel(page, wall.x, wall.y), background, 'map plane hidden');
  await toggle(page, 'objects');
  assert.equal(await pixel(page, enemy.x, enemy.y), enemyColour, 'objects over the hidden map');
  assert.equal(await pixel(page, enemy.x, enemy.y, 'corner'), background);
  await page.close();
});

test('the problems panel lists the planted values at their cells, as links', async () => {
  const {page} = await open('shaped.html');
  const unknownMap = markOf(0, 'unknown-map');
  const unknownObject = markOf(0, 'unknown-object');
  const links = await page.$$eval('#problems ul.unknown a', (all) =>
    all.map((a) => ({x: Number(a.dataset.x), y: Number(a.dataset.y), text: a.parentElement.textContent})));
  const at = (mark) => links.find((link) => link.x === mark.x && link.y === mark.y);
  assert.ok(at(unknownMap), 'the unknown map value is listed');
  assert.match(at(unknownMap).text, new RegExp(`^column ${hex2(unknownMap.x)} \\(${unknownMap.x}\\), row ${hex2(unknownMap.y)} \\(${unknownMap.y}\\): map value 40$`));
  assert.ok(at(unknownObject), 'the unknown object value is listed');
  assert.match(at(unknownObject).text, /: object value a$/);
  assert.equal(links.length, 2);
  const above = await page.$$eval('#data-words ul.above a', (all) => all.map((a) => a.parentElement.textContent));
  assert.deepEqual(above, ['column 00 (0), row 00 (0): data word fb00', 'column 01 (1), row 00 (0): data word d0b']);
  assert.equal(await page.$eval('#problems-title', (e) => e.textContent), 'Problems (2)');
  assert.equal(await page.$eval('#data-words-title', (e) => e.textContent), `Data words (${above.length})`);

  await page.click(`#problems a[data-x="${unknownMap.x}"][data-y="${unknownMap.y}"]`);
  const shown = await info(page);
  assert.equal(shown.mapValue, '40');
  assert.equal(shown.mapDescription, 'Value with no meaning in AOG (no group in the configuration)');
  assert.equal(await pixel(page, unknownMap.x, unknownMap.y), await page.evaluate(() => window.planscan.data.colours.unknown));
  await page.close();
});

test('a legend row highlights its cells', async () => {
  const {page} = await open('shaped.html');
  const enemy = markOf(0, 'enemy');
  const wall = markOf(0, 'door');  // any cell of another group, away from the cursor
  const group = await page.evaluate((value) => window.planscan.data.objectValueGroups[value], enemy.object);
  const row = `#legend tr[data-plane="objects"][data-group="${group}"]`;
  const rowText = await page.$eval(row, (tr) => tr.textContent);
  const cells = fixtures.shapedJson.levels[0].objects.filter((value) =>
    value <= 0x1ff && fixtures.shapedJson.valueGroups.objects[value] === group).length;
  assert.ok(rowText.endsWith(String(cells)), `${rowText} counts ${cells} cells`);
  assert.equal(await overlayAlpha(page, wall.x, wall.y), 0);
  await page.click(row);
  assert.equal(await overlayAlpha(page, enemy.x, enemy.y), 0, 'the group stays bright');
  assert.ok(await overlayAlpha(page, wall.x, wall.y) > 100, 'the rest is dimmed');
  await page.click(row);
  assert.equal(await overlayAlpha(page, wall.x, wall.y), 0, 'a second choice clears it');
  await page.close();
});

// The page's counts are the count file's numbers, level by level.
test('the value counts are those of planscan\'s count table', async () => {
  const folder = path.join(out, 'count');
  fs.mkdirSync(folder, {recursive: true});
  for (const name of fs.readdirSync(env('DEMO_GAME')))
    fs.copyFileSync(path.join(env('DEMO_GAME'), name), path.join(folder, name));
  fs.copyFileSync(config, path.join(folder, 'PLANSCAN.CFG'));
  execFileSync(env('PLANSCAN'), ['/G1', '/L0', '/T2', '/C'], {cwd: folder, stdio: ['ignore', 'ignore', 'inherit']});
  const lines = fs.readFileSync(path.join(folder, 'PSCN1.COU'), 'latin1').split('\r\n');
  const objectsAt = lines.indexOf('Object data');
  const table = (from, to, level) => {
    const counts = [];
    for (const line of lines.slice(from, to)) {
      const match = /^ *([0-9a-f]+): /.exec(line);
      if (!match) continue;
      const column = line.slice(12 + 6 * level, 18 + 6 * level).trim();
      if (column) counts.push([parseInt(match[1], 16).toString(16), column]);
    }
    return counts;
  };
  const {page} = await open('demo.html');
  for (let level = 0; level < fixtures.demoJson.levels.length; level++) {
    await chooseLevel(page, level);
    if (fixtures.demoJson.levels[level].extra) {
      // The count table has levels 0 to 10 alone.
      assert.match(await page.$eval('#counts-note', (e) => e.textContent), /counts levels 0 to 10 only/);
      continue;
    }
    const shown = async (id) => page.$$eval(`#${id} tbody tr`, (rows) =>
      rows.map((tr) => [tr.cells[0].textContent, tr.cells[1].textContent]));
    assert.deepEqual(await shown('counts-map'), table(0, objectsAt, level), `map counts of level ${level}`);
    assert.deepEqual(await shown('counts-objects'), table(objectsAt, lines.length, level), `object counts of level ${level}`);
  }
  await page.close();
});

test('every zoom step stays crisp: cells end on pixel boundaries', async () => {
  const {page} = await open('shaped.html');
  const level = fixtures.shapedJson.levels[0];
  const wall = markOf(0, 'wall');  // the corner; its neighbour below is a floor
  for (const step of ['#zoom-in', '#zoom-in', '#zoom-out', '#zoom-out', '#zoom-out']) {
    await page.click(step);
    const s = await page.evaluate(() => window.planscan.state.scale);
    assert.equal(await page.$eval('#plan', (c) => c.width), level.width * s);
    const edge = await page.evaluate((y, s) => {
      const context = document.getElementById('plan').getContext('2d');
      const colour = (py) => Array.from(context.getImageData(s * 2 + 1, py, 1, 1).data.slice(0, 3));
      return [colour(y * s + s - 1), colour(y * s + s)];
    }, wall.y, s);
    const mapColour = async (value) => {
      const hex = await groupColour(page, 'map', value);
      return [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
    };
    assert.deepEqual(edge[0], await mapColour(level.map[wall.y * 64 + 2]), `last row of pixels at scale ${s}`);
    assert.deepEqual(edge[1], await mapColour(level.map[(wall.y + 1) * 64 + 2]), `first row of the next cell at scale ${s}`);
  }
  await page.close();
});

test('printing puts one level on each page', async () => {
  const {page} = await open('demo.html');
  const bytes = Buffer.from(await page.pdf({format: 'A4', preferCSSPageSize: true}));
  fs.writeFileSync(path.join(out, 'print.pdf'), bytes);
  const pdf = bytes.toString('latin1');
  const pages = (pdf.match(/\/Type\s*\/Page(?![s\w])/g) || []).length;
  assert.equal(pages, fixtures.demoJson.levels.length);
  await page.close();
});

// ---------------------------------------------------------------- finding, linking, searching

// The pixels of a cell of the plan canvas, and of the same cell of a PNG
// that planscan-view wrote, decoded by the browser.
async function canvasCell(page, x, y) {
  return page.evaluate((x, y) => {
    const s = window.planscan.state.scale;
    return Array.from(document.getElementById('plan').getContext('2d').getImageData(x * s, y * s, s, s).data);
  }, x, y);
}

async function pngCell(page, file, x, y, s) {
  const url = `data:image/png;base64,${fs.readFileSync(file).toString('base64')}`;
  return page.evaluate(async (url, x, y, s) => {
    const image = new Image();
    image.src = url;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const top = image.height - 64 * s;  // the title strip above the plan
    return Array.from(context.getImageData(x * s, top + y * s, s, s).data);
  }, url, x, y, s);
}

test('a cell of a PNG and the same cell of the page are the same pixels, at 8 and 16 px', async () => {
  const {page} = await open('shaped.html');
  await toggle(page, 'symbols');
  for (const size of [8, 16]) {
    await page.evaluate((size) => window.planscan.setZoom(size), size);
    for (const what of ['enemy', 'item', 'key', 'door', 'floor', 'hidden-floor', 'elevator-panel', 'unknown-object']) {
      const mark = markOf(0, what);
      const drawn = await canvasCell(page, mark.x, mark.y);
      const image = await pngCell(page, path.join(out, `png${size}`, 'e1l00.png'), mark.x, mark.y, size);
      // At 16 px the image letters the marker; the page's letters are its
      // own font, switched off here: the middle of the cell is left out.
      for (let i = 0; i < size * size; i++) {
        const [px, py] = [i % size, Math.floor(i / size)];
        if (size >= 12 && Math.abs(px + 0.5 - size / 2) < 5 && Math.abs(py + 0.5 - size / 2) < 5) continue;
        assert.deepEqual(drawn.slice(i * 4, i * 4 + 3), image.slice(i * 4, i * 4 + 3),
          `${what} at ${size} px, pixel ${px},${py}`);
      }
    }
  }
  await page.close();
});

test('the address names the level and the chosen cell; back and forward step through them', async () => {
  const {page} = await open('shaped.html');
  const hash = () => page.evaluate(() => location.hash);
  await chooseLevel(page, 2);
  assert.equal(await hash(), '#e1l02');
  const mark = markOf(2, 'enemy');
  const box = await (await page.$('#overlay')).boundingBox();
  const zoom = await page.evaluate(() => window.planscan.state.zoom);
  await page.mouse.click(box.x + (mark.x + 0.5) * zoom, box.y + (mark.y + 0.5) * zoom);
  assert.equal(await hash(), `#e1l02:${hex2(mark.x)},${hex2(mark.y)}`);
  await page.keyboard.press('End');
  assert.equal(await hash(), '#e1l03');
  await page.keyboard.press('Home');
  assert.equal(await hash(), '#e1l00');
  const where = () => page.evaluate(() => {
    const {state} = window.planscan;
    return {index: state.index, chosen: state.chosen, x: state.cursor.x, y: state.cursor.y};
  });
  await page.goBack();
  assert.deepEqual(await where(), {index: 3, chosen: false, x: mark.x, y: mark.y});
  await page.goBack();
  assert.deepEqual(await where(), {index: 2, chosen: true, x: mark.x, y: mark.y});
  assert.equal((await info(page)).objectValue, mark.object.toString(16));
  await page.goBack();
  assert.equal((await where()).chosen, false);
  await page.goForward();
  assert.deepEqual(await where(), {index: 2, chosen: true, x: mark.x, y: mark.y});
  await shot(page, 'address-cell');
  await page.close();
});

test('opening an address shows its level and its cell, on screen', async () => {
  const mark = markOf(3, 'key');
  const {page} = await open('shaped.html', `#e1l03:${hex2(mark.x)},${hex2(mark.y)}`);
  assert.equal(await page.evaluate(() => window.planscan.state.index), 3);
  assert.equal(await page.$eval('#level', (e) => e.value), '3');
  const shown = await info(page);
  assert.equal(shown.position, `column ${hex2(mark.x)} (${mark.x}), row ${hex2(mark.y)} (${mark.y})`);
  assert.equal(shown.objectValue, mark.object.toString(16));
  await shot(page, 'address-opened');
  await page.close();
});

// The cell's box on the page lies inside the window and inside the stage.
async function cellOnScreen(page, x, y) {
  return page.evaluate((x, y) => {
    const zoom = window.planscan.state.zoom;
    const plan = document.getElementById('overlay').getBoundingClientRect();
    const stage = document.getElementById('stage').getBoundingClientRect();
    const left = plan.left + x * zoom;
    const top = plan.top + y * zoom;
    return left >= stage.left && top >= stage.top && left + zoom <= stage.right && top + zoom <= stage.bottom &&
      top >= 0 && top + zoom <= window.innerHeight && left + zoom <= window.innerWidth;
  }, x, y);
}

test('a problem link brings its cell into view, outlined', async () => {
  const {page} = await open('shaped.html');
  await page.evaluate(() => window.planscan.setZoom(32));
  const mark = markOf(0, 'unknown-object');
  await page.evaluate(() => window.scrollTo(0, document.body.scrollHeight));
  await page.click(`#problems a[data-x="${mark.x}"][data-y="${mark.y}"]`);
  assert.ok(await cellOnScreen(page, mark.x, mark.y), 'the cell is on screen');
  assert.equal(await page.evaluate(() => location.hash), `#e1l00:${hex2(mark.x)},${hex2(mark.y)}`);
  // The chosen cell's outline: yellow inside black, over the cell's edge.
  const edge = await page.evaluate((x, y) => {
    const s = window.planscan.state.scale;
    const line = Math.max(1, Math.round(s / 8));
    return Array.from(document.getElementById('overlay').getContext('2d')
      .getImageData(x * s + Math.floor(s / 2), y * s + line + Math.floor(line / 2), 1, 1).data);
  }, mark.x, mark.y);
  assert.deepEqual(edge, [255, 212, 0, 255]);
  await shot(page, 'problem-link');
  await page.close();
});

test('the pointer outlines the cell under it', async () => {
  const {page} = await open('shaped.html');
  const mark = markOf(0, 'floor');
  const edgeAlpha = () => page.evaluate((x, y) => {
    const s = window.planscan.state.scale;
    return document.getElementById('overlay').getContext('2d').getImageData(x * s + Math.floor(s / 2), y * s, 1, 1).data[3];
  }, mark.x, mark.y);
  assert.equal(await edgeAlpha(), 0);
  await pointAt(page, mark.x, mark.y);
  assert.equal(await edgeAlpha(), 255);
  await page.mouse.move(5, 5);
  assert.equal(await edgeAlpha(), 0);
  await page.close();
});

test('rulers name the columns and rows beside the plan', async () => {
  const {page} = await open('shaped.html');
  // Whether the top ruler has ink above a column's centre, the left one
  // beside a row's middle.
  const ink = (id, cell) => page.evaluate((id, cell) => {
    const canvas = document.getElementById(id);
    const s = window.planscan.state.scale;
    const context = canvas.getContext('2d');
    const along = cell * s + Math.floor(s / 2);
    const pixels = id === 'ruler-top' ? context.getImageData(along - 3, 0, 7, canvas.height).data
      : context.getImageData(0, along - 2, canvas.width, 4).data;
    for (let i = 3; i < pixels.length; i += 4) if (pixels[i] > 100) return true;
    return false;
  }, id, cell);
  const sizes = await page.evaluate(() => ({
    top: document.getElementById('ruler-top').width,
    left: document.getElementById('ruler-left').height,
    plan: [document.getElementById('plan').width, document.getElementById('plan').height],
  }));
  assert.deepEqual([sizes.top, sizes.left], sizes.plan);
  // At 12 px a label every fourth column, every row.
  assert.ok(await ink('ruler-top', 0x10), 'column 10');
  assert.ok(!(await ink('ruler-top', 0x12)), 'no label over column 12');
  assert.ok(await ink('ruler-left', 0x2a), 'row 2a');
  await page.evaluate(() => window.planscan.setZoom(32));
  assert.ok(await ink('ruler-top', 0x12), 'column 12 at 32 px');
  await shot(page, 'rulers');
  await page.close();
});

test('zoom to fit shows the whole level in the window', async () => {
  const {page} = await open('shaped.html');
  await page.evaluate(() => window.planscan.setZoom(48));
  await page.keyboard.press('f');
  assert.ok(await cellOnScreen(page, 63, 63), 'the last cell');
  assert.ok(await cellOnScreen(page, 0, 0), 'the first cell');
  const zoom = await page.evaluate(() => window.planscan.state.zoom);
  assert.ok(zoom >= 8, `at ${zoom} px`);
  await page.close();
});

test('search: a value or a name, its cells lit and counted, its levels listed', async () => {
  const {page} = await open('shaped.html');
  const levels = fixtures.shapedJson.levels;
  const key = markOf(0, 'key');
  const cellsOf = (level, test) => level.map.reduce((n, value, i) => n + (test(value, level.objects[i]) ? 1 : 0), 0);
  const byValue = (map, object) => map === key.object || object === key.object;
  await page.type('#search', key.object.toString(16));
  await page.keyboard.press('Enter');
  const count = await page.$eval('#search-count', (e) => e.textContent);
  const expected = cellsOf(levels[0], byValue);
  assert.equal(count, `${expected} ${expected === 1 ? 'cell' : 'cells'} on this level`);
  const listed = await page.$$eval('#search-levels a', (all) => all.map((a) => Number(a.dataset.index)));
  assert.deepEqual(listed, levels.map((level, i) => [i, cellsOf(level, byValue)]).filter(([, n]) => n > 0).map(([i]) => i));
  assert.equal(await overlayAlpha(page, key.x, key.y), 0, 'the hit is bright');
  assert.ok(await overlayAlpha(page, markOf(0, 'wall').x, markOf(0, 'wall').y) > 100, 'the rest is dimmed');
  assert.ok(await cellOnScreen(page, key.x, key.y));
  await shot(page, 'search-value');

  // A name: every cell whose map or object group's description holds it.
  const groupsNamed = (plane, words) => new Set(fixtures.shapedJson.groups[plane]
    .filter((group) => group.description.toLowerCase().includes(words)).map((group) => group.group));
  const doors = groupsNamed('map', 'door');
  const doorObjects = groupsNamed('objects', 'door');
  const byName = (map, object) => (map <= 0x1ff && doors.has(fixtures.shapedJson.valueGroups.map[map])) ||
    (object !== 0 && object <= 0x1ff && doorObjects.has(fixtures.shapedJson.valueGroups.objects[object]));
  await page.click('#search', {count: 3});
  await page.type('#search', 'DOOR');
  await page.keyboard.press('Enter');
  const doorCount = cellsOf(levels[0], byName);
  assert.ok(doorCount > 0);
  assert.equal(await page.$eval('#search-count', (e) => e.textContent), `${doorCount} cells on this level`);
  // Clicked in the page in one step: a mouse click finds the link first and
  // presses it after, and the list may be built anew in between.
  await page.$eval('#search-levels a[data-index="2"]', (link) => link.click());
  assert.equal(await page.evaluate(() => window.planscan.state.index), 2);
  assert.equal(await page.$eval('#search-count', (e) => e.textContent), `${cellsOf(levels[2], byName)} cells on this level`);
  await page.close();
});

test('a level of a game shaped like the real one shows no problem', async () => {
  const {page} = await open('real.html');
  for (let index = 0; index < 3; index++) {
    await chooseLevel(page, index);
    assert.equal(await page.$eval('#problems-title', (e) => e.textContent), 'Problems (0)');
    assert.match(await page.$eval('#data-words-title', (e) => e.textContent), /^Data words \([1-9]\d*\)$/);
  }
  await shot(page, 'real-level');
  await page.close();
});

test('dark mode follows the system preference', async () => {
  const {page} = await open('demo.html');
  const background = () => page.evaluate(() => getComputedStyle(document.documentElement).backgroundColor);
  assert.equal(await background(), 'rgb(255, 255, 255)');
  await page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: 'dark'}]);
  const [r, g, b] = (await background()).match(/\d+/g).map(Number);
  assert.ok(r + g + b < 120, `dark background, rgb(${r}, ${g}, ${b})`);
  const text = await page.evaluate(() => getComputedStyle(document.body).color);
  assert.ok(text.match(/\d+/g).map(Number).reduce((a, c) => a + c) > 600, `light text, ${text}`);
  await shot(page, 'dark-mode');
  await page.close();
});

test('no page names a folder: the footer names the files alone, and the release of the levels', async () => {
  for (const name of ['demo.html', 'shaped.html']) {
    const html = fs.readFileSync(path.join(out, name), 'utf8');
    for (const folder of [out, path.dirname(config), env('DEMO_GAME'), '/home/', '/tmp/'])
      assert.ok(!html.includes(folder), `${name} names ${folder}`);
    const {page} = await open(name);
    const footer = await page.$eval('#source', (e) => e.textContent);
    assert.match(footer, /^Drawn by planscan-view \S+ from MAPHEAD\.BS[13], (GAMEMAPS|MAPTEMP)\.BS[13], PLANSCAN\.CFG, PLANSCAN\.COL \(Blake Stone: Aliens of Gold\)\. Levels of no known release\.$/);
    await page.close();
  }
});

test('colours by meaning: a red card is red, a yellow card yellow, enemies discs', async () => {
  const {page} = await open('demo.html');
  await toggle(page, 'symbols');
  const rgb = (hex) => [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
  const red = rgb(await pixel(page, 19, 3));  // the demo's red card, on the elevator door
  assert.ok(red[0] > 180 && red[1] < 60 && red[2] < 60, `red card ${red}`);
  const cards = await page.evaluate(() => window.planscan.data.objectGroups
    .filter((group) => /^\w+ access card$/.test(group.description)).map((group) => [group.description, group.colour, group.shape]));
  const yellow = rgb(cards.find(([text]) => text.startsWith('Yellow'))[1]);
  assert.ok(yellow[0] > 200 && yellow[1] > 180 && yellow[2] < 80, `yellow card ${yellow}`);
  assert.ok(cards.every(([, , shape]) => shape === 'diamond'));
  const enemies = await page.evaluate(() => window.planscan.data.objectGroups
    .filter((group) => group.marker === 'enemy').map((group) => group.shape));
  assert.ok(enemies.length > 0 && enemies.every((shape) => shape === 'disc'));
  await page.close();
});

// ---------------------------------------------------------------- the whole game, damaged games, inventory

test('the whole game on one page: episodes grouped in the picker, an overview of links, addresses across episodes', async () => {
  const json = fixtures.wholeJson;
  const {page, record} = await open('whole.html');
  const groups = await page.$$eval('#level optgroup', (all) => all.map((group) =>
    [group.label, [...group.querySelectorAll('option')].map((option) => option.textContent)]));
  const episodes = [...new Set(json.levels.map((level) => level.episode))];
  assert.deepEqual(groups, episodes.map((episode) => [`Episode ${episode}`,
    json.levels.filter((level) => level.episode === episode).map((level) => `${level.level}: ${level.name}`)]));

  // Every level has its small plan in the overview, a link to its address.
  await page.waitForFunction(() => document.querySelectorAll('#overview-levels a:not(.overview-findings)').length > 0);
  const links = await page.$$eval('#overview-levels a:not(.overview-findings)', (all) => all.map((a) => a.getAttribute('href')));
  assert.deepEqual(links, json.levels.map((level) => `#e${level.episode}l${String(level.level).padStart(2, '0')}`));
  const headings = await page.$$eval('#overview-levels h3', (all) => all.map((h) => h.textContent));
  assert.deepEqual(headings, episodes.map((episode) => `Episode ${episode}`));
  // The plans are drawn: a pixel of the last one is not blank.
  await page.waitForFunction(() => {
    const canvases = document.querySelectorAll('#overview-levels canvas');
    const last = canvases[canvases.length - 1];
    return last.getContext('2d').getImageData(64, 64, 1, 1).data[3] === 255;
  });
  await page.$eval('#overview', (e) => e.scrollIntoView());
  await shot(page, 'whole-game-overview');
  await page.click('#overview-levels a[href="#e3l01"]');
  assert.equal(await page.evaluate(() => location.hash), '#e3l01');
  assert.equal(await page.$eval('#level-title', (e) => e.textContent), 'Episode 3, level 1: Floor 3-1');
  await page.goBack();
  assert.equal(await page.evaluate(() => window.planscan.state.index), 0);
  assert.deepEqual(record.errors, []);
  await page.close();

  // An address of episode 2 opens episode 2's level; its cell is chosen.
  const {page: opened} = await open('whole.html', '#e2l02:05,06');
  const shown = await opened.evaluate(() => {
    const {state, levels} = window.planscan;
    return [levels[state.index].info.episode, levels[state.index].info.level, state.cursor.x, state.cursor.y];
  });
  assert.deepEqual(shown, [2, 2, 5, 6]);
  assert.equal(await opened.$eval('#level', (e) => e.selectedOptions[0].parentElement.label), 'Episode 2');
  await shot(opened, 'whole-game-e2l02');

  // Search lists the levels of every episode that hold a hit.
  await opened.type('#search', 'patrol');
  await opened.keyboard.press('Enter');
  const patrols = new Set(json.groups.objects.filter((group) => group.description.toLowerCase().includes('patrol'))
    .map((group) => group.group));
  const holding = json.levels.map((level, i) => [i, level.objects.some((value) => value !== 0 && value <= 0x1ff &&
    patrols.has(json.valueGroups.objects[value]))]).filter(([, has]) => has).map(([i]) => i);
  assert.ok(new Set(holding.map((i) => json.levels[i].episode)).size > 1, 'hits in several episodes');
  const listed = await opened.$$eval('#search-levels a', (all) => all.map((a) => Number(a.dataset.index)));
  assert.deepEqual(listed, holding);
  assert.match(await opened.$eval('#search-levels a', (a) => a.textContent), /^Episode \d, level \d/);
  await opened.close();
});

test('a damaged game: the levels that read are drawn, the others marked with what is wrong', async () => {
  const {list, levels} = fixtures.damaged;
  assert.ok(levels.some((level) => level.failure) && levels.some((level) => !level.failure), 'some of each');
  const {page, record} = await open('damaged.html');
  assert.deepEqual(record.errors, []);
  // A damaged level's title says why, in short.
  const why = (failure) => [
    [/^its map plane is damaged/, 'its map plane cannot be read'],
    [/^its object plane is damaged/, 'its object plane cannot be read'],
    [/^its level header cannot be read$/, 'its level header cannot be read'],
    [/^its size \d+ x \d+ holds more cells/, 'it is larger than a plane can be'],
  ].find(([pattern]) => pattern.test(failure))[1];
  const label = (level) => level.failure
    ? `${level.level}: damaged, ${why(level.failure)}${level.name ? ` (${level.name})` : ''}` : `${level.level}: ${level.name}`;
  const options = await page.$$eval('#level option', (all) => all.map((o) => [o.textContent, o.className]));
  assert.deepEqual(options, levels.map((level) => [label(level), level.failure ? 'damaged' : '']));
  for (let index = 0; index < levels.length; index++) {
    await chooseLevel(page, index);
    const shown = await page.evaluate(() => ({
      stage: !document.getElementById('stage').hidden,
      damaged: !document.getElementById('damaged').hidden,
      text: document.getElementById('damaged-text').textContent,
      heading: document.getElementById('level-title').textContent,
    }));
    const failure = levels[index].failure;
    assert.deepEqual(shown, {stage: !failure, damaged: Boolean(failure), text: failure || '',
      heading: `Level ${label(levels[index])}`}, `level ${index}`);
    // The failure is the list's, word for word.
    if (failure) assert.ok(list.includes(failure), failure);
  }
  const firstDamaged = levels.findIndex((level) => level.failure);
  await chooseLevel(page, firstDamaged);
  await page.keyboard.press('n');
  await page.keyboard.press('p');
  assert.deepEqual(record.errors, []);
  await shot(page, 'damaged-game');
  const overview = await page.$$eval('#overview-levels a:not(.overview-findings)', (all) => all.map((a) => a.className));
  assert.deepEqual(overview, levels.map((level) => level.failure ? 'damaged' : ''));
  await page.close();
});

test('the inventory: each level\'s and its episode\'s things at each skill, as the JSON gives them', async () => {
  const json = fixtures.wholeJson;
  // Counted here from the planes, as a wiki author would: a group marked
  // "(medium, hard)" or "(hard only)" is its enemy on those skills.
  const groups = new Map(json.groups.objects.map((group) => [group.group, group]));
  const count = (list) => {
    const rows = new Map();
    for (const level of list)
      for (const value of level.objects) {
        if (value === 0 || value > 0x1ff) continue;
        const group = groups.get(json.valueGroups.objects[value]);
        if (group.unknown) continue;
        const match = /^(.*) \((medium, hard|hard only)\)$/.exec(group.description);
        const thing = match ? match[1] : group.description;
        const row = rows.get(thing) || {first: group.group, easy: 0, medium: 0, hard: 0};
        row.first = Math.min(row.first, group.group);
        row.hard++;
        if (!match || match[2] === 'medium, hard') row.medium++;
        if (!match) row.easy++;
        rows.set(thing, row);
      }
    return [...rows.entries()].sort((a, b) => a[1].first - b[1].first)
      .map(([thing, row]) => [thing, row.easy, row.medium, row.hard]);
  };
  const fromJson = (inventory) => inventory.map((row) => [row.thing, row.easy, row.medium, row.hard]);
  const level = json.levels[4];
  assert.deepEqual(fromJson(level.inventory), count([level]));
  const episode = json.levels.filter((other) => other.episode === level.episode);
  assert.deepEqual(fromJson(json.episodes.find((e) => e.episode === level.episode).inventory), count(episode));
  assert.ok(level.inventory.some((row) => row.byDifficulty && row.hard > row.easy), 'enemies of harder skills');

  const {page} = await open('whole.html', '#e2l01');
  const table = (id) => page.$$eval(`#${id} tbody tr:not([hidden])`, (rows) => rows.map((row) =>
    [row.cells[1].textContent, ...[2, 3, 4].map((k) => Number(row.cells[k].textContent))]));
  assert.deepEqual(await table('inventory-level'), count([level]));
  assert.deepEqual(await table('inventory-episode'), count(episode));
  // Another level of another episode: the same rows, rewritten.
  await chooseLevel(page, 0);
  assert.deepEqual(await table('inventory-level'), count([json.levels[0]]));
  assert.deepEqual(await table('inventory-episode'), count(json.levels.filter((other) => other.episode === 1)));
  // A plain table: copied, it is words and numbers, a line a thing.
  const copied = await page.$eval('#inventory-level', (t) => t.innerText);
  assert.match(copied.split('\n')[1], /^Symbol\tThing\tEasy\tMedium\tHard$/);
  await page.$eval('#inventory', (e) => e.scrollIntoView());
  await shot(page, 'inventory');
  await page.close();
});

// ---------------------------------------------------------------- as a new user meets the page

// A printed sheet's image, decoded: its pixels and width. The sheet draws
// 16 pixels a cell below a ruler of 29 and right of one of 45 (print.js).
const printed = {cell: 16, top: 29, left: 45};
async function printedSheet(page, index) {
  return page.evaluate(async (index) => {
    window.dispatchEvent(new Event('beforeprint'));
    const image = document.querySelectorAll('#print-levels img')[index];
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.naturalWidth;
    canvas.height = image.naturalHeight;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    return {width: canvas.width, pixels: Array.from(context.getImageData(0, 0, canvas.width, canvas.height).data)};
  }, index);
}

test('titles: the page and every printed sheet carry the game\'s name and folder, or --title', async () => {
  const cases = [
    ['demo.html', 'Blake Stone: Aliens of Gold (demo-game), episode 1'],
    ['titled.html', 'Aliens of Gold, shareware'],
  ];
  for (const [file, title] of cases) {
    const {page} = await open(file);
    const shown = await page.evaluate(() => {
      window.dispatchEvent(new Event('beforeprint'));
      return {
        document: document.title,
        heading: document.getElementById('title').textContent,
        sheets: Array.from(document.querySelectorAll('#print-levels h2'), (h) => h.textContent),
      };
    });
    assert.equal(shown.document, title, file);
    assert.equal(shown.heading, title, file);
    assert.ok(shown.sheets.length > 1, file);
    for (const sheet of shown.sheets) assert.ok(sheet.startsWith(`${title}, level `), sheet);
    await page.close();
  }
});

test('printing: the sheets letter the markers as the screen does', async () => {
  const {page} = await open('demo.html');
  const level = fixtures.demoJson.levels[0];
  const sheet = await printedSheet(page, 0);
  assert.equal(sheet.width, printed.left + level.width * printed.cell);
  const groups = fixtures.demoJson.groups.objects;
  const groupOf = (value) => groups.find((group) => group.group === fixtures.demoJson.valueGroups.objects[value]);
  // The pixels of a cell near its symbol's ink, far from its marker's colour.
  const rgb = (hex) => [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
  const lettered = (x, y, group) => {
    const [ink, colour] = [rgb(group.ink), rgb(group.colour)];
    const near = (pixel, to) => pixel.reduce((sum, c, k) => sum + Math.abs(c - to[k]), 0) < 60;
    let count = 0;
    for (let row = 0; row < printed.cell; row++)
      for (let column = 0; column < printed.cell; column++) {
        const at = ((printed.top + y * printed.cell + row) * sheet.width + printed.left + x * printed.cell + column) * 4;
        const pixel = sheet.pixels.slice(at, at + 3);
        if (near(pixel, ink) && !near(pixel, colour)) count++;
      }
    return count;
  };
  // The demo's Bio-Tech (an enemy), its red card (a key) and an item.
  const cells = level.objects.map((value, i) => ({value, x: i % level.width, y: Math.floor(i / level.width)}));
  const item = cells.find(({value}) => value !== 0 && value <= 0x1ff && groupOf(value).marker === 'item' &&
    groupOf(value) !== groupOf(0x37) && groupOf(value).symbol.trim() !== '');
  assert.ok(item, 'the demo level holds an item');
  assert.equal(groupOf(0x77).marker, 'enemy');
  for (const {x, y, what} of [{x: 11, y: 2, what: 'Bio-Tech'}, {x: 19, y: 3, what: 'red card'}, {...item, what: 'item'}]) {
    const group = groupOf(level.objects[y * level.width + x]);
    assert.ok(lettered(x, y, group) >= 4, `the ${what} at ${x},${y} is lettered ${group.symbol}`);
  }
  // The symbols switch holds for print too.
  await toggle(page, 'symbols');
  const plain = await printedSheet(page, 0);
  sheet.pixels = plain.pixels;
  assert.equal(lettered(19, 3, groupOf(0x37)), 0, 'no letter with symbols switched off');
  await page.close();
});

test('fit: the first view is what f gives, on a wide window and on a phone, its rulers unclipped', async () => {
  for (const viewport of [null, {width: 390, height: 844, deviceScaleFactor: 1, isMobile: true}]) {
    const {page} = await open('shaped.html', '', viewport);
    const what = viewport ? 'on a phone' : 'at 1400 x 1000';
    const zoom = await page.evaluate(() => window.planscan.state.zoom);
    const fits = await page.evaluate(() => {
      const stage = document.getElementById('stage');
      return stage.scrollWidth <= stage.clientWidth && stage.scrollHeight <= stage.clientHeight;
    });
    assert.ok(fits, `the whole level in the stage ${what}, at ${zoom} px`);
    assert.ok(await cellOnScreen(page, 63, 63), `the last cell on screen ${what}`);
    await page.evaluate(() => window.planscan.setZoom(48));
    await page.keyboard.press('f');
    assert.equal(await page.evaluate(() => window.planscan.state.zoom), zoom, `f ${what}`);
    await page.keyboard.press('-');
    assert.ok(await page.evaluate(() => window.planscan.state.zoom) < zoom, 'the zoom steps still');
    await page.keyboard.press('f');
    if (viewport) {
      assert.ok(zoom <= 4, `a phone fits 64 cells at ${zoom} px`);
      // The first column's and the first row's labels begin inside their rulers.
      const edgeInk = await page.evaluate(() => {
        const inked = (id, x, y, w, h) => {
          const data = document.getElementById(id).getContext('2d').getImageData(x, y, w, h).data;
          for (let i = 3; i < data.length; i += 4) if (data[i] > 60) return true;
          return false;
        };
        const top = document.getElementById('ruler-top');
        const left = document.getElementById('ruler-left');
        return {column: inked('ruler-top', 0, 0, 1, top.height), row: inked('ruler-left', 0, 0, left.width, 1)};
      });
      assert.deepEqual(edgeInk, {column: false, row: false});
      await shot(page, 'phone-fit');
    }
    await page.close();
  }
});

test('search: one plane with m: or o:, a legend symbol, and Escape clears', async () => {
  const {page} = await open('shaped.html');
  const json = fixtures.shapedJson;
  const level = json.levels[0];
  const count = (test) => level.map.reduce((n, value, i) => n + (test(value, level.objects[i]) ? 1 : 0), 0);
  const find = async (text) => {
    await page.click('#search', {count: 3});
    await page.keyboard.press('Backspace');
    await page.type('#search', text);
    await page.keyboard.press('Enter');
    return page.$eval('#search-count', (e) => e.textContent);
  };
  const cells = (n) => `${n} ${n === 1 ? 'cell' : 'cells'} on this level`;
  // 77: a map value and the Bio-Tech's object value on this level.
  const value = 0x77;
  const onMap = count((map) => map === value);
  const onObjects = count((map, object) => object === value);
  assert.ok(onMap > 0 && onObjects > 0, 'the value is on both planes');
  assert.equal(await find('77'), cells(count((map, object) => map === value || object === value)));
  assert.equal(await find('o:77'), cells(onObjects));
  assert.equal(await find('m:77'), cells(onMap));
  // A symbol of the legend: every cell of the groups it stands for.
  const symbolGroups = new Set(json.groups.objects.filter((group) => group.symbol === '$').map((group) => group.group));
  assert.ok(symbolGroups.size > 0);
  const treasure = count((map, object) => object !== 0 && object <= 0x1ff && symbolGroups.has(json.valueGroups.objects[object]));
  assert.ok(treasure > 0, 'the level holds treasure');
  assert.equal(await find('$'), cells(treasure));
  // Escape, on the plan (where a search leaves the focus) or in the field.
  const dimmed = markOf(0, 'wall');
  assert.ok(await overlayAlpha(page, dimmed.x, dimmed.y) > 100);
  await page.keyboard.press('Escape');
  const cleared = () => page.evaluate(() => ({
    count: document.getElementById('search-count').textContent,
    field: document.getElementById('search').value,
    results: document.getElementById('search-results').hidden,
  }));
  assert.deepEqual(await cleared(), {count: '', field: '', results: true});
  assert.equal(await overlayAlpha(page, dimmed.x, dimmed.y), 0, 'nothing dimmed');
  await find('door');
  await page.focus('#search');
  await page.keyboard.press('Escape');
  assert.deepEqual(await cleared(), {count: '', field: '', results: true});
  await page.close();
});

test('keys: ? shows them, Escape closes; a focused legend row is ringed', async () => {
  const {page} = await open('shaped.html');
  assert.equal(await page.$eval('#keys', (e) => e.open), false);
  await page.keyboard.press('?');
  assert.equal(await page.$eval('#keys', (e) => e.open), true);
  const keys = await page.$$eval('#keys kbd', (all) => all.map((k) => k.textContent));
  for (const key of ['n', 'p', 'f', '/', '+', '-', 'Home', 'End', 'Escape', '?', 'm:', 'o:'])
    assert.ok(keys.includes(key), `the sheet names ${key}`);
  await shot(page, 'keys');
  await page.keyboard.press('Escape');
  assert.equal(await page.$eval('#keys', (e) => e.open), false);
  await page.click('#keys-button');
  assert.equal(await page.$eval('#keys', (e) => e.open), true);
  await page.click('#keys-close');
  assert.equal(await page.$eval('#keys', (e) => e.open), false);

  const row = '#legend tbody tr[data-plane]';
  const ring = () => page.$eval(row, (tr) => {
    const style = getComputedStyle(tr);
    return {style: style.outlineStyle, width: parseFloat(style.outlineWidth)};
  });
  assert.equal((await ring()).style, 'none', 'no ring before');
  await page.focus(row);
  const focused = await ring();
  assert.ok(focused.style === 'solid' && focused.width >= 2, `a ring of ${JSON.stringify(focused)}`);
  await page.close();
});

test('words: data words by one name, hex values said so, the levels counted, no empty legend', async () => {
  const {page} = await open('shaped.html');
  const label = await page.$eval('#show-codes', (box) => box.parentElement.textContent.trim());
  assert.equal(label, 'data words');
  assert.equal(await page.$eval('#data-words-title', (e) => e.textContent.replace(/ \(\d+\)$/, '')), 'Data words');
  const legendAbove = await page.$eval('#legend tr[data-plane="objects"][data-group="above"]', (tr) => tr.cells[2].textContent);
  assert.equal(legendAbove, 'data words (above 1ff)');
  assert.equal(await page.$eval('#counts-map th', (th) => th.textContent), 'Value (hex)');
  assert.equal(await page.$eval('#inventory-episode-title', (e) => e.textContent), 'Episode 1: 4 levels counted');
  await page.close();

  // A damaged game: the levels that did not read are not counted, and
  // their legend shows no headings over nothing.
  const {levels} = fixtures.damaged;
  const damagedIndex = levels.findIndex((level) => level.failure);
  const {page: damaged} = await open('damaged.html');
  const read = levels.filter((level) => !level.failure).length;
  assert.equal(await damaged.$eval('#inventory-episode-title', (e) => e.textContent),
    `Episode 1: ${read} of ${levels.length} levels counted (a damaged level cannot be read)`);
  await chooseLevel(damaged, damagedIndex);
  const legend = await damaged.evaluate(() => ({
    headings: [...document.querySelectorAll('#legend th')].filter((th) => th.offsetParent !== null).length,
    note: document.getElementById('legend-empty').hidden ? null : document.getElementById('legend-empty').textContent,
  }));
  assert.deepEqual(legend, {headings: 0, note: 'This level did not read: nothing to show.'});
  await chooseLevel(damaged, 0);
  assert.ok(await damaged.$eval('#legend', (table) => !table.hidden && table.offsetParent !== null), 'a level that read has its legend');
  await damaged.close();
});

test('a level 0 cells wide or high draws nothing and breaks nothing, first or not', async () => {
  // The demo's page with its first level made 0 cells wide and its second
  // 0 cells high, as a game may hold them.
  const html = fs.readFileSync(path.join(out, 'demo.html'), 'utf8');
  const marker = /(<script type="application\/json" id="planscan-data">)(.*?)(<\/script>)/s;
  const data = JSON.parse(html.match(marker)[2]);
  const empty = Buffer.from([]).toString('base64');
  Object.assign(data.levels[0], {width: 0, map: empty, objects: empty, inventory: []});
  Object.assign(data.levels[1], {height: 0, map: empty, objects: empty, inventory: []});
  fs.writeFileSync(path.join(out, 'flat.html'),
    html.replace(marker, (_, open, __, close) => open + JSON.stringify(data).replace(/</g, '\\u003c') + close));
  const {page, record} = await open('flat.html');
  const panels = () => page.evaluate(() => ({
    title: document.getElementById('level-title').textContent,
    legend: document.getElementById('legend-empty').textContent,
    problems: document.getElementById('problems-title').textContent,
    inventory: document.getElementById('inventory-episode-title').textContent,
    plan: document.getElementById('plan').width,
  }));
  assert.deepEqual(await panels(), {title: `Level ${data.levels[0].level}: ${data.levels[0].name}`,
    legend: 'This level has no cells.', problems: 'Problems (0)',
    inventory: `Episode 1: ${data.levels.length} levels counted`, plan: 0});
  await page.keyboard.press('n');
  assert.equal((await panels()).title, `Level ${data.levels[1].level}: ${data.levels[1].name}`);
  await page.keyboard.press('f');
  await page.keyboard.press('n');
  assert.ok((await panels()).plan > 0, 'the next level is drawn');
  await page.keyboard.press('Home');
  await page.type('#search', 'wall');
  await page.keyboard.press('Enter');
  await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
  assert.deepEqual(record.errors, []);
  await page.close();
});

// ---------------------------------------------------------------- a comparison

// The planted cells are what the planted game changed: an unknown map value
// where a floor was, and an unknown object where there was none.
function plantedChanges(level) {
  const marks = fixtures.shapedMarks[level].marks;
  return {map: marks.find((m) => m.what === 'unknown-map'), object: marks.find((m) => m.what === 'unknown-object')};
}

async function overlayColour(page, x, y) {
  return page.evaluate((x, y) => {
    const s = window.planscan.state.scale;
    const [r, g, b, a] = document.getElementById('overlay').getContext('2d').getImageData(x * s, y * s + Math.floor(s / 2), 1, 1).data;
    return a === 0 ? null : '#' + [r, g, b].map((c) => c.toString(16).padStart(2, '0')).join('');
  }, x, y);
}

test('a comparison: changed levels marked in the picker, changed cells outlined, listed and linked', async () => {
  const {page, record} = await open('diff.html');
  await page.evaluate(() => window.planscan.setZoom(16));
  const options = await page.$$eval('#level option', (all) => all.map((o) => o.textContent));
  assert.equal(options.length, 4);
  for (const text of options) assert.match(text, /\(changed\)$/);
  const {map, object} = plantedChanges(0);
  assert.equal(await overlayColour(page, map.x, map.y), '#ffb300', 'a changed cell in amber');
  assert.equal(await overlayColour(page, object.x, object.y), '#00c853', 'an added object in green');
  assert.equal(await overlayColour(page, 1, 1), null, 'an unchanged cell is not outlined');
  const hex = (n) => n.toString(16).padStart(2, '0');
  const links = await page.$$eval('#change-list a', (all) => all.map((a) => [a.textContent, a.getAttribute('href')]));
  assert.deepEqual(links.map((l) => l[0]).sort(), [`${hex(map.x)},${hex(map.y)}`, `${hex(object.x)},${hex(object.y)}`].sort());
  for (const [, href] of links) assert.match(href, /^#e1l00:[0-9a-f]{2},[0-9a-f]{2}$/);
  await page.click(`#change-list a[data-x="${object.x}"]`);
  assert.deepEqual(await page.evaluate(() => window.planscan.state.cursor), {x: object.x, y: object.y});
  assert.match(await page.$eval('#source', (e) => e.textContent), / Compared with plain: levels of no known release\.$/);
  assert.deepEqual(record.errors, []);
  await shot(page, 'diff');
  await page.close();
});

test('a comparison: the a key shows the old version of the level in place, and the new again', async () => {
  const {page} = await open('diff.html');
  await page.evaluate(() => window.planscan.setZoom(16));
  const {map} = plantedChanges(0);
  const unknown = await groupColour(page, 'map', 0x40);
  assert.equal(await pixel(page, map.x, map.y), unknown);
  const note = () => page.$eval('#diff-note', (e) => e.textContent);
  assert.match(await note(), /shows the new version \(a: the old one\)/);
  await page.keyboard.press('a');
  // The marks give the planted value; the old one is the plain game's.
  const oldValue = fixtures.plainJson.levels[0].map[map.y * fixtures.plainJson.levels[0].width + map.x];
  assert.notEqual(oldValue, 0x40);
  assert.equal(await pixel(page, map.x, map.y), await groupColour(page, 'map', oldValue), 'the old floor');
  assert.match(await note(), /shows the old version \(a: the new one\)/);
  assert.equal(await overlayColour(page, map.x, map.y), '#ffb300', 'still outlined');
  await page.click(`#change-list a[data-x="${map.x}"]`);
  assert.equal(await page.$eval('#info-map-value', (e) => e.textContent), oldValue.toString(16),
    'the cell shown with its old value');
  await page.keyboard.press('a');
  assert.equal(await pixel(page, map.x, map.y), unknown);
  assert.equal(await page.$eval('#info-map-value', (e) => e.textContent), '40', 'and with its new value');
  await page.close();
});

test('a comparison: an address opens a level and a cell of it', async () => {
  const {map} = plantedChanges(1);
  const hex = (n) => n.toString(16).padStart(2, '0');
  const {page, record} = await open('diff.html', `#e1l01:${hex(map.x)},${hex(map.y)}`);
  const state = await page.evaluate(() => ({index: window.planscan.state.index, cursor: window.planscan.state.cursor,
    chosen: window.planscan.state.chosen}));
  assert.deepEqual(state, {index: 1, cursor: {x: map.x, y: map.y}, chosen: true});
  assert.match(await page.$eval('#diff-note', (e) => e.textContent), /^Against plain, this level was changed\./);
  assert.deepEqual(record.errors, []);
  await page.close();
});

// ---------------------------------------------------------------- the reach

// Half the shade over the colour, as the program shades its PNGs.
function shaded(colour, shade) {
  const part = (text, at) => parseInt(text.slice(1 + at, 3 + at), 16);
  return '#' + [0, 2, 4].map((at) => ((part(colour, at) + part(shade, at)) >> 1).toString(16).padStart(2, '0')).join('');
}

// The page data of a page file, and a copy of the page with it changed.
const dataMarker = /(<script type="application\/json" id="planscan-data">)(.*?)(<\/script>)/s;
const pageDataOf = (name) => JSON.parse(fs.readFileSync(path.join(out, name), 'utf8').match(dataMarker)[2]);
function writeWithData(from, to, data) {
  const html = fs.readFileSync(path.join(out, from), 'utf8');
  fs.writeFileSync(path.join(out, to),
    html.replace(dataMarker, (_, open, __, close) => open + JSON.stringify(data).replace(/</g, '\\u003c') + close));
}

test('the reach layer shades the plan by region at the skill chosen, as the JSON gives it', async () => {
  const {page, record} = await open('demo.html');
  const colours = await page.evaluate(() => window.planscan.data.colours);
  const shades = {k: colours.reachKey, s: colours.reachSecret, u: colours.reachNever};
  // Level 3 has cells of every letter.
  const index = 3;
  const json = fixtures.demoJson.levels[index];
  await chooseLevel(page, index);
  assert.equal(await page.$eval('#reach-plan-note', (note) => note.hidden), true);
  await page.keyboard.press('r');
  assert.equal(await page.$eval('#show-reach', (box) => box.checked), true);
  // What the shading does not follow is said above the plan.
  assert.deepEqual(await page.$$eval('#reach-plan-assumed li', (all) => all.map((li) => li.textContent)),
    json.reach[2].notModelled);
  assert.ok(json.reach[2].notModelled.length > 0, 'level 3 has something not modelled');
  for (const [skill, key] of [['hard', '3'], ['easy', '1']]) {
    await page.keyboard.press(key);
    assert.equal(await page.$eval('#skill', (select) => select.value), skill);
    const rows = json.reach.find((reach) => reach.difficulty === skill).rows;
    // A cell of each letter, its top left corner (no marker reaches it).
    for (const letter of 'oksu#') {
      const y = rows.findIndex((row) => row.includes(letter));
      const x = rows[y].indexOf(letter);
      const mapColour = await groupColour(page, 'map', json.map[y * json.width + x]);
      const expected = shades[letter] ? shaded(mapColour, shades[letter]) : mapColour;
      assert.equal(await pixel(page, x, y, 'corner'), expected, `${skill} ${letter} at ${x},${y}`);
    }
  }
  // The legend's swatches are the shades.
  const swatch = (name) => page.$eval(`.swatch.reach-${name}`, (span) => getComputedStyle(span).backgroundColor);
  assert.equal(await swatch('never'), `rgb(${[1, 3, 5].map((at) => parseInt(colours.reachNever.slice(at, at + 2), 16)).join(', ')})`);
  await page.keyboard.press('r');
  const y = json.reach[2].rows.findIndex((row) => row.includes('u'));
  const x = json.reach[2].rows[y].indexOf('u');
  assert.equal(await pixel(page, x, y, 'corner'), await groupColour(page, 'map', json.map[y * json.width + x]), 'off again');
  assert.deepEqual(record.errors, []);
  await page.close();
});

test('the skill filters the objects drawn: an object of the harder skills is not drawn at easy', async () => {
  const {page} = await open('demo.html');
  const tiers = await page.evaluate(() => window.planscan.data.objectTiers);
  const tierOf = new Map();
  for (let i = 0; i < tiers.length; i += 2) tierOf.set(tiers[i], tiers[i + 1]);
  // A hard-only object and one of every skill, on a level of the demo.
  const index = fixtures.demoJson.levels.findIndex((level) => level.objects.some((value) => tierOf.get(value) === 2));
  assert.ok(index >= 0, 'the demo has an object placed at hard only');
  const json = fixtures.demoJson.levels[index];
  const hardOnly = json.objects.findIndex((value) => tierOf.get(value) === 2);
  const always = json.objects.findIndex((value) => value > 0 && value < 0x200 && !tierOf.has(value) &&
    fixtures.demoJson.groups.objects.find((group) => group.group === fixtures.demoJson.valueGroups.objects[value]).marker === 'item');
  await chooseLevel(page, index);
  const at = (cell) => pixel(page, cell % json.width, Math.floor(cell / json.width));
  const floor = await groupColour(page, 'map', json.map[hardOnly]);
  const floorAlways = await groupColour(page, 'map', json.map[always]);
  const drawn = {};
  for (const skill of ['easy', 'medium', 'hard']) {
    await page.select('#skill', skill);
    drawn[skill] = [(await at(hardOnly)) !== floor, (await at(always)) !== floorAlways];
  }
  assert.deepEqual(drawn, {easy: [false, true], medium: [false, true], hard: [true, true]});
  // The findings are those of the skill.
  await page.select('#skill', 'easy');
  const title = await page.$eval('#reach-title', (h) => h.textContent);
  assert.match(title, /^Reach, easy \(\d+ findings?\)$/);
  assert.equal(Number(/\((\d+)/.exec(title)[1]), json.reach[0].findings.length);
  await page.close();
});

test('a finding links to its cell; the exits, totals and what is not modelled are shown', async () => {
  const {page, record} = await open('demo.html');
  for (let index = 0; index < fixtures.demoJson.levels.length; index++) {
    await chooseLevel(page, index);
    const reach = fixtures.demoJson.levels[index].reach[2];
    const shown = await page.evaluate(() => {
      const items = (id) => [...document.querySelectorAll(`#${id} li`)].map((li) => li.textContent);
      // The totals in the game's order; the JSON's are by name.
      return {findings: items('reach-findings'), exits: items('reach-exits'), notModelled: items('reach-not-modelled'),
        totals: [...document.querySelectorAll('#reach-totals tbody tr')].filter((row) => row.cells[0].textContent === 'level')
          .map((row) => [...row.cells].slice(1).map((cell) => cell.textContent)).sort((a, b) => a[0].localeCompare(b[0]))};
    });
    const cell = (c) => (c ? `${hex2(c[0])},${hex2(c[1])}: ` : '');
    const range = (n) => (typeof n === 'number' ? String(n) : n.min === n.max ? String(n.min) : `${n.min}-${n.max}`);
    assert.deepEqual(shown, {
      findings: reach.findings.map((finding) => cell(finding.cell) + finding.text),
      exits: reach.exits.map((exit) => cell(exit.cell) + `${exit.kind}: ${exit.reachable ? 'reachable' : 'not reachable'}` +
        (exit.needs.length ? `; needs ${exit.needs.join(', ')}` : '')),
      notModelled: reach.notModelled,
      totals: Object.entries(reach.totals).map(([name, total]) =>
        [name, 'total' in total ? String(total.total) : range(total), range(total.reachable)]),
    }, `level ${index}`);
  }
  // Level 3's finding at a cell: the link chooses it and names it in the address.
  await chooseLevel(page, 3);
  const link = await page.$('#reach-findings a[data-x]');
  const [x, y] = await link.evaluate((a) => [Number(a.dataset.x), Number(a.dataset.y)]);
  await link.click();
  assert.deepEqual(await page.evaluate(() => [location.hash, window.planscan.state.cursor]),
    [`#e1l03:${hex2(x)},${hex2(y)}`, {x, y}]);
  assert.ok(fixtures.demoCheck.includes(`e1l03 ${hex2(x)},${hex2(y)}: `), '--check names the same cell');
  assert.deepEqual(record.errors, []);
  await page.close();
});

test('data words: a door trigger names its door, a link and an arrow on the plan; an elevator its floor', async () => {
  const {page} = await open('demo.html');
  const data = await page.evaluate(() => window.planscan.data);
  const index = data.levels.findIndex((level) => level.reach && level.reach.links.some((link) => link[1] === 'door'));
  assert.ok(index >= 0, 'the demo has a door trigger');
  await chooseLevel(page, index);
  const {width} = data.levels[index];
  const [from, , to] = data.levels[index].reach.links.find((link) => link[1] === 'door');
  const [x, y, tx, ty] = [from % width, Math.floor(from / width), to % width, Math.floor(to / width)];
  // The door is one: its map value a door's.
  const door = fixtures.demoJson.levels[index].map[to];
  assert.match(fixtures.demoJson.groups.map.find((group) => group.group === fixtures.demoJson.valueGroups.map[door]).description, /door/i);
  // Chosen, the trigger's line stays while the pointer goes to its link.
  await pointAt(page, x, y);
  await page.mouse.down();
  await page.mouse.up();
  assert.equal(await page.$eval('#info-link', (line) => line.hidden ? '' : line.textContent.replace(/\s+/g, ' ').trim()),
    `Word opens the door at ${hex2(tx)},${hex2(ty)}`);
  // The arrow: the overlay is drawn halfway between the two cells.
  const halfway = await page.evaluate((x, y, tx, ty) => {
    const s = window.planscan.state.scale;
    const canvas = document.getElementById('overlay');
    return canvas.getContext('2d').getImageData(Math.round((x + tx + 1) * s / 2), Math.round((y + ty + 1) * s / 2), 1, 1).data[3];
  }, x, y, tx, ty);
  assert.ok(halfway > 0, 'an arrow from the trigger to its door');
  await page.click('#info-link-target');
  assert.deepEqual(await page.evaluate(() => window.planscan.state.cursor), {x: tx, y: ty});
  // An elevator of floor 3: the floor picker, floor 4 unlocked by the red card.
  await chooseLevel(page, 3);
  const elevator = fixtures.demoJson.levels[3].reach[2].exits.find((exit) => exit.kind === 'elevator').cell;
  await page.evaluate(() => {
    window.scrollTo(0, 0);
    document.getElementById('stage').scrollTo(0, 0);
  });
  await pointAt(page, elevator[0], elevator[1]);
  assert.equal(await page.$eval('#info-link', (line) => line.hidden ? '' : line.textContent.replace(/\s+/g, ' ').trim()),
    'Word opens the floor picker; the red access card unlocks floor 4');
  await page.close();
});

test('floors by area code: each code its colour, the codes listed; c and the switch agree', async () => {
  const {page} = await open('demo.html');
  const json = fixtures.demoJson.levels[3];
  await chooseLevel(page, 3);
  const areas = await page.evaluate(() => window.planscan.data.mapAreas);
  const areaOf = new Map();
  for (let i = 0; i < areas.length; i += 2) areaOf.set(areas[i], areas[i + 1]);
  // A floor cell without an object of two different areas.
  const cells = new Map();
  json.map.forEach((value, cell) => {
    if (areaOf.has(value) && json.objects[cell] === 0 && !cells.has(areaOf.get(value))) cells.set(areaOf.get(value), cell);
  });
  assert.ok(cells.size >= 2, 'level 3 has floors of two areas');
  assert.equal(await page.$eval('#areas', (box) => box.hidden), true);
  await page.keyboard.press('c');
  assert.equal(await page.$eval('#show-areas', (box) => box.checked), true);
  const listed = await page.$$eval('#areas-list li', (all) => all.map((li) =>
    [Number(/area (\d+)/.exec(li.textContent)[1]), getComputedStyle(li.querySelector('.swatch')).backgroundColor]));
  assert.deepEqual(listed.map(([area]) => area), [...cells.keys()].sort((a, b) => a - b));
  const rgb = (hex) => `rgb(${[1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16)).join(', ')})`;
  const seen = new Set();
  for (const [area, cell] of cells) {
    const colour = await pixel(page, cell % json.width, Math.floor(cell / json.width), 'corner');
    assert.equal(rgb(colour), listed.find(([listedArea]) => listedArea === area)[1], `area ${area}`);
    seen.add(colour);
  }
  assert.equal(seen.size, cells.size, 'each area its own colour');
  await toggle(page, 'areas');
  assert.equal(await page.$eval('#areas', (box) => box.hidden), true);
  const [area, cell] = [...cells][0];
  assert.equal(await pixel(page, cell % json.width, Math.floor(cell / json.width), 'corner'),
    await groupColour(page, 'map', json.map[cell]), `area ${area} in its map colour again`);
  await page.close();
});

test('the overview counts each level\'s findings as --check does, each count a link to them', async () => {
  const {page} = await open('demo.html');
  await page.waitForFunction(() => document.querySelectorAll('#overview-levels a.overview-findings').length > 0);
  const counts = await page.$$eval('#overview-levels a.overview-findings', (all) =>
    all.map((a) => [a.getAttribute('href'), a.textContent]));
  assert.deepEqual(counts, fixtures.demoJson.levels.map((level) => {
    const tag = `e${level.episode}l${String(level.level).padStart(2, '0')}`;
    const lines = fixtures.demoCheck.split('\n').filter((line) => line.startsWith(`${tag} `) || line.startsWith(`${tag}:`)).length;
    return [`#${tag}`, `${lines} ${lines === 1 ? 'finding' : 'findings'}`];
  }));
  await page.click('#overview-levels a.overview-findings[href="#e1l03"]');
  assert.equal(await page.evaluate(() => window.planscan.state.index), 3);
  // On screen, below the controls' bar.
  const top = await page.$eval('#reach', (box) =>
    [box.getBoundingClientRect().top, document.getElementById('controls').getBoundingClientRect().bottom, window.innerHeight]);
  assert.ok(top[0] >= top[1] - 1 && top[0] < top[2], `the findings on screen: ${top}`);
  await page.close();
});

test('hostile names, descriptions and notes are shown as text in the reach panel, the legend, the counts, the search and the printed sheets: no script runs', async () => {
  const data = pageDataOf('demo.html');
  const hostile = '<img src=x onerror="window.hacked=1"><script>window.hacked=2</script>&amp;';
  const level = data.levels[3];
  level.name = hostile;
  level.reach.findings[0][3] = hostile;
  level.reach.findings.push([1, 2, 7, `finding ${hostile}`]);
  level.reach.skills[2] = [[[1, 2, hostile, false, [hostile]]], [[hostile, 1, 2, 0, 1]], [0]];
  data.reachNotes[0] = `note ${hostile}`;
  for (const group of data.objectGroups) group.description = `${group.description} ${hostile}`;
  writeWithData('demo.html', 'hostile.html', data);
  const {page, record} = await open('hostile.html');
  await chooseLevel(page, 3);
  const text = await page.evaluate(() => ({
    title: document.getElementById('level-title').textContent,
    findings: [...document.querySelectorAll('#reach-findings li')].map((li) => li.textContent),
    exits: [...document.querySelectorAll('#reach-exits li')].map((li) => li.textContent),
    notes: [...document.querySelectorAll('#reach-not-modelled li')].map((li) => li.textContent),
    totals: [...document.querySelectorAll('#reach-totals tbody tr')].map((row) => row.cells[1].textContent),
    elements: document.querySelectorAll('main img, main script, aside b').length,
    hacked: window.hacked,
  }));
  assert.equal(text.title, `Level 3: ${hostile}`);
  assert.ok(text.findings.includes(hostile) && text.findings.includes(`01,02: finding ${hostile}`), text.findings.join(' | '));
  assert.deepEqual(text.exits, [`01,02: ${hostile}: not reachable; needs ${hostile}`]);
  assert.deepEqual(text.notes, [`note ${hostile}`]);
  assert.ok(text.totals.includes(hostile));
  assert.equal(text.elements, 0);
  assert.equal(text.hacked, undefined);
  // The legend, the value counts, the search's list of levels and the
  // printed sheets' legends hold the same texts, as text.
  await page.type('#search', 'onerror');
  await page.keyboard.press('Enter');
  const panels = await page.evaluate(() => {
    window.dispatchEvent(new Event('beforeprint'));
    const texts = (selector) => [...document.querySelectorAll(selector)].map((node) => node.textContent);
    return {
      legend: texts('#legend tr[data-plane="objects"] td:nth-child(3)'),
      counts: texts('#counts-objects tbody td:nth-child(4)'),
      searched: texts('#search-levels a'),
      printed: texts('#print-levels .print-legend tr[data-plane="objects"] td:nth-child(3)'),
      markup: document.querySelectorAll('#legend img, #counts-objects img, #search-levels img, .print-legend img').length,
      hacked: window.hacked,
    };
  });
  const described = (texts) => texts.length > 0 && texts.every((t) => t.endsWith(` ${hostile}`) || t === 'data words (above 1ff)');
  assert.ok(described(panels.legend), panels.legend.join(' | '));
  assert.ok(described(panels.counts), panels.counts.join(' | '));
  assert.ok(described(panels.printed), panels.printed.join(' | '));
  assert.ok(panels.searched.includes(`Level 3: ${hostile}`), panels.searched.join(' | '));
  assert.equal(panels.markup, 0);
  assert.equal(panels.hacked, undefined);
  assert.deepEqual(record.errors, []);
  // The printed sheets' own images are the page's data, not requests out.
  assert.deepEqual(record.requests.filter((url) => !url.startsWith('data:image/png;base64,')), []);
  await page.close();
});

// A level's name in a game written by the shaped-game tool: the 16 bytes at
// byte 22 of its level header, whose offset the map header gives.
function renameLevel(folder, index, name) {
  const header = fs.readFileSync(path.join(folder, 'MAPHEAD.BS1'));
  const offset = header.readUInt32LE(2 + 4 * index);
  const dataPath = path.join(folder, 'GAMEMAPS.BS1');
  const bytes = fs.readFileSync(dataPath);
  const field = Buffer.alloc(16);
  field.write(name, 'latin1');
  field.copy(bytes, offset + 22);
  fs.writeFileSync(dataPath, bytes);
}

test('a comparison of hostile versions: folder, level names and descriptions shown as text, no script runs', async () => {
  // The old version: a folder named with markup, five levels (the fifth
  // is removed in the new one), its first two renamed with markup; the new
  // version four levels, its first renamed too. Both read through a
  // configuration whose every group's description carries markup.
  const names = {oldFirst: '<i id=pwn1>x</i>', oldSecond: '</option><b id=', removed: '<svg onload=Z()>',
    newFirst: '<b id=pwn2>y</b>'};
  const folder = '"\'><img src=x onerror=window.hacked=1>';
  const oldGame = path.join(out, folder);
  const newGame = path.join(out, 'hostile-new');
  execFileSync(env('SHAPED_GAME'), [oldGame, '1', '5']);
  execFileSync(env('SHAPED_GAME'), [newGame, '1', '4', '--plant']);
  renameLevel(oldGame, 0, names.oldFirst);
  renameLevel(oldGame, 1, names.oldSecond);
  renameLevel(oldGame, 4, names.removed);
  renameLevel(newGame, 0, names.newFirst);
  // Descriptions are read to 35 characters: markup in place of each.
  const descriptions = ['<img src=x onerror=hacked=2>', '<script>hacked=3</script>', '</td></tr><b>&amp;'];
  const hostileConfig = path.join(out, 'hostile.cfg');
  let section = '';
  let groups = 0;
  fs.writeFileSync(hostileConfig, fs.readFileSync(config, 'latin1').split('\n').map((line) => {
    if (line.startsWith('[')) section = line.trim();
    const group = /^[0-9A-Fa-f]{3} . .. \d [YyNn] /.exec(line);
    return group && section.endsWith('GROUPS]') ? group[0] + descriptions[groups++ % descriptions.length] : line;
  }).join('\n'), 'latin1');
  view('-c', hostileConfig, '--diff', '-o', path.join(out, 'diff-hostile.html'), oldGame, newGame);

  const {page, record} = await open('diff-hostile.html');
  const levels = await page.$$eval('#level option', (all) => all.length);
  assert.equal(levels, 4);
  for (let index = 0; index < levels; index++) {
    await chooseLevel(page, index);
    await page.waitForFunction(() => document.getElementById('diff-note').textContent !== '');
    for (const link of await page.$$('#change-list a')) await link.click();
    await pointAt(page, 1, 1);
    await page.keyboard.press('a');
    await page.keyboard.press('a');
  }
  const shown = await page.evaluate(() => ({
    hacked: window.hacked,
    scripts: document.querySelectorAll('script').length,
    injected: document.querySelectorAll('#pwn1, #pwn2, svg, img, iframe, i, b').length,
    options: [...document.querySelectorAll('#level option')].map((option) => option.textContent),
    source: document.getElementById('source').textContent,
    note: document.getElementById('diff-note').textContent,
    text: document.body.textContent,
  }));
  assert.equal(shown.hacked, undefined);
  assert.equal(await page.evaluate(() => typeof hacked), 'undefined');
  assert.equal(shown.scripts, 2, 'the data and the code, no more');
  assert.equal(shown.injected, 0, 'no element made from a name or a description');
  assert.ok(shown.options[0].includes(names.newFirst), `the picker: ${shown.options[0]}`);
  assert.ok(shown.source.includes(`Compared with ${folder}:`), `the footer: ${shown.source}`);
  assert.ok(shown.source.includes(`(${names.removed})`), 'the removed level named as text');
  assert.ok(shown.note.startsWith(`Against ${folder}, this level`), `the note: ${shown.note}`);
  for (const text of descriptions) assert.ok(shown.text.includes(text), `${text} shown as text`);
  assert.deepEqual(record.errors, []);
  assert.deepEqual(record.console, []);
  assert.deepEqual(record.requests, [], 'no image asked for');
  await page.close();
});
