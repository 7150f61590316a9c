// SPDX-License-Identifier: GPL-2.0-or-later
// The service worker of the served page: keeps this build's files so the
// page opens and runs without a network after the first visit. The build
// fills in the two lines below; any change to a file gives a new version,
// which the browser installs beside the old and which then drops the old.
//
// A server sends old files with caching headers that let the browser's HTTP
// cache answer for hours (a Last-Modified days old is enough): the files of
// a new version are fetched past that cache, or the new version would keep
// the old files under its new name and the visitor the old build for ever.
// Each version answers from its own cache only.
'use strict';
const VERSION = 'unbuilt';
const FILES = [];
const CACHE = 'orbivex-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
      .then((cache) => Promise.all(FILES.map((name) => fetch(new Request(name, {cache: 'reload'})).then((response) => {
        if (!response.ok) throw new Error(name + ': ' + response.status);
        return cache.put(name, response);
      }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('orbivex-') && n !== CACHE)
          .map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// The page asks which version answers it, to tell a new one from its own.
self.addEventListener('message', (event) => {
  if (event.data === 'version' && event.source) event.source.postMessage({version: VERSION});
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
