// bench.js: how big planscan-view's pages are and how fast they draw, in
// headless Chromium. A measurement, not a test: bench/view-page.sh runs it
// on a generated six-episode game of 66 levels shaped like the game's.
//
//   node bench.js <folder of pages (*.html)> [rounds]
//
// Every page of the folder is measured on its own, the pages taken in turn
// within each round (A B A B ...), so that two builds of one page put side
// by side meet the same load of a busy machine. For each page: its size;
// the time from the start of navigation to the end of the first level's
// drawing (first draw) and to the first paint, the script's work for that
// plan alone and for the panels the page fills right after it; then every
// level change of the page (level switch: the script's work, decoding,
// plan and panels, all done before the frame is painted); and the heaviest
// level the page can be given, switched back and forth (revisited) and
// given new cells at every switch (first visit). Medians and worst cases.
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const {missingPieces, launch, openPage} = require('./browser.js');

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const worst = (values) => Math.max(...values);
const ms = (value) => `${value.toFixed(2)} ms`;

// The heaviest level: every cell a different map value from its neighbour
// and an object with a lettered marker, at the default 12 px. Two such
// levels, switched back and forth; with fresh, every switch is to a level
// whose cells the page has never seen.
function heavySwitches(rounds, fresh) {
  const {levels, showLevel} = window.planscan;
  let seed = 12345;
  const random = (n) => {
    seed = (seed * 1103515245 + 12345) & 0x7fffffff;
    return seed % n;
  };
  const heavy = (level) => {
    const map = new Uint16Array(level.cellCount);
    const objects = new Uint16Array(level.cellCount);
    for (let i = 0; i < level.cellCount; i++) {
      map[i] = random(0xd0);
      objects[i] = 1 + random(0x1ff);
    }
    return {map, objects};
  };
  const pairs = levels.slice(0, 2);
  const cells = [];
  for (let i = 0; i < (fresh ? rounds * 10 : 2); i++) cells.push(heavy(pairs[i % 2]));
  for (const [i, level] of pairs.entries()) level.decoded = cells[i];
  const spent = [];
  for (let i = 0; i < rounds * 10; i++) {
    if (fresh) pairs[i % 2].decoded = cells[i];
    const started = performance.now();
    showLevel(i % 2);
    spent.push(performance.now() - started);
  }
  return spent;
}

(async () => {
  const missing = missingPieces();
  if (missing) {
    console.error(`bench.js needs ${missing}`);
    process.exit(1);
  }
  const folder = process.argv[2];
  const rounds = Number(process.argv[3] || 5);
  const pages = fs.readdirSync(folder).filter((name) => name.endsWith('.html')).sort();
  const {browser, close} = await launch();
  const figures = new Map(pages.map((name) => [name, {
    size: fs.statSync(path.join(folder, name)).size,
    firstDraws: [], firstPaints: [], firstLevels: [], firstPanels: [], switches: [], revisited: [], fresh: [],
  }]));
  for (let round = 0; round < rounds; round++) {
    for (const name of pages) {
      const figure = figures.get(name);
      const {page} = await openPage(browser, path.join(folder, name));
      // The page's own User Timing entries.
      const timings = await page.evaluate(() => {
        const time = (name, field) => performance.getEntriesByName(name)[0][field];
        return {
          firstDraw: time('planscan: first level drawn', 'startTime'),
          firstLevel: time('planscan: first level', 'duration'),
          firstPanels: time('planscan: first panels', 'duration'),
        };
      });
      figure.firstDraws.push(timings.firstDraw);
      figure.firstLevels.push(timings.firstLevel);
      figure.firstPanels.push(timings.firstPanels);
      // The first paint may come after the panels are filled.
      await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0,
        {timeout: 3000}).catch(() => {});
      const paint = await page.evaluate(() => {
        const entry = performance.getEntriesByName('first-contentful-paint')[0];
        return entry ? entry.startTime : null;
      });
      if (paint !== null) figure.firstPaints.push(paint);
      figure.switches.push(...await page.evaluate(() => {
        const {levels, showLevel} = window.planscan;
        const spent = [];
        for (let i = 1; i < levels.length; i++) {
          const started = performance.now();
          showLevel(i);
          spent.push(performance.now() - started);
        }
        return spent;
      }));
      figure.revisited.push(...await page.evaluate(heavySwitches, 2, false));
      figure.fresh.push(...await page.evaluate(heavySwitches, 2, true));
      await page.close();
    }
  }
  await close();
  const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
  const line = (what, values) => values.length
    ? `  ${what} (${values.length}): median ${ms(median(values))}, worst ${ms(worst(values))}` : `  ${what}: none`;
  console.log(`${pages.length} pages, ${rounds} loads each, taken in turn`);
  for (const [name, figure] of figures) {
    console.log(`${name}: ${kb(figure.size)}`);
    console.log(line('first draw (navigation start to drawn)', figure.firstDraws));
    console.log(line('first paint (navigation start to painted)', figure.firstPaints));
    console.log(line('first level\'s plan, the script\'s work', figure.firstLevels));
    console.log(line('first level\'s panels, right after', figure.firstPanels));
    console.log(line('level switch', figure.switches));
    console.log(line('level switch, heaviest level, revisited', figure.revisited));
    console.log(line('level switch, heaviest level, first visit', figure.fresh));
  }
})();
