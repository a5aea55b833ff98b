// The service worker: the site's offline store. Every file of the site is asked for as
// PATH?h=HASH (site.json lists each file's hash) and kept in one cache under that address, so
// a new release, whose site.json names new hashes, fetches only the files that changed.
//
//   - Installing a release keeps the app itself (the shell: the page, the code, the fonts,
//     site.json, the manifest and icons), fetching only those it does not hold yet, and the
//     new copies of files kept from the release before (unless the visitor saves data:
//     those come again when they are shown).
//   - Activating it drops what neither it nor the release before names (a page of that one
//     may still be open).
//   - Requests: the cache answers first; anything else of the site is fetched and kept, but
//     for the page's own requests (header X-Stenwald-Store), which the page keeps itself.
//     A plain path of the site (an iframe's page, its pictures, the manifest's icons) is
//     looked up by its current hash; a navigation gets the page.
// The cache is shared with the page (boot.js, the offline store of the settings).
'use strict';
const VERSION = '{{version}}';
const SITE = '{{site}}';
const SHELL = {{shell}};
const CACHE = 'stenwald-site';
const PAGE = new URL('./', self.registration.scope).href;

let cacheOpened = null;
const cache = () => cacheOpened || (cacheOpened = caches.open(CACHE));

// This release's files from its site.json, read once per worker start: byPath, a plain
// address -> its hashed address; addresses, every hashed address of the release.
let hashedOpened = null;
function hashed() {
  if (!hashedOpened) {
    hashedOpened = (async () => {
      const c = await cache();
      const answer = (await c.match(new URL(SITE, PAGE).href)) || (await fetch(SITE));
      const site = await answer.json();
      const byPath = new Map();
      for (const [path, [hash]] of Object.entries(site.files)) {
        const plain = new URL(path, PAGE).href;
        byPath.set(plain, `${plain}?h=${hash}`);
      }
      const addresses = new Set(byPath.values());
      for (const s of SHELL) addresses.add(new URL(s, PAGE).href);
      return { byPath, addresses };
    })();
    hashedOpened.catch(() => { hashedOpened = null; });
  }
  return hashedOpened;
}
const isHashed = (address) => /[?&]h=[0-9a-f]{16}$/.test(new URL(address).search);

function savesData() {
  const c = self.navigator && self.navigator.connection;
  return !!(c && (c.saveData || c.type === 'cellular'));
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const c = await cache();
    // The page: always anew (it names this release's files).
    const page = await fetch(PAGE, { cache: 'no-cache' });
    if (page.ok) await c.put(PAGE, page);
    const wanted = SHELL.map((u) => new URL(u, PAGE).href);
    for (const url of wanted) if (!(await c.match(url))) await c.add(url);
    // Files kept from the release before whose hash changed: their new copies.
    if (!savesData()) {
      const { byPath } = await hashed();
      const kept = new Set((await c.keys()).map((r) => r.url));
      for (const old of kept) {
        const plain = old.replace(/\?h=[0-9a-f]{16}$/, '');
        const now = byPath.get(plain);
        if (plain !== old && now && now !== old && !kept.has(now)) {
          try { await c.add(now); } catch (e) { /* comes again when shown */ }
        }
      }
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys())
      if (key.startsWith('stenwald-') && key !== CACHE) await caches.delete(key);
    const c = await cache();
    const { addresses } = await hashed();
    // A page of the release before may still be open and ask for its own files: those stay
    // until the next release (the last site.json stored before this one names them).
    const keep = new Set(addresses);
    const sites = (await c.keys()).filter((r) => /\/site\.json\?h=[0-9a-f]{16}$/.test(r.url) && !keep.has(r.url));
    const before = sites.pop();
    if (before) {
      keep.add(before.url);
      try {
        const files = (await (await c.match(before)).json()).files;
        for (const [path, [hash]] of Object.entries(files)) keep.add(`${new URL(path, PAGE).href}?h=${hash}`);
      } catch (e) { /* unreadable: nothing of it kept */ }
    }
    for (const request of await c.keys())
      if (request.url !== PAGE && !keep.has(request.url)) await c.delete(request);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin || !request.url.startsWith(PAGE)) return;
  event.respondWith((async () => {
    const c = await cache();
    const plain = url.origin + url.pathname;
    if (request.mode === 'navigate' && request.destination === 'document' &&
        (plain === PAGE || plain === PAGE + 'index.html')) {
      const page = await c.match(PAGE);
      if (page) return page;
      return fetch(request);
    }
    let key = request.url;
    if (!isHashed(key)) {
      const files = await hashed().catch(() => null);
      key = (files && files.byPath.get(plain)) || request.url;
    }
    const hit = await c.match(key);
    if (hit) return hit;
    const response = await fetch(request);
    if (response.status === 200 && !request.headers.has('X-Stenwald-Store') && isHashed(key)) {
      // Only what this release names: an older page still open asks for older files.
      const files = await hashed().catch(() => null);
      if (files && files.addresses.has(key)) event.waitUntil(c.put(key, response.clone()).catch(() => {}));
    }
    return response;
  })());
});
