// SPDX-License-Identifier: GPL-2.0-or-later
// window.orbivexPage: the one object through which the page's scripts and
// the program (its JavaScript, src/web/library_orbivex.js) exchange what
// they exchange. Every script takes it with the same line,
//   const page = window.orbivexPage || (window.orbivexPage = {});
// so whichever script runs first makes it and the order they load in is
// free; a member is read when it is used, never when a script loads. This
// script completes it with every member there is (null until its owner sets
// it) and seals it, so that a script setting a member written nowhere here
// fails at once instead of being silently ignored.
'use strict';
(function () {
  const page = window.orbivexPage || (window.orbivexPage = {});
  const members = {
    // --- set by the program, read by the page and the tests ---
    // status: what the program has done so far, for the page and the tests:
    //   events        key events the program has received
    //   seen, seenAt  key events it had handled when it last found no key
    //                 waiting, and when (performance.now())
    //   frames, firstFrameAt   pictures shown so far, and when the first was
    //   ended         true once the program has ended
    //   asyncifyPeak, asyncifyStackSize   the most call stack a wait has
    //                 saved so far and the room there is for it, in bytes
    //   moon          the last Moon answer: answers (a count), filled, lines
    //                 (one text) and stored (the five Moon inputs then in use)
    status: {},
    // wake(): ends the program's present wait early; set while it waits
    // for a key, null otherwise. The page calls it after a Moon request.
    wake: null,

    // --- hooks the page sets, the program calls (each optional) ---
    // onBorder(r, g, b): the border colour changed (0..255 each)
    onBorder: null,
    // onEnded(): the program has ended; the last picture stays
    onEnded: null,
    // onMessage(text): a line for the console (the exit report's)
    onMessage: null,
    // onFullscreen(): Alt+Enter was pressed
    onFullscreen: null,
    // onGeometry({width, height, borderX, borderY}): the picture's size and
    // the border's, in picture pixels, when the program opens the canvas
    onGeometry: null,
    // onAnnounce(sentence, lines, pageIsNew): a sentence for a screen
    // reader; `lines` the help page on screen (empty elsewhere), newly
    // opened or turned when `pageIsNew`
    onAnnounce: null,
    // onDownload(name): the help export was offered as a download
    onDownload: null,
    // onMoon(lines, filled): the answer to a Moon request: the lines to
    // show, and whether the inputs were filled
    onMoon: null,

    // --- set by the page, read by the program ---
    // moonRequest: {place, time, nowMillis}, taken by the program when it
    // next waits for a key (it sets it back to null)
    moonRequest: null,
    // moonAt(latitude, longitude, julianDay): the Moon from a station, an
    // object whose members the program reads by the names it gives
    // (kPageMoonMembers in src/web/web_moon.h)
    moonAt: null,
    // moonTrack(firstJulianDay, stepDays, count): 4 * count numbers, the
    // geocentric Moon (km, of date) and the sidereal angle of Greenwich
    moonTrack: null,
    // schedulePlaces(): {place, dx, time} as the page's boxes hold them
    schedulePlaces: null,

    // --- between the page's own scripts ---
    // tables: the program's facts the page needs before it runs (picture,
    // characters), written by the build (page_tables.js)
    tables: null,
    // storageKeys: the local storage keys the program uses, written by the
    // build from src/page/page_storage.h (storage_keys.js)
    storageKeys: null,
    // layout: {layOut, arrange, setGeometry, last} (layout.js)
    layout: null,
    // keypad: {show, press, typeText} (keypad.js)
    keypad: null,
    // scripts: {run(templateId)} runs the scripts kept in a template (page.js)
    scripts: null,
    // speak(texts): texts to be read after the present key's sentences
    // (announce.js; the Moon's lines under the picture)
    speak: null,
  };
  const unknown = Object.keys(page).filter((name) => !(name in members));
  for (const [name, value] of Object.entries(members)) {
    if (!(name in page)) page[name] = value;
  }
  Object.seal(page);
  if (unknown.length > 0) throw new Error('orbivexPage has no member ' + unknown.join(', '));
})();
