// SPDX-License-Identifier: GPL-2.0-or-later
// The service worker of the served page: keeps this build's files so the
// page opens and runs without a network after the first visit. The build
// fills in the two lines below; any change to a file gives a new version,
// which the browser installs beside the old and which then drops the old.
'use strict';
const VERSION = 'unbuilt';
const FILES = [];
const CACHE = 'orbivex-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('orbivex-') && n !== CACHE)
          .map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// The kept files first, the network for anything else. The page itself
// is one file whatever its address parameters (?bg=12&bar=3).
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  const kept = request.mode === 'navigate' ? caches.match('./', {cacheName: CACHE, ignoreSearch: true})
                                           : caches.match(request, {cacheName: CACHE});
  event.respondWith(kept.then((response) => response || fetch(request)));
});
