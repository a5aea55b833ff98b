// Budgets of the web build, measured in Debian's Chromium (headless, software rendering)
// against the site as published (tools/website/serve.py on the loopback: the compressed
// copies, hashed addresses) with the weather and the probe answered by a server of the
// bench's own (nothing leaves the machine).
//
// On an emulated mid-range phone (CPU four times slower, 1.6 Mbit/s down, 750 kbit/s up,
// 150 ms round trip, a 412 x 915 viewport with touch; the page and its service worker each
// throttled), a new visitor each run:
//   - the splash (the page's own text) within 1.0 s of navigation start;
//   - the app's first frame within 2.5 s, and at most 600 KB transferred before it;
//   - the first screen with every picture within 4.0 s;
//   - at most 5 MB fetched (the page and its service worker, counted at the server) by a
//     first visit that opens the menu, a site and its gallery;
//   - a repeat visit's first frame (the service worker answers) within 0.8 s.
// On the loopback, unthrottled (450 x 800 at a pixel ratio of 2): the first frame of a first
// visit and of a repeat one, the code's size with brotli, and the work of every animation
// frame of screen transitions (16.7 ms).
// Each figure: the median and the worst of the runs. Prints one line per figure and "OVER
// BUDGET" where one is missed (exit status 1).
//
//   node web_bench.js --build BUILD_DIR --work DIR [--runs N]
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const helpers = require('../../tests/web/helpers');
const { services, configFor, buildSite, startSite, requests, ROOT } = require('../../tests/web/site_server');

const { launch, setLanguages, settle, touch, tap, sleep, emulatePhone, throttleWorkers } = helpers;

const args = { runs: '5' };
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const need of ['build', 'work']) if (!args[need]) throw new Error(`web_bench.js: --${need} is missing`);
const RUNS = Math.max(1, parseInt(args.runs, 10));

let over = 0;
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
// A figure's median and worst against its budget (null: shown for information only).
function report(what, values, budget, unit) {
  const worst = Math.max(...values);
  const digits = unit === 'MB' ? 2 : unit === 'ms' && worst >= 100 ? 0 : 1;
  const shown = `${what}: median ${median(values).toFixed(digits)} / worst ${worst.toFixed(digits)} ${unit}`;
  if (budget === null) return console.log(shown);
  const ok = worst <= budget;
  if (!ok) ++over;
  console.log(`${shown} (budget ${budget} ${unit})${ok ? '' : '  OVER BUDGET'}`);
}

// A new visitor on the phone: from navigation to the first screen with its pictures, then a
// site and its gallery, then a repeat visit.
async function phoneVisit(browser, origin, log) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.setDefaultTimeout(60000);
  await setLanguages(page, 'pl-PL,pl');
  await emulatePhone(page);
  await page.evaluateOnNewDocument(() => {
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) if (e.identifier === 'splash') window.splashAt = e.renderTime || e.loadTime;
    }).observe({ type: 'element', buffered: true });
  });
  const mark = requests(log).length;
  await page.goto(origin + '/', { waitUntil: 'domcontentloaded' });
  await page.waitForFunction(() => window.stenwald && window.stenwald.firstCompleteFrameAt !== null, { timeout: 60000 });
  const first = await page.evaluate(() => {
    const firstFrame = window.stenwald.firstFrameAt;
    // Bytes on the wire (headers too) of everything that arrived before the first frame.
    const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
    const bytes = entries.filter((e) => e.responseEnd <= firstFrame).reduce((n, e) => n + e.transferSize, 0);
    return { splash: window.splashAt, firstFrame, complete: window.stenwald.firstCompleteFrameAt, bytes };
  });
  await settle(page, 'menu');
  await touch(page, 'tile.geoOrdawice');
  await settle(page, 'geoObiekt');
  await touch(page, 'obiekt.tile.galeria');
  await settle(page, 'geoGaleria');
  // Everything the visit brings in: the service worker installed, the pictures shown stored,
  // then two quiet seconds at the server.
  await page.waitForFunction(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return r && r.active && !r.installing && !r.waiting && window.stenwald.pendingStores === 0;
  }, { timeout: 120000, polling: 500 });
  for (let n = -1; n !== requests(log).length;) {
    n = requests(log).length;
    await sleep(2000);
  }
  const visitBytes = requests(log).slice(mark).reduce((n, r) => n + r.bytes, 0);
  // The repeat visit, the service worker answering.
  await page.goto(origin + '/', { waitUntil: 'domcontentloaded' });
  await page.waitForFunction(() => window.stenwald && window.stenwald.firstFrameAt !== null, { timeout: 60000 });
  const repeat = await page.evaluate(() => window.stenwald.firstFrameAt);
  await context.close();
  return { ...first, visitBytes, repeat };
}

// The same on the loopback at a desktop's pace: first and repeat visit.
async function loopbackVisit(browser, origin) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await setLanguages(page, 'pl-PL,pl');
  await page.setViewport({ width: 450, height: 800, deviceScaleFactor: 2 });
  const firstFrame = async () => {
    await page.goto(origin + '/', { waitUntil: 'load' });
    await page.waitForFunction(() => window.stenwald && window.stenwald.firstCompleteFrameAt !== null, { timeout: 30000 });
    return page.evaluate(() => window.stenwald.firstFrameAt);
  };
  const first = await firstFrame();
  await page.waitForFunction(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return r && r.active && navigator.serviceWorker.controller && window.stenwald.pendingStores === 0;
  }, { timeout: 60000, polling: 250 });
  const again = await firstFrame();
  await context.close();
  return { first, again };
}

