// The web build on an emulated mid-range phone (DevTools: CPU four times slower, 1.6 Mbit/s
// down, 750 kbit/s up, 150 ms round trip, a 412 x 915 viewport with touch), driven as a
// visitor would, in Debian's headless Chromium:
//   - a first visit: the page's splash with its bar of the bytes loaded before the app's first
//     frame; the page's lang; the screen's true shape in both orientations (the menu's icons
//     square, the bars the page's background, a press on a bar no touch); no frame painted on
//     an idle screen;
//   - a paste of 2,000,000 characters into the booking form's comment: kept to 2000, and the
//     app works on;
//   - with less motion asked for, the first start has transitions off (and they can be turned
//     on); an English browser starts in English;
//   - saving data (navigator.connection.saveData): the photo viewer's neighbours are not
//     fetched ahead;
//   - the offline store: the settings' row downloads the park (progress, Cancel, resumed where
//     it stopped), then a reload offline shows screens never visited;
//   - a new release fetches only the files whose content changed;
//   - the manifest's theme colour is the page's, its icons are "any" and "maskable" apart.
// Screenshots go to WORK/shots.
//
//   node phone_test.js --build BUILD_DIR --work WORK --stenwald BINARY
'use strict';

const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {
  STEP_MS, PHONE, launch, setLanguages, dump, findNode, settle, touch, sleep, emulatePhone, throttleWorkers,
} = require('./helpers');
const { services, configFor, buildSite, startSite, requests, ROOT } = require('./site_server');

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const need of ['build', 'work']) if (!args[need]) throw new Error(`phone_test.js: --${need} is missing`);
const shots = path.join(args.work, 'shots');
fs.rmSync(shots, { recursive: true, force: true });
fs.mkdirSync(shots, { recursive: true });
const shot = (page, name) => page.screenshot({ path: path.join(shots, name + '.png') });
const ok = (what) => console.log('ok - ' + what);

// Touches each object in turn, waiting each time until its screen stands still.
async function walk(page, ...steps) {
  for (const [name, screen] of steps) {
    await touch(page, name);
    await settle(page, screen);
  }
}

async function started(page) {
  await page.waitForFunction(() => window.stenwald && window.stenwald.ready, { timeout: 60000 });
}

// The canvas and what it shows, in CSS pixels of the page.
async function canvasBox(page) {
  return page.evaluate(() => {
    const c = document.getElementById('stage');
    const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height, pixels: [c.width, c.height],
      viewport: [innerWidth, innerHeight] };
  });
}

