// Budgets of the web build, measured in Debian's Chromium (headless, software rendering) on
// the loopback:
//   - the first painted frame within 1500 ms of navigation start on a first visit (a new
//     profile: nothing cached) and within 500 ms from the service worker's cache;
//   - the app's code (wasm, JS, page, style) within 3 MB compressed (gzip -9);
//   - every frame of a screen transition within 16.7 ms (the work of one animation frame:
//     the loop advanced and the canvas painted, at a device pixel ratio of 2).
// Prints one line per measurement and "OVER BUDGET" where one is missed (exit status 1).
//
//   node web_bench.js --site DIR [--runs N]
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require(path.join(__dirname, '..', '..', 'tests', 'web', 'node_modules', 'puppeteer-core'));

const args = { runs: '5' };
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
if (!args.site) throw new Error('web_bench.js: --site DIR is missing');
const RUNS = Math.max(1, parseInt(args.runs, 10));

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.json': 'application/json',
  '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  '.jpg': 'image/jpeg', '.ttf': 'font/ttf' };
function serve(folder) {
  const root = path.resolve(folder);
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    let file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
    if (!file.startsWith(root + path.sep)) { res.writeHead(403); return res.end(); }
    if (url.pathname.endsWith('/')) file = path.join(file, 'index.html');
    fs.readFile(file, (err, data) => {
      if (err) { res.writeHead(404); return res.end(); }
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
      res.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

let over = 0;
// A figure against its budget; a figure with budget null is shown for information only.
function report(what, value, budget, unit) {
  const shown = `${what}: ${value.toFixed(unit === 'MB' ? 3 : 1)} ${unit}`;
  if (budget === null) return console.log(shown);
  const ok = value <= budget;
  if (!ok) ++over;
  console.log(`${shown} (budget ${budget} ${unit})${ok ? '' : '  OVER BUDGET'}`);
}
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

// [first painted frame, first frame with every picture drawn], ms from navigation start.
async function firstFrame(page, url) {
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.stenwald && window.stenwald.firstCompleteFrameAt !== null, { timeout: 30000 });
  return page.evaluate(() => [window.stenwald.firstFrameAt, window.stenwald.firstCompleteFrameAt]);
}

async function cachedAll(page) {
  await page.waitForFunction(async () => {
    if (!navigator.serviceWorker.controller) return false;
    const site = window.StenwaldWeb.site;
    const names = await caches.keys();
    if (!names.includes('stenwald-' + site.version)) return false;
    const keys = await (await caches.open('stenwald-' + site.version)).keys();
    return keys.length >= site.assets.length + 10;
  }, { timeout: 120000, polling: 250 });
}

async function main() {
  const code = ['stenwald.wasm', 'stenwald.js', 'boot.js', 'page.css', 'index.html'];
  const bytes = code.reduce((n, f) => n + zlib.gzipSync(fs.readFileSync(path.join(args.site, f)), { level: 9 }).length, 0);
  report('wasm + JS + page, gzip -9', bytes / 1e6, 3, 'MB');

  const server = await serve(args.site);
  const origin = `http://127.0.0.1:${server.address().port}/`;
  const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--hide-scrollbars'];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'stenwald-bench-'));
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
    args: flags, userDataDir: profile, ignoreDefaultArgs: ['--enable-automation'] });

  const first = [], cached = [];
  for (let run = 0; run < RUNS; ++run) {
    // A new incognito-like context: no service worker, no cache, no documents.
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 450, height: 800, deviceScaleFactor: 2 });
    first.push(await firstFrame(page, origin));
    await cachedAll(page);
    await page.close();
    const again = await context.newPage();
    await again.setViewport({ width: 450, height: 800, deviceScaleFactor: 2 });
    cached.push(await firstFrame(again, origin));
    await context.close();
  }
  for (const [label, runs, budget] of [['first visit', first, 1500], ['from the cache', cached, 500]]) {
    report(`first painted frame, ${label} (median of ${RUNS})`, median(runs.map((r) => r[0])), budget, 'ms');
    report(`first painted frame, ${label} (slowest of ${RUNS})`, Math.max(...runs.map((r) => r[0])), budget, 'ms');
    // The budgets are for the first painted frame; the pictures that follow it are shown.
    report(`first frame with every picture, ${label} (slowest of ${RUNS})`, Math.max(...runs.map((r) => r[1])), null, 'ms');
  }

  // Transitions: menu -> each site -> back, frames recorded from the tap to the end.
  const page = await browser.newPage();
  await page.setViewport({ width: 450, height: 800, deviceScaleFactor: 2 });
  await page.goto(origin, { waitUntil: 'load' });
  await page.waitForFunction(() => window.stenwald && window.stenwald.ready, { timeout: 30000 });
  await cachedAll(page);
  const frames = [];
  const tapName = async (name) => {
    const d = await page.evaluate(() => window.stenwald.dump());
    const find = (n) => (n.name === name ? n : (n.children || []).map(find).find(Boolean));
    const node = find(d.tree);
    const [l, t, r, b] = node.bounds;
    await page.mouse.click((l + r) / 2 * 450 / d.content.width, (t + b) / 2 * 800 / d.content.height, { delay: 40 });
  };
  const settle = () => page.waitForFunction(() => !window.stenwald.dump().inTransition && window.stenwald.pictures.loading === 0,
    { timeout: 15000, polling: 50 });
  await new Promise((r) => setTimeout(r, 1000));
  for (const site of ['geoCentrum', 'geoTurmina', 'geoMorwinia', 'geoOrdawice']) {
    for (let pass = 0; pass < 2; ++pass) {  // the first visit of the screen, then a warm one
      await page.evaluate(() => window.stenwald.recordFrames());
      await tapName('tile.' + site);
      await new Promise((r) => setTimeout(r, 200));
      await settle();
      await page.keyboard.press('Escape');
      await new Promise((r) => setTimeout(r, 200));
      await settle();
      frames.push(...(await page.evaluate(() => window.stenwald.takeFrames())));
    }
  }
  const work = frames.map((f) => f[0]).sort((a, b) => a - b);
  report(`transition frames (${work.length}), 95th percentile of the work`, work[Math.floor(work.length * 0.95)], 16.7, 'ms');
  report('transition frames, the slowest work', work[work.length - 1], 16.7, 'ms');
  // What a visitor sees: the spacing of animation frames, which includes the browser's own
  // rasterising (software here) and each screen's first decode of its pictures; a spacing
  // under 25 ms (1.5 frames) is a frame on time (a steady 60 Hz is 16.7 ms apart).
  const gaps = frames.map((f) => f[1]).filter((g) => g > 0).sort((a, b) => a - b);
  report('animation frame spacing during transitions, median', median(gaps), 25, 'ms');
  report('animation frame spacing during transitions, 95th percentile', gaps[Math.floor(gaps.length * 0.95)], 25, 'ms');
  report('animation frame spacing during transitions, the longest', gaps[gaps.length - 1], 25, 'ms');

  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
  process.exit(over ? 1 : 0);
}

main().catch((e) => { console.error(e); process.exit(2); });
