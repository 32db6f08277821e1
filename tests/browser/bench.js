// bench.js: how big planscan-view's pages are and how fast they draw, in
// headless Chromium. A measurement, not a test: bench/view-page.sh runs it
// on a generated six-episode game of 66 levels shaped like the game's.
//
//   node bench.js <folder of pages (*.html)> [rounds]
//
// For each page: its size; the time from the start of navigation to the end
// of the first level's drawing (first draw), the script's work for that
// plan alone and for the panels the page fills right after it; then every
// level change of the episode, rounds times over (level switch: the script's
// work, decoding, plan and panels, all done before the frame is painted).
// Medians and worst cases over all pages.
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
  const sizes = [];
  const firstDraws = [];
  const firstLevels = [];
  const firstPanels = [];
  const switches = [];
  for (const name of pages) {
    const file = path.join(folder, name);
    sizes.push(fs.statSync(file).size);
    for (let round = 0; round < rounds; round++) {
      const {page} = await openPage(browser, file);
      const timings = await page.evaluate(() => window.planscan.timings);
      firstDraws.push(timings.firstDraw);
      firstLevels.push(timings.firstLevel);
      firstPanels.push(timings.firstPanels);
      const times = await page.evaluate(() => {
        const {levels, showLevel} = window.planscan;
        const spent = [];
        for (let i = 1; i < levels.length; i++) {
          const started = performance.now();
          showLevel(i);
          spent.push(performance.now() - started);
        }
        return spent;
      });
      switches.push(...times);
      await page.close();
    }
  }
  // The heaviest level the page can be given: every cell a different map
  // value from its neighbour and an object with a lettered marker, at the
  // default 12 px. Two such levels, switched back and forth.
  const heavy = [];
  {
    const {page} = await openPage(browser, path.join(folder, pages[0]));
    heavy.push(...await page.evaluate((rounds) => {
      const {levels, showLevel} = window.planscan;
      let seed = 12345;
      const random = (n) => {
        seed = (seed * 1103515245 + 12345) & 0x7fffffff;
        return seed % n;
      };
      for (const level of levels.slice(0, 2)) {
        const map = new Uint16Array(level.cellCount);
        const objects = new Uint16Array(level.cellCount);
        for (let i = 0; i < level.cellCount; i++) {
          map[i] = random(0xd0);
          objects[i] = 1 + random(0x1ff);
        }
        level.decoded = {map, objects};
      }
      const spent = [];
      for (let i = 0; i < rounds * 10; i++) {
        const started = performance.now();
        showLevel(i % 2);
        spent.push(performance.now() - started);
      }
      return spent;
    }, rounds));
    await page.close();
  }
  await close();
  const kb = (bytes) => `${(bytes / 1024).toFixed(1)} KB`;
  console.log(`pages: ${pages.length}, ${rounds} loads each`);
  console.log(`page size: largest ${kb(worst(sizes))}, smallest ${kb(Math.min(...sizes))}`);
  console.log(`first draw (navigation start to drawn): median ${ms(median(firstDraws))}, worst ${ms(worst(firstDraws))}`);
  console.log(`first level's plan, the script's work: median ${ms(median(firstLevels))}, worst ${ms(worst(firstLevels))}`);
  console.log(`first level's panels, right after: median ${ms(median(firstPanels))}, worst ${ms(worst(firstPanels))}`);
  console.log(`level switch (${switches.length}): median ${ms(median(switches))}, worst ${ms(worst(switches))}`);
  console.log(`level switch, heaviest level (${heavy.length}): median ${ms(median(heavy))}, worst ${ms(worst(heavy))}`);
})();