// The logical screen keeps its aspect, centred, on whole device pixels; the menu's icons are
// square; the bars show the page's background.
async function checkShape(page, label) {
  const d = await settle(page, 'menu');
  const box = await canvasBox(page);
  const aspect = d.content.width / d.content.height;
  assert(Math.abs(box.width / box.height / aspect - 1) < 0.01, `${label}: the canvas's box keeps ${aspect}: ${JSON.stringify(box)}`);
  assert(Math.abs(box.pixels[0] / box.pixels[1] / aspect - 1) < 0.01, `${label}: the canvas's pixels keep the aspect`);
  assert(Math.abs(box.left * 2 + box.width - box.viewport[0]) < 1 && Math.abs(box.top * 2 + box.height - box.viewport[1]) < 1,
    `${label}: the canvas is centred (${JSON.stringify(box)})`);
  const fills = box.width >= box.viewport[0] - 1 || box.height >= box.viewport[1] - 1;
  assert(fills, `${label}: the canvas fills the viewport on one axis`);
  const sx = box.width / d.content.width, sy = box.height / d.content.height;
  for (const key of ['geoCentrum', 'geoTurmina', 'geoMorwinia', 'geoOrdawice', 'geoPraktyczne']) {
    const [l, t, r, b] = findNode(d.tree, 'icon.' + key).bounds;
    const ratio = ((r - l) * sx) / ((b - t) * sy);
    assert(Math.abs(ratio - 1) < 0.01, `${label}: icon.${key} is ${ratio} as wide as high`);
  }
  // The pixels: the bars are the page's background, and the icon's white mark is as wide
  // and high on the screen as in its picture.
  const file = path.join(shots, `shape_${label}.png`);
  await page.screenshot({ path: file });
  const icon = findNode(d.tree, 'icon.geoTurmina').bounds;
  const measured = JSON.parse(execFileSync('/usr/bin/python3', ['-c', `
import json, sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert("RGB")
scale = shot.width / ${box.viewport[0]}
box = json.loads(sys.argv[2])
left, top, width, height = [v * scale for v in (box["left"], box["top"], box["width"], box["height"])]
bars = []
if top >= 4: bars.append(shot.getpixel((int(shot.width / 2), int(top / 2))))
if left >= 4: bars.append(shot.getpixel((int(left / 2), int(shot.height / 2))))
l, t, r, b = [v for v in json.loads(sys.argv[3])]
sx, sy = width / ${d.content.width}, height / ${d.content.height}
region = shot.crop((int(left + l * sx), int(top + t * sy), int(left + r * sx) + 1, int(top + b * sy) + 1))
def white_box(picture, opaque):
    mask = Image.new("L", picture.size, 0)
    px, out = picture.load(), mask.load()
    for y in range(picture.height):
        for x in range(picture.width):
            p = px[x, y]
            if min(p[:3]) > 200 and (not opaque or p[3] > 128):
                out[x, y] = 255
    return mask.getbbox()
onscreen = white_box(region, False)
mark = white_box(Image.open(sys.argv[4]).convert("RGBA"), True)
print(json.dumps({"bars": bars, "screen": [onscreen[2] - onscreen[0], onscreen[3] - onscreen[1]],
                  "picture": [mark[2] - mark[0], mark[3] - mark[1]]}))
`, file, JSON.stringify(box), JSON.stringify(icon), path.join(ROOT, 'assets', 'obrazki', 'mturminaico.png')]).toString());
  for (const bar of measured.bars) assert.deepStrictEqual(bar, [0x2b, 0x2d, 0x2f], `${label}: a bar's colour`);
  // The white strokes' extent is fixed by their anti-aliased ends only to a few pixels: the
  // proportions within 5 % (a stretched screen drew them 22 to 25 % off).
  const screenRatio = measured.screen[0] / measured.screen[1], pictureRatio = measured.picture[0] / measured.picture[1];
  assert(Math.abs(screenRatio / pictureRatio - 1) < 0.05,
    `${label}: the icon's mark ${JSON.stringify(measured)} is drawn in its own proportions`);
  ok(`${label}: the screen keeps its shape (${box.width.toFixed(0)} x ${box.height.toFixed(0)} in ${box.viewport.join(' x ')}), the icons square`);
  return { d, box };
}

