// SPDX-License-Identifier: GPL-2.0-or-later
// The served page is a web app: its service worker (sw.js) keeps it for
// use without a network, and the manifest lets the browser install it. A
// page opened from disk has neither; it needs neither.
'use strict';
(function () {
  if (!('serviceWorker' in navigator) || !/^https?:$/.test(window.location.protocol)) return;
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('orbivex: no offline use: ' + e.message));
  });
})();
