// What the web tests do on the page as a visitor would: Chromium started without reaching
// out, the app's dump (window.stenwald.dump(), the script driver's format), waiting until a
// screen stands still, and taps and drags at the objects' places on the canvas (which keeps
// the logical screen's aspect inside the viewport).
'use strict';

const assert = require('assert');
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const STEP_MS = 15000;  // the longest any one wait may take

function findOnPath(name) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, name);
    try { fs.accessSync(candidate, fs.constants.X_OK); return candidate; } catch (e) { /* next */ }
  }
  return null;
}

// Debian's Chromium, headless (STENWALD_WEB_HEADED=1: in a window, e.g. under Xvfb), with its
// background networking off.
function launch(profile) {
  const chromium = process.env.CHROMIUM || findOnPath('chromium') || findOnPath('chromium-browser');
  assert(chromium, 'chromium is not on PATH');
  const headed = process.env.STENWALD_WEB_HEADED === '1';
  const flags = [...(headed ? [] : ['--headless']), '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--hide-scrollbars',
    '--mute-audio'];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium, headless: !headed, args: flags, userDataDir: profile,
    protocolTimeout: 60000, ignoreDefaultArgs: ['--enable-automation'] });
}

// The browser's languages as a visitor's device sets them (navigator.languages, and the
// Accept-Language of its requests), from the next navigation on: "pl-PL,pl".
async function setLanguages(page, list) {
  const session = await page.createCDPSession();
  await session.send('Network.setUserAgentOverride', { userAgent: await page.browser().userAgent(), acceptLanguage: list });
}

async function dump(page) { return page.evaluate(() => window.stenwald.dump()); }

function findNode(tree, name) {
  // The front-most visible node of that name: children from the last, as touches go.
  const visit = (node, visible) => {
    const shown = visible && node.visible && node.alpha > 0;
    const kids = node.children || [];
    for (let i = kids.length - 1; i >= 0; --i) {
      const hit = visit(kids[i], shown);
      if (hit) return hit;
    }
    return shown && node.name === name ? node : null;
  };
  return visit(tree, true);
}

// Waits until the app stands still on screen `screen`: no transition, every picture drawn,
// the same tree twice 300 ms apart.
async function settle(page, screen) {
  const start = Date.now();
  let last = '';
  for (;;) {
    if (Date.now() - start > STEP_MS) {
      const d = await dump(page);
      throw new Error(`the app did not settle on ${screen} (it shows ${d.screen})`);
    }
    const state = await page.evaluate(() => {
      const d = window.stenwald.ready ? window.stenwald.dump() : null;
      return d && { screen: d.screen, busy: d.inTransition, pictures: window.stenwald.pictures,
        tree: JSON.stringify(d.tree) };
    });
    if (state && state.screen === screen && !state.busy && state.pictures.loading === 0) {
      if (state.tree === last) return dump(page);
      last = state.tree;
    }
    await new Promise((r) => setTimeout(r, 300));
  }
}

// The page point (CSS pixels) of a point in content units.
async function pagePoint(page, d, x, y) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('stage').getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
  });
  return [box[0] + (x * box[2]) / d.content.width, box[1] + (y * box[3]) / d.content.height];
}

// The page point of the centre of the front-most visible object of that name.
async function placeOf(page, name) {
  const d = await dump(page);
  const node = findNode(d.tree, name);
  assert(node, `no visible object named ${name} on ${d.screen}`);
  const [l, t, r, b] = node.bounds;
  return pagePoint(page, d, (l + r) / 2, (t + b) / 2);
}

async function tap(page, name) {
  const [x, y] = await placeOf(page, name);
  await page.mouse.move(x, y);
  await page.mouse.down();
  await new Promise((res) => setTimeout(res, 50));
  await page.mouse.up();
}

// One finger from one point to another (content units) over about `ms`, a move every 10 ms,
// as the script driver's drag does.
async function drag(page, x1, y1, x2, y2, ms) {
  const d = await dump(page);
  const steps = Math.max(1, Math.round(ms / 10));
  const [px1, py1] = await pagePoint(page, d, x1, y1);
  const [px2, py2] = await pagePoint(page, d, x2, y2);
  await page.mouse.move(px1, py1);
  await page.mouse.down();
  for (let i = 1; i <= steps; ++i) {
    await new Promise((res) => setTimeout(res, 10));
    await page.mouse.move(px1 + ((px2 - px1) * i) / steps, py1 + ((py2 - py1) * i) / steps);
  }
  await page.mouse.up();
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A mid-range phone: a 412 x 915 viewport with touch, the CPU four times slower, 1.6 Mbit/s
// down, 750 kbit/s up and 150 ms of round trip.
const PHONE = { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
const PHONE_NETWORK = { offline: false, downloadThroughput: 200000, uploadThroughput: 93750, latency: 150 };

// The phone's screen, CPU and (unless network is false) network for the page.
async function emulatePhone(page, { network = true, landscape = false } = {}) {
  await page.setViewport(landscape ? { ...PHONE, width: PHONE.height, height: PHONE.width, isLandscape: true } : PHONE);
  const session = await page.createCDPSession();
  await session.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  const conditions = network ? { ...PHONE_NETWORK } : { offline: false, downloadThroughput: -1, uploadThroughput: -1, latency: 0 };
  await session.send('Network.emulateNetworkConditions', conditions);
  return session;
}

// Service workers started from now on get the phone's network too: each target has a network
// of its own, so the page's emulation does not reach them.
function throttleWorkers(browser, conditions = PHONE_NETWORK) {
  browser.on('targetcreated', async (target) => {
    if (target.type() !== 'service_worker') return;
    try {
      const session = await target.createCDPSession();
      await session.send('Network.emulateNetworkConditions', conditions);
    } catch (e) { /* the worker ended already */ }
  });
}

// The touch screen: a tap at an object's place.
async function touch(page, name) {
  const [x, y] = await placeOf(page, name);
  await page.touchscreen.tap(x, y);
}

module.exports = { STEP_MS, PHONE, PHONE_NETWORK, launch, setLanguages, dump, findNode, settle, pagePoint, tap, touch,
  drag, sleep, emulatePhone, throttleWorkers };
