// The service worker: at the first visit it caches the page, the app and every asset of the
// site's list (site.json), so that a reload without a network shows the whole app. Requests
// are answered from the cache first; anything else of the site is fetched and kept. A new
// version (another "version" in site.json, written into this file by make_site.py) gets a
// cache of its own, and the old ones are dropped once it is active.
'use strict';
const VERSION = '@VERSION@';
const CACHE = 'stenwald-' + VERSION;
const SHELL = ['./', 'index.html', 'boot.js', 'page.css', 'stenwald.js', 'stenwald.wasm', 'site.json',
  'manifest.webmanifest', 'icons/icon-192.png', 'icons/icon-512.png',
  'fonts/Roboto-Thin.ttf', 'fonts/Roboto-Regular.ttf', 'fonts/Roboto-Bold.ttf'];

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(SHELL);
    const site = await (await cache.match('site.json')).json();
    const assets = (site.assets || []).map((p) => 'assets/' + p.split('/').map(encodeURIComponent).join('/'));
    // In groups, so that a large site does not open hundreds of requests at once.
    for (let i = 0; i < assets.length; i += 24) await cache.addAll(assets.slice(i, i + 24));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys())
      if (key.startsWith('stenwald-') && key !== CACHE) await caches.delete(key);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(request, { ignoreSearch: true });
    if (hit) return hit;
    const response = await fetch(request);
    if (response.ok) cache.put(request, response.clone());
    return response;
  })());
});
