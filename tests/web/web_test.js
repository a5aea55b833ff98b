// The web build in Debian's Chromium (headless), driven as a visitor would: clicks at the
// objects' places, Escape and the browser's Back, a turn of the viewport, a geolocation
// override, a reload with the network cut off. Each scene's dump (the page's window.stenwald
// .dump(), the script driver's format) is compared with the headless backend's dump of the
// same scene, made by the script driver with the same steps: the same tree, the same texts,
// positions and sizes within 1 unit. Screenshots of each scene go to WORK/shots.
//
//   node web_test.js --build BUILD_DIR --work WORK --stenwald BINARY
//
// Nothing leaves the machine: the site (written into WORK/site from the web build) is served
// on 127.0.0.1 as published (site_server.js), a server of the test's own stands for the
// weather service and the connectivity probe's host (the site's config.json points there; the
// headless runs get the same settings and replies), and Chromium runs with its background
// networking off. The visitor's browser speaks Polish. With STENWALD_WEB_SERVER naming
// tools/publish --serve (ctest web_in_chromium_nginx), the site is nginx's, its config.json
// pointing at the site's own weather relay, which asks the test's server; no
// Content-Security-Policy violation may then be reported.
'use strict';

const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { STEP_MS, launch, setLanguages, dump, findNode, settle, tap, drag } = require('./helpers');
const { weatherReply, services, configFor, buildSite, startSite, ROOT } = require('./site_server');

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const need of ['build', 'work', 'stenwald'])
  if (!args[need]) throw new Error(`web_test.js: --${need} is missing`);
args.site = path.join(args.work, 'site');
args.shots = path.join(args.work, 'shots');
fs.rmSync(args.shots, { recursive: true, force: true });
fs.mkdirSync(args.shots, { recursive: true });

const PORTRAIT = { width: 450, height: 800 };
const LANDSCAPE = { width: 800, height: 450 };
const TURMINA_POINT7 = { latitude: 52.2933, longitude: 19.8052 };

// Opens the menu's panel and taps its row N.
async function menuRow(page, n) {
  await tap(page, 'menu.headerButton');
  await new Promise((r) => setTimeout(r, 1500));
  await tap(page, `menu.row.${n}`);
}

async function shot(page, name) {
  await page.screenshot({ path: path.join(args.shots, name + '.png') });
}

// --- the headless backend's dumps of the same scenes
// The same service settings and replies as the page has (see site_server.js).
function prelude(origin) {
  const port = new URL(origin).port;
  // The page has an offline store of the site's size.
  const files = JSON.parse(fs.readFileSync(path.join(args.site, 'site.json'), 'utf8')).files;
  const total = Object.values(files).reduce((n, [, bytes]) => n + bytes, 0);
  return ['platform Linux', `offline-store ${total}`, `config weather.apiBase ${origin}`, `config weather.iconBase ${origin}`,
    'config connectivity.host 127.0.0.1', `config connectivity.port ${port}`, 'online yes',
    `http ${origin}/data/2.5/weather 200 ${weatherReply()}`,
    `http ${origin}/img/w/10d.png 200 @${path.resolve(args.site, 'assets', '10d.png')}`];
}
function headlessDumps(lines) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'stenwald-web-'));
  const script = lines.map((l) => l.replace(/@DIR@/g, dir)).join('\n') + '\n';
  fs.writeFileSync(path.join(dir, 'scenes.script'), script);
  execFileSync(args.stenwald, ['--script', path.join(dir, 'scenes.script')], {
    cwd: dir, stdio: ['ignore', 'ignore', 'inherit'], timeout: 120000,
    env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', ASAN_OPTIONS: 'detect_leaks=0' },
  });
  const out = {};
  for (const f of fs.readdirSync(dir)) if (f.endsWith('.json')) out[f.slice(0, -5)] = JSON.parse(fs.readFileSync(path.join(dir, f)));
  fs.rmSync(dir, { recursive: true, force: true });
  return out;
}

function hasText(node) { return /^(text|embossedText)$/.test(node.type) || (node.children || []).some(hasText); }

