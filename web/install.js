// SPDX-License-Identifier: GPL-2.0-or-later
// The served page is a web app: its service worker (sw.js) keeps it for
// use without a network, and the manifest lets the browser install it. A
// page opened from disk has neither; it needs neither.
//
// A page that a kept version answered learns of a newer one when that has
// been installed and has taken the page over: the key line then says so,
// and a reload (or the word itself) shows the new build. Nothing else
// changes: the running calculator keeps the keyboard.
'use strict';
(function () {
  if (!('serviceWorker' in navigator) || !/^https?:$/.test(window.location.protocol)) return;
  const workers = navigator.serviceWorker;
  const keptVersionAnswered = Boolean(workers.controller);
  workers.addEventListener('controllerchange', () => {
    if (!keptVersionAnswered) return;  // the first visit: nothing was kept
    const word = document.getElementById('update');
    if (!word) return;
    word.hidden = false;
  });
  const update = document.getElementById('update');
  if (update) update.addEventListener('click', () => window.location.reload());
  window.addEventListener('load', () => {
    workers.register('sw.js').catch((e) => console.warn('orbivex: no offline use: ' + e.message));
  });
})();
