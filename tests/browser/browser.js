// browser.js: headless Chromium for the tests and the benchmark of
// planscan-view pages, driven through puppeteer-core. Finds the browser,
// starts it with a profile of its own, and opens a page while recording
// every console message, page error and network request.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const chromiumCandidates = [
  process.env.PLANSCAN_CHROMIUM,
  '/usr/bin/chromium',
  '/usr/bin/chromium-browser',
].filter(Boolean);

function findChromium() {
  return chromiumCandidates.find((candidate) => fs.existsSync(candidate)) || null;
}

function loadPuppeteer() {
  try {
    return require('puppeteer-core');
  } catch {
    return null;
  }
}

// Why the browser tests cannot run here, or null when they can.
function missingPieces() {
  const missing = [];
  if (!findChromium()) missing.push('Chromium (Debian package chromium)');
  if (!loadPuppeteer()) missing.push('puppeteer-core (npm ci in tests/browser)');
  return missing.length ? missing.join(' and ') : null;
}

async function launch() {
  const puppeteer = loadPuppeteer();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'planscan-chromium-'));
  const args = [
    '--headless',
    '--disable-gpu',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    `--user-data-dir=${profile}`,
  ];
  // Chromium refuses to start its sandbox as root; only then is it left off.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    args,
    defaultViewport: {width: 1400, height: 1000, deviceScaleFactor: 1},
  });
  const close = async () => {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return {browser, close};
}

// Opens a page file and records what it logs and what it asks the network for.
// A viewport other than the browser's (a phone's) may be given.
async function openPage(browser, file, hash = '', viewport = null) {
  const page = await browser.newPage();
  if (viewport) await page.setViewport(viewport);
  const record = {console: [], errors: [], requests: []};
  page.on('console', (message) => record.console.push(`${message.type()}: ${message.text()}`));
  page.on('pageerror', (error) => record.errors.push(String(error)));
  page.on('request', (request) => record.requests.push(request.url()));
  const url = `file://${path.resolve(file)}`;
  await page.goto(url + hash, {waitUntil: 'load'});
  try {
    // Drawn, and the panels filled in after the plan.
    await page.waitForFunction(() => window.planscan &&
      performance.getEntriesByName('planscan: first panels').length > 0, {timeout: 10000});
  } catch {
    throw new Error(`${file} did not draw: ${[...record.errors, ...record.console].join('; ')}`);
  }
  // The page's own file is the one request it may make.
  record.requests = record.requests.filter((requested) => requested !== url);
  return {page, record};
}

module.exports = {findChromium, missingPieces, launch, openPage};