// Differences between two dumps' trees: the same types, names and texts, numbers within 1.
// The objects named in `ignore` (a random text's box, say) are compared by type and name only,
// their children not at all.
function differences(web, headless, ignore = []) {
  const found = [];
  const near = (a, b) => Math.abs(a - b) <= 1;
  const walk = (a, b, where) => {
    const label = `${where}/${a.name || a.type}`;
    if (a.type !== b.type || a.name !== b.name) return found.push(`${label}: ${a.type} "${a.name}" vs ${b.type} "${b.name}"`);
    if (ignore.includes(a.name)) return;
    if ((a.text || '') !== (b.text || '')) found.push(`${label}: text "${a.text}" vs "${b.text}"`);
    if (!near(a.x, b.x) || !near(a.y, b.y)) found.push(`${label}: at ${a.x},${a.y} vs ${b.x},${b.y}`);
    // Texts are measured by each backend's own fonts, alike within 1 % of a text's width: the
    // left and right edges of a text, or of what holds texts, may differ by that much more.
    const slack = hasText(a) ? 0.01 * Math.abs(b.bounds[2] - b.bounds[0]) : 0;
    const edgeNear = (v, i) => Math.abs(v - b.bounds[i]) <= 1 + (i % 2 === 0 ? slack : 0);
    if (!a.bounds.every(edgeNear)) found.push(`${label}: bounds ${a.bounds.map((v) => v.toFixed(1))} vs ${b.bounds.map((v) => v.toFixed(1))}`);
    if (a.visible !== b.visible || !near(a.alpha * 100, b.alpha * 100)) found.push(`${label}: visibility`);
    const ka = a.children || [], kb = b.children || [];
    if (ka.length !== kb.length) return found.push(`${label}: ${ka.length} vs ${kb.length} children`);
    ka.forEach((child, i) => walk(child, kb[i], label));
  };
  if (web.screen !== headless.screen) found.push(`screen ${web.screen} vs ${headless.screen}`);
  if (web.content.width !== headless.content.width || web.content.height !== headless.content.height) found.push('content size');
  walk(web.tree, headless.tree, '');
  return found;
}

function expectSame(scene, web, headless, ignore = []) {
  assert(headless, `no headless dump of ${scene}`);
  const found = differences(web, headless, ignore);
  assert.deepStrictEqual(found, [], `${scene}: the web dump differs from the headless one`);
  console.log(`ok - ${scene}: the web dump matches the headless one`);
}

// Taps `name`, waits until `screen` stands still, writes its screenshot and compares the scene
// with the headless dump.
async function scene(page, name, screen, shotName, label, expected, ignore = []) {
  await tap(page, name);
  const d = await settle(page, screen);
  await shot(page, shotName);
  expectSame(label, d, expected, ignore);
  return d;
}

// The back key (Escape), until `screen` stands still.
async function escapeTo(page, screen) {
  await page.keyboard.press('Escape');
  return settle(page, screen);
}

