// The service worker: keeps every file of the game after one visit, so the
// page opens and plays without the network. tools/web/pack-data.sh writes
// the version and the list of files in; a new build is a new worker, which
// fetches the new files and drops the old ones once it takes over. The
// tunes are kept as the page fetches them through it, after the title.
'use strict';
const CACHE = 'mirewade-@VERSION@';
const FILES = "@FILES@";

self.addEventListener('install', (event) => {
  // Fetched again past the browser's own cache only where it says so (the
  // server answers "not modified" for what the visit already loaded).
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.filter((f) => !f.startsWith('tunes/'))
      .map((f) => new Request(f, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('mirewade-') && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// Kept files first; a file of the game not kept yet comes from the network
// and is kept.
const KEEP = new Set(FILES.map((f) => new URL(f, self.location).href));
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(request, { ignoreSearch: true }).then((kept) => kept || fetch(request).then((response) => {
      const url = new URL(request.url);
      url.search = '';
      if (response.ok && KEEP.has(url.href)) cache.put(url.href, response.clone());
      return response;
    }))));
});
