// screenshot.js: docs/planscan-view.png, the README's picture of the page,
// taken in headless Chromium of the demo game's page as the build draws it.
//
//   node tests/browser/screenshot.js PLANSCAN-VIEW DEMO-GAME OUT.png [HASH]
//
// The page is written into a scratch folder, opened at 1230 x 720 (a size
// that reads at the README's width) on the level of HASH (default #e1l01),
// and the window's view is saved as OUT.png.
'use strict';

const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {missingPieces, launch, openPage} = require('./browser.js');

async function main() {
  const [program, demoGame, out, hash = '#e1l01'] = process.argv.slice(2);
  if (!program || !demoGame || !out) throw new Error('usage: screenshot.js PLANSCAN-VIEW DEMO-GAME OUT.png [HASH]');
  const missing = missingPieces();
  if (missing) throw new Error(`cannot take the screenshot: no ${missing}`);
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'planscan-shot-'));
  const page = path.join(scratch, 'demo.html');
  execFileSync(program, ['--quiet', '-o', page, demoGame]);
  const {browser, close} = await launch();
  try {
    const opened = await openPage(browser, page, hash, {width: 1230, height: 720, deviceScaleFactor: 1});
    await opened.page.screenshot({path: out});
  } finally {
    await close();
    fs.rmSync(scratch, {recursive: true, force: true});
  }
}

main().catch((error) => {
  console.error(`screenshot.js: ${error.message}`);
  process.exit(1);
});