async function transitionFrames(browser, origin) {
  const page = await browser.newPage();
  await setLanguages(page, 'pl-PL,pl');
  await page.setViewport({ width: 450, height: 800, deviceScaleFactor: 2 });
  await page.goto(origin + '/', { waitUntil: 'load' });
  await page.waitForFunction(() => window.stenwald && window.stenwald.ready, { timeout: 30000 });
  await settle(page, 'menu');
  await sleep(1000);
  const frames = [];
  for (const site of ['geoCentrum', 'geoTurmina', 'geoMorwinia', 'geoOrdawice']) {
    for (let pass = 0; pass < 2; ++pass) {  // the first visit of the screen, then a warm one
      await page.evaluate(() => window.stenwald.recordFrames());
      await tap(page, 'tile.' + site);
      await sleep(200);
      await settle(page, 'geoObiekt');
      await page.keyboard.press('Escape');
      await sleep(200);
      await settle(page, 'menu');
      frames.push(...(await page.evaluate(() => window.stenwald.takeFrames())));
    }
  }
  await page.close();
  return frames;
}

async function main() {
  const work = path.resolve(args.work);
  fs.mkdirSync(work, { recursive: true });
  const fake = await services(path.join(ROOT, 'assets', '10d.png'));
  const siteDir = buildSite({ build: args.build, out: path.join(work, 'site'),
    config: configFor(fake.origin, path.join(work, 'config.json')) });
  const log = path.join(work, 'site.log');
  fs.rmSync(log, { force: true });
  const site = await startSite(siteDir, log);

  const code = ['stenwald.wasm', 'stenwald.js', 'boot.js', 'page.css', 'index.html', 'site.json'];
  const size = (f) => fs.statSync(path.join(siteDir, fs.existsSync(path.join(siteDir, f + '.br')) ? f + '.br' : f)).size;
  console.log(`the app's code and site.json with brotli: ${code.map((f) => `${f} ${(size(f) / 1000).toFixed(1)} KB`).join(', ')}; ` +
    `fonts ${['Thin', 'Regular', 'Bold'].map((f) => size(`fonts/Roboto-${f}.woff2`)).reduce((a, b) => a + b, 0) / 1000} KB`);
  report('the app\'s code, page and site.json with brotli', [code.reduce((n, f) => n + size(f), 0) / 1e6], 3, 'MB');

  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'stenwald-bench-'));
  const browser = await launch(profile);
  throttleWorkers(browser);
  const phone = [], loop = [];
  for (let run = 0; run < RUNS; ++run) phone.push(await phoneVisit(browser, site.origin, log));
  report(`phone: the splash, from navigation start (${RUNS} runs)`, phone.map((r) => r.splash), 1000, 'ms');
  report('phone: the app\'s first frame', phone.map((r) => r.firstFrame), 2500, 'ms');
  report('phone: transferred before the first frame', phone.map((r) => r.bytes / 1000), 600, 'KB');
  report('phone: the first screen with every picture', phone.map((r) => r.complete), 4000, 'ms');
  report('phone: fetched by a first visit (menu, a site, its gallery)', phone.map((r) => r.visitBytes / 1e6), 5, 'MB');
  report('phone: a repeat visit\'s first frame', phone.map((r) => r.repeat), 800, 'ms');

  for (let run = 0; run < RUNS; ++run) loop.push(await loopbackVisit(browser, site.origin));
  report('loopback: the first frame, first visit', loop.map((r) => r.first), 1500, 'ms');
  report('loopback: the first frame, repeat visit', loop.map((r) => r.again), 500, 'ms');

  const frames = await transitionFrames(browser, site.origin);
  const workMs = frames.map((f) => f[0]).sort((a, b) => a - b);
  console.log(`transition frames: ${workMs.length}`);
  report('transition frames, the 95th percentile of the work', [workMs[Math.floor(workMs.length * 0.95)]], 16.7, 'ms');
  report('transition frames, the slowest work', [workMs[workMs.length - 1]], 16.7, 'ms');
  // What a visitor sees: the spacing of animation frames, which includes the browser's own
  // rasterising (software here) and each screen's first decode of its pictures; a spacing
  // under 25 ms (1.5 frames) is a frame on time (a steady 60 Hz is 16.7 ms apart).
  // Frames in a row only (one that asked for the next at once): the page asks for none
  // while the screen stands still.
  const gaps = frames.filter((f) => f[2] && f[1] > 0).map((f) => f[1]).sort((a, b) => a - b);
  report('animation frame spacing during transitions, median', [median(gaps)], 25, 'ms');
  report('animation frame spacing during transitions, 95th percentile', [gaps[Math.floor(gaps.length * 0.95)]], 25, 'ms');
  report('animation frame spacing during transitions, the longest', [gaps[gaps.length - 1]], 25, 'ms');

  await browser.close();
  await site.stop();
  fake.server.close();
  fs.rmSync(profile, { recursive: true, force: true });
  process.exit(over ? 1 : 0);
}

main().catch((e) => { console.error(e); process.exit(2); });