async function main() {
  const fake = await services(path.join(ROOT, 'assets', '10d.png'));
  const config = configFor(fake.origin, path.join(args.work, 'config.json'));
  const siteDir = buildSite({ build: args.build, out: path.join(args.work, 'site'), config });
  const log = path.join(args.work, 'site.log');
  fs.rmSync(log, { force: true });
  let site = await startSite(siteDir, log);
  const origin = site.origin;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'stenwald-phone-'));
  const browser = await launch(profile);
  throttleWorkers(browser);
  const errors = [];
  const watch = (p) => p.on('pageerror', (e) => errors.push(e.message));

  // --- a first visit
  {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    watch(page);
    page.setDefaultTimeout(STEP_MS);
    await setLanguages(page, 'pl-PL,pl');
    await emulatePhone(page);
    // The splash's bar as the page loads, sampled every 50 ms until the app's first frame.
    await page.evaluateOnNewDocument(() => {
      window.splashSamples = [];
      const sample = () => {
        const fill = document.querySelector('.splash-fill');
        const name = document.querySelector('.splash-name');
        if (fill && name) window.splashSamples.push({ t: performance.now(), width: fill.style.width || '0%',
          shown: name.getBoundingClientRect().height > 0 && document.getElementById('splash').isConnected });
        if (!(window.stenwald && window.stenwald.firstFrameAt !== null)) setTimeout(sample, 50);
      };
      document.addEventListener('DOMContentLoaded', sample);
      new PerformanceObserver((list) => {
        for (const e of list.getEntries()) if (e.identifier === 'splash') window.splashAt = e.renderTime || e.loadTime;
      }).observe({ type: 'element', buffered: true });
    });
    await page.goto(origin + '/', { waitUntil: 'domcontentloaded' });
    await page.waitForSelector('.splash-name');
    await shot(page, 'splash');
    await started(page);
    await page.waitForFunction(() => window.stenwald.firstFrameAt !== null);
    const start = await page.evaluate(() => ({ samples: window.splashSamples, splashAt: window.splashAt,
      first: window.stenwald.firstFrameAt, lang: document.documentElement.lang }));
    assert(start.splashAt > 0 && start.splashAt < start.first, `the splash is painted before the app (${start.splashAt} / ${start.first})`);
    const widths = start.samples.map((s) => parseFloat(s.width));
    assert(widths.every((w, i) => i === 0 || w >= widths[i - 1]), `the bar only grows: ${widths}`);
    assert(widths.some((w) => w > 0 && w < 100), `the bar shows bytes on their way: ${widths}`);
    assert(start.samples.every((s) => s.shown), 'the splash stays until the first frame');
    ok(`the splash shows at ${start.splashAt.toFixed(0)} ms, its bar ${widths.filter((w) => w > 0 && w < 100).length} times between 0 and 100 %, before the first frame at ${start.first.toFixed(0)} ms`);
    await page.waitForFunction(() => !document.getElementById('splash'), { timeout: 5000 });
    assert.strictEqual(start.lang, 'pl');

    // The screen's true shape, portrait and landscape; a press on a bar is no touch.
    const { d: menu, box } = await checkShape(page, 'portrait');
    await shot(page, 'menu_portrait');
    // Above the panel's button, on the bar: the panel stays closed.
    const button = findNode(menu.tree, 'menu.headerButton').bounds;
    const x = box.left + ((button[0] + button[2]) / 2) * box.width / menu.content.width;
    await page.touchscreen.tap(x, box.top / 2);
    await sleep(1500);
    const after = await dump(page);
    assert.deepStrictEqual(findNode(after.tree, 'menu.panel').bounds, findNode(menu.tree, 'menu.panel').bounds,
      'a press on the bar over the panel\'s button opened nothing');
    await touch(page, 'menu.headerButton');
    await sleep(1500);
    assert.notDeepStrictEqual(findNode((await dump(page)).tree, 'menu.panel').bounds, findNode(menu.tree, 'menu.panel').bounds,
      'the button itself opens the panel');
    await touch(page, 'menu.row.1');
    await sleep(1500);
    ok('a press on a bar is no touch');
    await emulatePhone(page, { landscape: true });
    await sleep(1500);
    const turned = await checkShape(page, 'landscape');
    assert.deepStrictEqual(turned.d.content, { width: 1280, height: 720 });
    await shot(page, 'menu_landscape');
    await emulatePhone(page);
    await settle(page, 'menu');

    // An idle screen: no frame painted, no animation frame asked for.
    const before = await page.evaluate(() => [window.stenwald.dump().framesPainted, window.stenwald.frameCallbacks]);
    await sleep(10000);
    const idle = await page.evaluate(() => [window.stenwald.dump().framesPainted, window.stenwald.frameCallbacks]);
    assert.strictEqual(idle[0] - before[0], 0, 'frames painted in 10 idle seconds');
    assert(idle[1] - before[1] <= 2, `animation frames in 10 idle seconds: ${idle[1] - before[1]}`);
    ok('an idle menu paints nothing in 10 s');

    // The booking form: a paste of 2,000,000 characters into the comment keeps 2000, and the
    // app goes on; so does a text longer than the element's limit set around it.
    await touch(page, 'menu.headerButton');
    await sleep(1500);
    await walk(page, ['menu.row.4', 'geoCentrumRezerwacje'], ['rez.tile.rezerwuj', 'geoCentrumWyslijRezerwacje']);
    const limits = await page.$$eval('input, textarea', (els) => els.map((e) => e.maxLength));
    assert.deepStrictEqual(limits, [20, 40, 2000], 'the elements\' limits (hour, phone, comment)');
    await page.focus('textarea');
    await page.keyboard.sendCharacter('ż'.repeat(2000000));
    await sleep(500);
    let d = await dump(page);
    const comment = d.inputs.find((i) => i.name === 'wyslij.uwagi');
    assert.strictEqual([...comment.text].length, 2000, 'the comment the app holds');
    assert.strictEqual(comment.maxLength, 2000);
    await page.$eval('textarea', (el) => {
      el.removeAttribute('maxlength');
      el.value = 'x'.repeat(2000000);
      el.dispatchEvent(new Event('input'));
    });
    await sleep(500);
    d = await dump(page);
    assert.strictEqual(d.inputs.find((i) => i.name === 'wyslij.uwagi').text.length, 2000, 'the app cuts what an element let through');
    await page.focus('input');
    await page.keyboard.type('10:30');
    await page.keyboard.press('Escape');
    await sleep(500);
    assert.strictEqual((await dump(page)).inputs[0].text, '10:30', 'the app takes input after the paste');
    await shot(page, 'form_after_paste');
    await page.keyboard.press('Escape');
    await settle(page, 'geoCentrumRezerwacje');
    await walk(page, ['rez.tile.galeria', 'geoGaleria']);
    ok('a paste of 2,000,000 characters keeps 2000 and the app works on');
    await context.close();
  }

  // --- less motion, and an English browser
  {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    watch(page);
    await setLanguages(page, 'en-GB,en');
    const session = await emulatePhone(page, { network: false });
    await session.send('Emulation.setEmulatedMedia', { features: [{ name: 'prefers-reduced-motion', value: 'reduce' }] });
    await page.goto(origin + '/', { waitUntil: 'load' });
    await started(page);
    let d = await settle(page, 'menu');
    assert.strictEqual(d.language, 'en', 'an English browser starts in English');
    assert.strictEqual(await page.evaluate(() => document.documentElement.lang), 'en');
    assert.strictEqual(d.settings.AnimationTime, 0, 'less motion: transitions off');
    await touch(page, 'tile.geoTurmina');
    await sleep(100);  // a transition would still run
    d = await dump(page);
    assert.strictEqual(d.inTransition, false, 'the screen changes at once');
    await settle(page, 'geoObiekt');
    await page.keyboard.press('Escape');
    await settle(page, 'menu');
    await touch(page, 'menu.headerButton');
    await sleep(1500);
    await touch(page, 'menu.row.5');
    d = await settle(page, 'geoUstawienia');
    await touch(page, 'settings.radio.zoom');
    await touch(page, 'settings.save');
    await page.waitForFunction(() => window.stenwald.dump().settings.AnimationTime === 400);
    await page.waitForFunction(() => window.stenwald.pendingWrites === 0);
    await page.reload({ waitUntil: 'load' });
    await started(page);
    d = await dump(page);
    assert.strictEqual(d.settings.AnimationTime, 400, 'the visitor turned the transitions on');
    ok('less motion starts with transitions off, the settings turn them on; an English browser starts in English');
    await context.close();
  }

  // --- saving data: the photo viewer's neighbours are fetched ahead only without it
  const neighbours = {};
  for (const saveData of [false, true]) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    watch(page);
    await setLanguages(page, 'pl-PL,pl');
    const session = await emulatePhone(page, { network: false });
    await session.send('Emulation.setDataSaverOverride', { dataSaverEnabled: saveData });
    await page.goto(origin + '/', { waitUntil: 'load' });
    await started(page);
    await settle(page, 'menu');
    await walk(page, ['tile.geoMorwinia', 'geoObiekt'], ['obiekt.tile.galeria', 'geoGaleria']);
    const mark = requests(log).length;
    await touch(page, 'galeria.frame.2');
    await settle(page, 'geoGaleriaObrazek');
    await sleep(1500);
    // The photos (not the thumbnails, *_g.jpg) fetched for the viewer.
    neighbours[saveData] = requests(log).slice(mark).map((r) => r.path).filter((p) => /galeria\/[a-z]\d+\.jpg/.test(p));
    await context.close();
  }
  assert.strictEqual(neighbours[false].length, 3, `the photo and its two neighbours: ${neighbours[false]}`);
  assert.strictEqual(neighbours[true].length, 1, `saving data, only the photo shown: ${neighbours[true]}`);
  ok('saving data, the photo viewer fetches only the photo shown (else its neighbours too)');

  // --- the offline store: the whole park on the visitor's word, then offline
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  watch(page);
  page.setDefaultTimeout(STEP_MS);
  await setLanguages(page, 'pl-PL,pl');
  await emulatePhone(page, { network: false });
  await page.goto(origin + '/', { waitUntil: 'load' });
  await started(page);
  await settle(page, 'menu');
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
  await touch(page, 'menu.headerButton');
  await sleep(1500);
  await touch(page, 'menu.row.5');
  let d = await settle(page, 'geoUstawienia');
  const total = d.offline.totalBytes;
  const files = JSON.parse(fs.readFileSync(path.join(siteDir, 'site.json'), 'utf8')).files;
  assert.strictEqual(total, Object.values(files).reduce((n, [, bytes]) => n + bytes, 0), 'the park\'s size');
  assert.strictEqual(findNode(d.tree, 'settings.offline.text').text,
    `Pobierz cały park do użytku offline (${Math.round(total / 1e6)}\u00a0MB)`);
  await page.waitForFunction(() => !window.stenwald.dump().offline.checking);
  const storedAtFirst = (await dump(page)).offline.storedBytes;
  // Slowed down enough to be stopped half-way.
  const network = await page.createCDPSession();
  await network.send('Network.emulateNetworkConditions', { offline: false, downloadThroughput: 4000000, uploadThroughput: -1, latency: 5 });
  const mark = requests(log).length;
  await touch(page, 'settings.offline');
  await page.waitForFunction((from) => {
    const o = window.stenwald.dump().offline;
    return o.downloading && o.storedBytes > from + 3e6;
  }, { timeout: 60000 }, storedAtFirst);
  await shot(page, 'settings_downloading');
  d = await dump(page);
  assert(findNode(d.tree, 'settings.offline.cancel'), 'Cancel while the download runs');
  const fill = findNode(d.tree, 'settings.offline.fill').bounds, bar = findNode(d.tree, 'settings.offline.bar').bounds;
  const share = (fill[2] - fill[0]) / (bar[2] - bar[0]);
  assert(Math.abs(share - d.offline.storedBytes / total) < 0.05, `the bar's share ${share} follows what is stored`);
  await touch(page, 'settings.offline.cancel');
  await page.waitForFunction(() => !window.stenwald.dump().offline.downloading);
  const stopped = (await dump(page)).offline.storedBytes;
  const storedAtCancel = await page.evaluate(async () =>
    (await (await caches.open('stenwald-site')).keys()).map((r) => new URL(r.url).pathname + new URL(r.url).search));
  await sleep(1500);
  assert.strictEqual((await dump(page)).offline.storedBytes, stopped, 'nothing more comes after Cancel');
  assert(stopped < total);
  d = await dump(page);
  assert.strictEqual(findNode(d.tree, 'settings.offline.cancel'), null);
  assert.match(findNode(d.tree, 'settings.offline.status').text, /^Zapisano na tym urządzeniu: [\d,]+ z [\d,]+\u00a0MB$/);
  ok(`the download stops at Cancel (${(stopped / 1e6).toFixed(1)} of ${(total / 1e6).toFixed(1)} MB)`);

  await network.send('Network.emulateNetworkConditions', { offline: false, downloadThroughput: -1, uploadThroughput: -1, latency: 0 });
  const resumedAt = requests(log).length;
  await touch(page, 'settings.offline');
  await page.waitForFunction(() => {
    const o = window.stenwald.dump().offline;
    return !o.downloading && o.storedBytes === o.totalBytes;
  }, { timeout: 120000 });
  d = await settle(page, 'geoUstawienia');
  assert.strictEqual(findNode(d.tree, 'settings.offline.status').text, 'Cały park jest zapisany na tym urządzeniu.');
  await shot(page, 'settings_stored');
  // Resumed where it stopped: nothing stored before Cancel came again (the few files under way
  // at Cancel, which had not arrived whole, did).
  const held = new Set(storedAtCancel);
  const again = requests(log).slice(resumedAt).filter((r) => r.path.includes('?h=') && held.has(r.path));
  assert.deepStrictEqual(again, [], 'files stored before Cancel fetched again');
  const hashed = requests(log).slice(mark).filter((r) => r.path.includes('?h='));
  ok(`the download resumed where it stopped and stored the whole park (${hashed.length} files fetched, ${held.size} held at Cancel)`);

  // Offline: the servers gone and the network cut, a reload shows screens never visited.
  await site.stop();
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: 'load' });
  await started(page);
  await settle(page, 'menu');
  await walk(page, ['tile.geoOrdawice', 'geoObiekt'], ['obiekt.tile.galeria', 'geoGaleria'],
    ['galeria.frame.3', 'geoGaleriaObrazek']);
  const pictures = await page.evaluate(() => window.stenwald.pictures);
  assert.strictEqual(pictures.failed, 0, 'pictures that failed offline');
  await shot(page, 'offline_photo');
  ok('after the download a reload offline shows screens never visited');

  // --- a new release: one picture and one text file changed; the visitor's next visit
  // fetches those and the site's list, nothing else.
  const assets = path.join(args.work, 'assets-next');
  fs.rmSync(assets, { recursive: true, force: true });
  fs.cpSync(path.join(ROOT, 'assets'), assets, { recursive: true });
  fs.appendFileSync(path.join(assets, 'galeria', 'o05.jpg'), Buffer.from([0]));
  const curiosities = path.join(assets, 'praktyczne', 'ciekawostki.json');
  fs.writeFileSync(curiosities, fs.readFileSync(curiosities, 'utf8').replace(/\s*$/, '\n'));
  const nextDir = buildSite({ build: args.build, out: path.join(args.work, 'site-next'), config, assets });
  const nextFiles = JSON.parse(fs.readFileSync(path.join(nextDir, 'site.json'), 'utf8')).files;
  const changedFiles = Object.keys(nextFiles).filter((p) => !files[p] || files[p][0] !== nextFiles[p][0]);
  assert.deepStrictEqual(changedFiles, ['assets/galeria/o05.jpg'], 'what the release changed (the text is in site.json)');
  const nextLog = path.join(args.work, 'site-next.log');
  fs.rmSync(nextLog, { force: true });
  site = await startSite(nextDir, nextLog, Number(new URL(origin).port));
  await page.setOfflineMode(false);
  await page.reload({ waitUntil: 'load' });
  await started(page);
  const nextVersion = JSON.parse(fs.readFileSync(path.join(nextDir, 'site.json'), 'utf8')).version;
  // The new release's worker is active once it stored its site.json and nothing installs.
  const hashOf = (file) => require('crypto').createHash('sha256').update(fs.readFileSync(file)).digest('hex').slice(0, 16);
  const nextSite = `/site.json?h=${hashOf(path.join(nextDir, 'site.json'))}`;
  await page.waitForFunction(async (now) => {
    const r = await navigator.serviceWorker.getRegistration();
    if (!r || !r.active || r.active.state !== 'activated' || r.waiting || r.installing) return false;
    const held = (await (await caches.open('stenwald-site')).keys()).map((q) => new URL(q.url).pathname + new URL(q.url).search);
    return held.includes(now);
  }, { timeout: 60000, polling: 500 }, nextSite);
  await sleep(1000);
  const fetched = requests(nextLog).filter((r) => r.path.includes('?h=')).map((r) => r.path.replace(/\?h=.*/, ''));
  assert.deepStrictEqual([...new Set(fetched)].sort(), ['assets/galeria/o05.jpg', 'site.json'].map((p) => '/' + p),
    'the new release fetched only what changed');
  await page.reload({ waitUntil: 'load' });
  await started(page);
  assert.strictEqual(await page.evaluate(() => window.StenwaldWeb.site.version), nextVersion, 'the page of the new release');
  await page.waitForFunction(() => !window.stenwald.dump().offline.checking);
  d = await dump(page);
  assert.strictEqual(d.offline.storedBytes, d.offline.totalBytes, 'the whole park is still stored');
  ok(`a new release fetched ${fetched.length} files by hash (the changed picture and the site's list)`);
  await context.close();

  // --- the manifest agrees with the page
  const manifest = JSON.parse(fs.readFileSync(path.join(siteDir, 'manifest.webmanifest'), 'utf8'));
  const html = fs.readFileSync(path.join(siteDir, 'index.html'), 'utf8');
  const theme = html.match(/<meta name="theme-color" content="([^"]+)">/)[1];
  assert.strictEqual(manifest.theme_color, theme, 'the theme colours');
  const purposes = manifest.icons.map((i) => i.purpose);
  assert(purposes.every((p) => p === 'any' || p === 'maskable'), `one purpose an icon: ${purposes}`);
  assert(purposes.includes('any') && purposes.includes('maskable'));
  for (const icon of manifest.icons) assert(fs.existsSync(path.join(siteDir, icon.src)), icon.src);
  ok('the manifest\'s theme colour is the page\'s; icons "any" and "maskable" apart');

  assert.deepStrictEqual(errors, [], 'errors on the pages');
  await browser.close();
  await site.stop();
  fake.server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

const watchdog = setTimeout(() => {
  console.error('phone_test.js: timed out');
  process.exit(1);
}, 840000);
main().then(() => {
  clearTimeout(watchdog);
  console.log('phone tests passed');
  process.exit(0);
}, (e) => {
  console.error(e && e.stack ? e.stack : e);
  process.exit(1);
});
