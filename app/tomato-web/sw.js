// The page's service worker: every file of the build in one cache, so the
// game starts and plays with no network after its first visit. The build
// writes the list and the build's name (a hash of its files) into this file
// (tools/make_service_worker.py), so a new build is a new worker: it fills a
// cache of its own, takes over, and drops the caches of builds before it.
'use strict';
const BUILD = '@BUILD@';
const FILES = @FILES@;
const PREFIX = 'tomato-table-';
const CACHE = PREFIX + BUILD;

self.addEventListener('install', (event) => {
  // Past the browser's HTTP cache: a new build's files, not an old copy of them.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith(PREFIX) && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The build's files from its cache (the page's own query, ?debug, aside);
// anything else, and a file the cache lost, from the network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const url = new URL(event.request.url);
    const ask = url.pathname.endsWith('/') ? new Request(new URL('index.html', url).href) : event.request;
    const kept = await cache.match(ask, { ignoreSearch: true });
    return kept || fetch(event.request);
  }));
});