// --- the walk
async function main() {
  // The weather and the probe's host answer from a server of the test's own, the site from
  // its server as published.
  const fake = await services(path.join(ROOT, 'assets', '10d.png'));
  const origin = fake.origin;
  buildSite({ build: args.build, out: args.site, config: configFor(origin, path.join(args.work, 'config.json')) });
  const site = await startSite(args.site, path.join(args.work, 'site.log'), 0, origin);
  const siteOrigin = site.origin;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'stenwald-chromium-'));
  // STENWALD_WEB_HEADED=1 runs the same walk in a Chromium window (under Xvfb, say:
  // xvfb-run -a tests/web/run_web_tests.sh ...).
  const browser = await launch(profile);
  const context = browser.defaultBrowserContext();
  await context.overridePermissions(siteOrigin, ['geolocation']);
  const page = await browser.newPage();
  page.setDefaultTimeout(STEP_MS);
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (/Content Security Policy/i.test(m.text())) errors.push(m.text()); });
  await page.setViewport({ ...PORTRAIT, deviceScaleFactor: 2 });
  await page.setGeolocation(TURMINA_POINT7);
  // A Polish visitor: the first start is in Polish, as the headless backend's.
  await setLanguages(page, 'pl-PL,pl');

  const headless = headlessDumps([
    ...prelude(origin), 'start', 'wait 3000', 'dump @DIR@/menu.json',
    'tap name:tile.geoTurmina', 'wait 3000', 'dump @DIR@/obiekt.json',
    'tap name:obiekt.tile.zwiedzaj', 'wait 3000', 'dump @DIR@/zwiedz.json',
    `location ${TURMINA_POINT7.latitude} ${TURMINA_POINT7.longitude}`,
    'tap name:zwiedz.checkbox', 'wait 3000', 'dump @DIR@/explore.json',
    'rotate', 'wait 3000', 'dump @DIR@/explore_landscape.json', 'rotate', 'wait 3000',
    'tap name:zwiedz.checkbox', 'back', 'wait 3000', 'back', 'wait 3000',
    'tap name:menu.headerButton', 'wait 3000', 'tap name:menu.row.6', 'wait 3000', 'dump @DIR@/page.json',
    'back', 'wait 3000', 'tap name:menu.row.1', 'wait 3000',
    'tap name:tile.geoCentrum', 'wait 3000', 'tap name:obiekt.tile.zwiedzaj', 'wait 3000',
    'tap name:zwiedz.checkbox', 'wait 1000', 'dump @DIR@/centre_alert.json', 'alert 1', 'wait 1000',
    'dump @DIR@/centre_after_alert.json', 'back', 'wait 3000', 'back', 'wait 3000',
    // Ordawice: the gallery, the photo viewer swiped, the learn-more page, the map, the
    // picture screen and the panorama.
    'tap name:tile.geoOrdawice', 'wait 3000', 'tap name:obiekt.tile.galeria', 'wait 3000', 'dump @DIR@/galeria.json',
    'tap name:galeria.frame.2', 'wait 3000', 'dump @DIR@/obrazek.json',
    'drag 600 700 200 700 200', 'wait 3000', 'dump @DIR@/obrazek_swiped.json', 'back', 'wait 3000', 'back', 'wait 3000',
    'tap name:obiekt.tile.wiecej', 'wait 3000', 'dump @DIR@/wiecej.json', 'back', 'wait 3000',
    'tap name:obiekt.tile.zwiedzaj', 'wait 3000', 'tap name:zwiedz.mapTile', 'wait 3000', 'dump @DIR@/map.json',
    'back', 'wait 3000', 'tap name:zwiedz.picture.1', 'wait 3000', 'dump @DIR@/picture.json', 'back', 'wait 3000',
    'tap name:zwiedz.right', 'wait 3000', 'tap name:zwiedz.picture.2', 'wait 3000', 'dump @DIR@/panorama.json',
    'tap name:panorama.back', 'wait 3000', 'back', 'wait 3000', 'back', 'wait 3000',
    // The reservations and the form with a typed hour.
    'tap name:menu.headerButton', 'wait 3000', 'tap name:menu.row.4', 'wait 3000', 'dump @DIR@/rez.json',
    'tap name:rez.tile.rezerwuj', 'wait 3000', 'dump @DIR@/wyslij.json',
    'type name:wyslij.godzina 10:30', 'wait 1000', 'dump @DIR@/wyslij_typed.json',
    'back', 'wait 3000', 'back', 'wait 3000', 'tap name:menu.row.1', 'wait 3000',
    // The practical information: the hub, the sights and one sight, the geology, the distances;
    // the botanical garden from the menu's panel.
    'tap name:tile.geoPraktyczne', 'wait 3000', 'dump @DIR@/prakt.json',
    'tap name:prakt.coZwiedzic', 'wait 3000', 'dump @DIR@/sights.json',
    'tap name:coZwiedzic.row.2', 'wait 3000', 'dump @DIR@/sight.json', 'back', 'wait 3000', 'back', 'wait 3000',
    'tap name:prakt.geologia', 'wait 3000', 'dump @DIR@/geologia.json', 'back', 'wait 3000', 'back', 'wait 3000',
    'tap name:menu.headerButton', 'wait 3000', 'tap name:menu.row.3', 'wait 3000', 'dump @DIR@/ogrod.json',
    'back', 'wait 3000', 'tap name:menu.row.1', 'wait 3000',
    'tap name:menu.headerButton', 'wait 3000', 'tap name:menu.row.5', 'wait 3000', 'dump @DIR@/settings.json',
    'tap name:settings.radio.en', 'tap name:settings.save', 'wait 3000', 'dump @DIR@/saved.json',
  ]);

  await page.goto(siteOrigin + '/', { waitUntil: 'load' });
  await page.waitForFunction(() => window.stenwald && window.stenwald.ready);
  // The weather comes a moment after the menu stands still: wait for its temperature.
  await page.waitForFunction(() => {
    const find = (n) => (n.name === 'weather.temperature' ? n : (n.children || []).map(find).find(Boolean));
    const node = find(window.stenwald.dump().tree);
    return node && node.text && node.text.trim() !== '';
  });
  let d = await settle(page, 'menu');
  await shot(page, 'menu');
  assert.strictEqual(findNode(d.tree, 'weather.temperature').text, '22°C', 'the weather from the loopback service');
  expectSame('menu with the weather', d, headless.menu);

  d = await scene(page, 'tile.geoTurmina', 'geoObiekt', 'obiekt', 'geoObiekt (Turmina)', headless.obiekt);

  d = await scene(page, 'obiekt.tile.zwiedzaj', 'geoZwiedz', 'zwiedz', 'geoZwiedz (point 1)', headless.zwiedz);

  // Explore mode with the browser's position at point 7.
  await tap(page, 'zwiedz.checkbox');
  await page.waitForFunction(() => {
    const n = JSON.stringify(window.stenwald.dump().tree);
    return n.includes('"zwiedz.name"');
  });
  await new Promise((r) => setTimeout(r, 2500));
  d = await settle(page, 'geoZwiedz');
  await shot(page, 'explore');
  expectSame('geoZwiedz in explore mode (point 7)', d, headless.explore);

  // A turn: the viewport wider than tall is the landscape screen.
  await page.setViewport({ ...LANDSCAPE, deviceScaleFactor: 2 });
  await new Promise((r) => setTimeout(r, 1000));
  d = await settle(page, 'geoZwiedz');
  assert.deepStrictEqual(d.content, { width: 1280, height: 720 });
  await shot(page, 'explore_landscape');
  expectSame('geoZwiedz turned to landscape', d, headless.explore_landscape);
  await page.setViewport({ ...PORTRAIT, deviceScaleFactor: 2 });
  await new Promise((r) => setTimeout(r, 1000));
  await settle(page, 'geoZwiedz');

  // The back key: Escape, then the browser's Back.
  await tap(page, 'zwiedz.checkbox');
  await escapeTo(page, 'geoObiekt');
  await page.goBack();
  d = await settle(page, 'menu');
  console.log('ok - Escape and the browser\'s Back are the back key');

  // The page viewer: the shipped page in an <iframe> over the canvas.
  await tap(page, 'menu.headerButton');
  await new Promise((r) => setTimeout(r, 1500));
  await tap(page, 'menu.row.6');
  d = await settle(page, 'geoPrzegladarkaWWW');
  assert.strictEqual(d.webViews, 1);
  await page.waitForFunction(() => {
    const frame = document.querySelector('iframe.page');
    return frame && frame.contentDocument && frame.contentDocument.body && frame.contentDocument.body.innerText.length > 20;
  });
  await shot(page, 'page_viewer');
  expectSame('geoPrzegladarkaWWW (O aplikacji)', d, headless.page);
  await escapeTo(page, 'menu');
  assert.strictEqual(await page.$('iframe.page'), null, 'the page left with its screen');
  await tap(page, 'menu.row.1');  // the menu panel is still open: its first row closes it
  await new Promise((r) => setTimeout(r, 1500));
  await settle(page, 'menu');

  // The centre's explore mode: browsers have no Bluetooth bridge, so the in-page alert says
  // so; while it is open nothing reaches the screen.
  await tap(page, 'tile.geoCentrum');
  await settle(page, 'geoObiekt');
  await tap(page, 'obiekt.tile.zwiedzaj');
  await settle(page, 'geoZwiedz');
  await tap(page, 'zwiedz.checkbox');
  await page.waitForSelector('.alert-back');
  d = await dump(page);
  assert.deepStrictEqual(d.alerts, headless.centre_alert.alerts, 'the alert of the centre without a bridge');
  const shown = await page.$eval('.alert', (el) => el.innerText);
  assert(shown.includes(d.alerts[0].message), `the alert box shows its message (${shown})`);
  await shot(page, 'centre_alert');
  await page.mouse.click(225, 60);  // the header's back area, under the alert's backdrop
  await page.keyboard.press('Escape');
  await new Promise((r) => setTimeout(r, 800));
  assert.strictEqual((await dump(page)).screen, 'geoZwiedz', 'a click or Escape behind the alert reached the screen');
  await page.click('.alert-buttons button');
  d = await settle(page, 'geoZwiedz');
  assert.deepStrictEqual(d.alerts, []);
  expectSame('geoZwiedz of the centre after the alert', d, headless.centre_after_alert);
  await escapeTo(page, 'geoObiekt');
  await escapeTo(page, 'menu');

  // Ordawice's gallery and photo viewer, swiped to the next photo; the learn-more page; the
  // map with the visitor's pin; the picture screen and the panorama of the tour.
  await tap(page, 'tile.geoOrdawice');
  await settle(page, 'geoObiekt');
  d = await scene(page, 'obiekt.tile.galeria', 'geoGaleria', 'galeria', 'geoGaleria (Ordawice)', headless.galeria);
  d = await scene(page, 'galeria.frame.2', 'geoGaleriaObrazek', 'obrazek', 'geoGaleriaObrazek (photo 2)', headless.obrazek);
  await drag(page, 600, 700, 200, 700, 200);
  d = await settle(page, 'geoGaleriaObrazek');
  await shot(page, 'obrazek_swiped');
  expectSame('geoGaleriaObrazek swiped to photo 3', d, headless.obrazek_swiped);
  await escapeTo(page, 'geoGaleria');
  await escapeTo(page, 'geoObiekt');
  d = await scene(page, 'obiekt.tile.wiecej', 'geoWiecej2', 'wiecej', 'geoWiecej2 (Ordawice)', headless.wiecej);
  await escapeTo(page, 'geoObiekt');
  await tap(page, 'obiekt.tile.zwiedzaj');
  await settle(page, 'geoZwiedz');
  await tap(page, 'zwiedz.mapTile');
  // The browser's position comes a moment after the screen switched the location on; the
  // map places the visitor at its next refresh.
  await page.waitForFunction(() => {
    const d = window.stenwald.dump();
    const find = (n) => (n.name === 'map.visitor' ? n : (n.children || []).map(find).find(Boolean));
    const node = d.screen === 'geoMap' && find(d.tree);
    return node && node.x !== -999;
  });
  d = await settle(page, 'geoMap');
  await shot(page, 'map');
  expectSame('geoMap (Ordawice)', d, headless.map);
  await escapeTo(page, 'geoZwiedz');
  d = await scene(page, 'zwiedz.picture.1', 'geoObrazek', 'picture', 'geoObrazek (point 1)', headless.picture);
  await escapeTo(page, 'geoZwiedz');
  await tap(page, 'zwiedz.right');
  await settle(page, 'geoZwiedz');
  d = await scene(page, 'zwiedz.picture.2', 'geoGaleriaPanorama', 'panorama', 'geoGaleriaPanorama (point 2)', headless.panorama);
  await tap(page, 'panorama.back');
  await settle(page, 'geoZwiedz');
  await escapeTo(page, 'geoObiekt');
  await escapeTo(page, 'menu');

  // The reservations, and the form: its three inputs are elements over the canvas, the
  // phone's with a numeric keyboard; what is typed into one reaches the app.
  await menuRow(page, 4);
  d = await settle(page, 'geoCentrumRezerwacje');
  await shot(page, 'rezerwacje');
  expectSame('geoCentrumRezerwacje', d, headless.rez);
  d = await scene(page, 'rez.tile.rezerwuj', 'geoCentrumWyslijRezerwacje', 'wyslij', 'geoCentrumWyslijRezerwacje', headless.wyslij);
  const fields = await page.$$eval('input, textarea', (els) => els.map((e) => ({ tag: e.tagName, mode: e.inputMode })));
  assert.strictEqual(fields.length, 3, `the form's inputs (${JSON.stringify(fields)})`);
  assert(fields.some((f) => f.mode === 'numeric' || f.mode === 'tel'), `a numeric keyboard for the phone (${JSON.stringify(fields)})`);
  await page.focus('input, textarea');
  await page.keyboard.type('10:30');
  await new Promise((r) => setTimeout(r, 1000));
  d = await settle(page, 'geoCentrumWyslijRezerwacje');
  await shot(page, 'wyslij_typed');
  expectSame('geoCentrumWyslijRezerwacje with a typed hour', d, headless.wyslij_typed);
  // As a phone's back key first drops the keyboard, Escape in an input leaves the input;
  // the next one is the back key.
  await page.keyboard.press('Escape');
  await new Promise((r) => setTimeout(r, 800));
  assert.strictEqual(await page.evaluate(() => document.activeElement.tagName), 'BODY', 'Escape left the input');
  assert.strictEqual((await dump(page)).screen, 'geoCentrumWyslijRezerwacje', 'Escape in an input stays on the form');
  await escapeTo(page, 'geoCentrumRezerwacje');
  await escapeTo(page, 'menu');
  assert.strictEqual((await page.$$('input, textarea')).length, 0, 'the inputs left with their screen');
  await tap(page, 'menu.row.1');
  await new Promise((r) => setTimeout(r, 1500));
  await settle(page, 'menu');

  // The practical information. The hub's curiosity is drawn at random (seeded with the time),
  // so its box (the text and what holds it) is left out of the comparison.
  d = await scene(page, 'tile.geoPraktyczne', 'geoPraktyczne', 'prakt', 'geoPraktyczne', headless.prakt, ['prakt.box']);
  // The curiosity screen draws its own at random: it is only shown and left here.
  await tap(page, 'prakt.more');
  await settle(page, 'geoPraktCiekawostka');
  await shot(page, 'ciekawostka');
  await escapeTo(page, 'geoPraktyczne');
  console.log('ok - geoPraktCiekawostka is shown and left');
  d = await scene(page, 'prakt.coZwiedzic', 'geoPraktCoZwiedzic', 'sights', 'geoPraktCoZwiedzic', headless.sights);
  d = await scene(page, 'coZwiedzic.row.2', 'geoPraktCoZwiedzicSzczeg', 'sight', 'geoPraktCoZwiedzicSzczeg (row 2)', headless.sight);
  await escapeTo(page, 'geoPraktCoZwiedzic');
  await escapeTo(page, 'geoPraktyczne');
  d = await scene(page, 'prakt.geologia', 'geoGeologiaDravna', 'geologia', 'geoGeologiaDravna', headless.geologia);
  await escapeTo(page, 'geoPraktyczne');
  // The distances follow the browser's position (refreshed every second, so compared by text).
  await tap(page, 'prakt.odleglosci');
  await page.waitForFunction(() => {
    const d = window.stenwald.dump();
    const find = (n) => (n.name === 'odleg.position' ? n : (n.children || []).map(find).find(Boolean));
    const node = d.screen === 'geoPraktOdleglosci' && find(d.tree);
    return node && node.text && node.text.includes('52.29330; 19.805200');
  });
  await shot(page, 'odleglosci');
  console.log('ok - geoPraktOdleglosci shows the browser\'s position');
  await escapeTo(page, 'geoPraktyczne');
  await escapeTo(page, 'menu');
  await menuRow(page, 3);
  d = await settle(page, 'geoOgrodBotaniczny');
  await shot(page, 'ogrod');
  expectSame('geoOgrodBotaniczny', d, headless.ogrod);
  await escapeTo(page, 'menu');
  await tap(page, 'menu.row.1');
  await new Promise((r) => setTimeout(r, 1500));
  await settle(page, 'menu');

  // A visitor who refuses the position: the error update's alert, as on the other backends.
  {
    const refused = headlessDumps([...prelude(origin), 'start', 'wait 3000', 'tap name:tile.geoTurmina',
      'wait 3000', 'tap name:obiekt.tile.zwiedzaj', 'wait 3000', 'location-error', 'wait 500', 'dump @DIR@/refused.json']);
    const other = await browser.createBrowserContext();
    await other.overridePermissions(siteOrigin, []);
    const p = await other.newPage();
    await p.setViewport({ ...PORTRAIT, deviceScaleFactor: 1 });
    await setLanguages(p, 'pl-PL,pl');
    p.on('pageerror', (e) => errors.push(e.message));
    await p.goto(siteOrigin + '/', { waitUntil: 'load' });
    await p.waitForFunction(() => window.stenwald && window.stenwald.ready);
    await settle(p, 'menu');
    await tap(p, 'tile.geoTurmina');
    await settle(p, 'geoObiekt');
    await tap(p, 'obiekt.tile.zwiedzaj');
    await p.waitForFunction(() => window.stenwald.dump().alerts.length > 0);
    const alerts = (await dump(p)).alerts;
    assert.deepStrictEqual(alerts, refused.refused.alerts, 'the alert when the position is refused');
    await shot(p, 'location_refused');
    await other.close();
    console.log('ok - a refused position gives the location error\'s alert');
  }

  // Settings: English, saved, still English after a reload.
  await tap(page, 'menu.headerButton');
  await new Promise((r) => setTimeout(r, 1500));
  // What the offline store holds by now is the page's own (the screens visited).
  d = await scene(page, 'menu.row.5', 'geoUstawienia', 'settings', 'geoUstawienia', headless.settings,
    ['settings.offline.status', 'settings.offline.fill']);
  await tap(page, 'settings.radio.en');
  await tap(page, 'settings.save');
  await new Promise((r) => setTimeout(r, 2000));
  d = await settle(page, 'menu');
  expectSame('the menu in English after Save', d, headless.saved);
  await page.waitForFunction(() => window.stenwald.pendingWrites === 0);
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.stenwald && window.stenwald.ready);
  d = await settle(page, 'menu');
  assert.strictEqual(d.language, 'en', 'the language after a reload');
  await shot(page, 'menu_en_after_reload');
  console.log('ok - the settings survive a reload (English)');

  // Offline: the service worker holds the app and the page the pictures shown, so a reload
  // with the servers gone and the network cut off shows the app and the screens visited.
  await page.waitForFunction(async () => {
    if (!navigator.serviceWorker.controller || window.stenwald.pendingStores > 0) return false;
    const held = new Set((await (await caches.open('stenwald-site')).keys()).map((r) => r.url));
    const files = window.StenwaldWeb.site.files;
    return window.StenwaldWeb.site.shell.every((p) => held.has(new URL(`${p}?h=${files[p][0]}`, location.href).href));
  }, { timeout: 60000, polling: 500 });
  await site.stop();
  // The services' server goes, with the connections that Chromium keeps open to it (close
  // alone waits for those).
  const closed = new Promise((r) => fake.server.close(r));
  fake.server.closeAllConnections();
  await closed;
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.stenwald && window.stenwald.ready);
  d = await settle(page, 'menu');
  assert.strictEqual(d.language, 'en');
  await shot(page, 'offline_menu');
  // The weather cache is a document: it came back from IndexedDB with the page.
  assert.strictEqual(findNode(d.tree, 'weather.temperature').text, '22°C', 'the cached weather offline');
  await tap(page, 'tile.geoOrdawice');
  d = await settle(page, 'geoObiekt');
  const pictures = await page.evaluate(() => window.stenwald.pictures);
  assert.strictEqual(pictures.failed, 0, 'pictures that failed offline');
  assert(pictures.ready > 5, 'pictures drawn offline');
  await shot(page, 'offline_ordawice');
  console.log('ok - a reload offline shows the app, its pictures and the cached weather');

  assert.deepStrictEqual(errors, [], 'errors on the page');
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

const watchdog = setTimeout(() => {
  console.error('web_test.js: timed out');
  process.exit(1);
}, 480000);
main().then(() => {
  clearTimeout(watchdog);
  console.log('web tests passed');
}, (e) => {
  console.error(e && e.stack ? e.stack : e);
  process.exit(1);
});
