// SPDX-License-Identifier: GPL-2.0-or-later
// The browser back end's JavaScript: every call the program makes into the
// page, linked in by emscripten (--js-library). The C++ side declares these
// functions in web/web_glue.h; nothing else of the program touches the page.
//
// What the page gives the program:
//   a <canvas id="canvas"> (or Module.canvas) to draw on; the key events of
//   that canvas reach the program.
// What the page and the program exchange besides, window.orbivexPage: the
//   program's status, its wake, the page's hooks, the Moon request, the
//   page's ephemeris and schedule places; every member is written and
//   described once, in web/page_object.js.
// Kept between visits, window.localStorage: the keys the program names.
// The program's own state here (the canvas context, the tone) is in
// orbivexBackEnd, which no page script uses.
//
// Every function catches what the browser may throw and answers as the C++
// side expects of a refusal; none of them throws back into the program.

mergeInto(LibraryManager.library, {
  // The page's object, made here should the program run before any page
  // script (a page with no scripts of its own). Not named orbivexPage: what
  // is defined here becomes a global of the program's script, and that would
  // put itself in the object's place.
  $sharedPage: function () {
    return window.orbivexPage || (window.orbivexPage = {});
  },
  $sharedStatus__deps: ['$sharedPage'],
  $sharedStatus: function () {
    const page = sharedPage();
    return page.status || (page.status = {});
  },
  // The back end's own state: the canvas's context and the ImageData over
  // the picture, the audio context and the tone.
  $orbivexBackEnd: {context: null, image: null, audio: null, audioAllowed: false, tone: null, toneFreeAt: 0},

  // --- time: the waits yield to the browser through asyncify ---

  // The bytes of call stack the sleep saved (asyncify unwinds the program's
  // stack into a buffer of ASYNCIFY_STACK_SIZE bytes, see cmake/web.cmake):
  // the most of any sleep so far is status.asyncifyPeak, beside the size.
  $noteAsyncifyDepth__deps: ['$sharedStatus'],
  $noteAsyncifyDepth: function () {
    const data = Asyncify.currData;
    if (!data) return;
    const used = HEAP32[data >> 2] - (data + {{{ C_STRUCTS.asyncify_data_s.__size__ }}});
    const status = sharedStatus();
    status.asyncifyPeak = Math.max(status.asyncifyPeak || 0, used);
    status.asyncifyStackSize = {{{ ASYNCIFY_STACK_SIZE }}};
  },

  // Sleeps `millis` (0 still yields once). With `wakeOnKey` a key event
  // ends the sleep early (jsWake): browser timers are too coarse (4 ms and
  // more) to poll for keys, so the key handler ends the sleep instead.
  jsSleep__deps: ['$noteAsyncifyDepth', '$sharedPage'],
  jsSleep: function (millis, wakeOnKey) {
    // The program resumes from a promise, never inside the key handler
    // that ends the sleep: that handler is itself a call into the program.
    return Asyncify.handleAsync(() => new Promise((resolve) => {
      let timer = 0;
      const page = sharedPage();
      const done = () => {
        clearTimeout(timer);
        page.wake = null;
        resolve();
      };
      timer = setTimeout(done, millis);
      page.wake = wakeOnKey ? done : null;
      // Runs once the program's stack has been unwound, before any wake.
      queueMicrotask(noteAsyncifyDepth);
    }));
  },

  jsWake__deps: ['$sharedPage'],
  jsWake: function () {
    const page = sharedPage();
    if (page.wake) page.wake();
  },

  // --- status for the page and the tests ---

  jsReportKeys__deps: ['$sharedStatus'],
  jsReportKeys: function (events, seen) {
    const status = sharedStatus();
    if (status.seen !== seen) status.seenAt = performance.now();
    status.events = events;
    status.seen = seen;
  },

  jsEnded__deps: ['$sharedPage', '$sharedStatus'],
  jsEnded: function () {
    const status = sharedStatus();
    status.ended = true;
    const page = sharedPage();
    if (page.onEnded) page.onEnded();
  },

  jsMessage__deps: ['$sharedPage'],
  jsMessage: function (text, length) {
    const line = UTF8ToString(text, length);
    console.log(line);
    const page = sharedPage();
    if (page.onMessage) page.onMessage(line);
  },

  jsToggleFullscreen__deps: ['$sharedPage'],
  jsToggleFullscreen: function () {
    const page = sharedPage();
    if (page.onFullscreen) page.onFullscreen();
  },

  // Offers `size` bytes as a download named `name`, byte for byte (a Blob of
  // bytes gets no line-ending conversion). 0 when the browser refused.
  jsDownload__deps: ['$sharedPage'],
  jsDownload: function (name, data, size) {
    try {
      const blob = new Blob([HEAPU8.slice(data, data + size)], {type: 'application/octet-stream'});
      const url = URL.createObjectURL(blob);
      const link = document.createElement('a');
      link.href = url;
      link.download = UTF8ToString(name);
      link.style.display = 'none';
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(url), 60000);
    } catch (e) {
      return 0;
    }
    // The page's word on it; a fault there does not undo the download.
    try {
      const page = sharedPage();
      if (page.onDownload) page.onDownload(UTF8ToString(name));
    } catch (e) {
      // nothing to tell
    }
    return 1;
  },

  // --- the canvas ---

  // 1 when the page has a canvas with a 2D context, now `width` x `height`;
  // the page hears of that size and of the border round it.
  jsOpenCanvas__deps: ['$sharedPage', '$orbivexBackEnd'],
  jsOpenCanvas: function (width, height, borderX, borderY) {
    const canvas = Module.canvas || document.getElementById('canvas');
    if (!canvas || !canvas.getContext) return 0;
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext('2d', {alpha: false, desynchronized: true});
    if (!context) return 0;
    Module.canvas = canvas;
    orbivexBackEnd.context = context;
    const page = sharedPage();
    if (page.onGeometry) {
      page.onGeometry({width: width, height: height, borderX: borderX, borderY: borderY});
    }
    return 1;
  },

  // `frame` points at the whole picture, `frameWidth` x `frameHeight`, 4
  // bytes a pixel, in the wasm memory; one ImageData views it (made again
  // only when the memory grew) and the rectangle given is copied from it.
  jsPutRectangle__deps: ['$orbivexBackEnd'],
  jsPutRectangle: function (frame, frameWidth, frameHeight, x, y, width, height) {
    let image = orbivexBackEnd.image;
    if (!image || image.data.buffer !== HEAPU8.buffer || image.orbivexAt !== frame) {
      const pixels = new Uint8ClampedArray(HEAPU8.buffer, frame, frameWidth * frameHeight * 4);
      image = new ImageData(pixels, frameWidth, frameHeight);
      image.orbivexAt = frame;
      orbivexBackEnd.image = image;
    }
    orbivexBackEnd.context.putImageData(image, 0, 0, x, y, width, height);
  },

  jsFramePresented__deps: ['$sharedPage', '$sharedStatus'],
  jsFramePresented: function (frames, red, green, blue, borderChanged) {
    const status = sharedStatus();
    status.frames = frames;
    if (frames == 1) status.firstFrameAt = performance.now();
    const page = sharedPage();
    if (borderChanged && page.onBorder) page.onBorder(red, green, blue);
  },

  // --- the tone ---

  jsAudioOpen__deps: ['$orbivexBackEnd'],
  jsAudioOpen: function () {
    try {
      const Context = window.AudioContext || window.webkitAudioContext;
      const audio = Context ? new Context() : null;
      orbivexBackEnd.audio = audio;
      // Where the browser lets a page's sound start by itself, the new
      // context starts running, and costs CPU time in silence: it sleeps
      // until the first tone.
      const sleep = () => {
        if (audio.state === 'running' && !orbivexBackEnd.tone && !orbivexBackEnd.audioAllowed) audio.suspend();
      };
      if (audio) {
        sleep();
        audio.addEventListener('statechange', sleep, {once: true});
      }
    } catch (e) {
      orbivexBackEnd.audio = null;
    }
  },

  // A running context costs the browser CPU time even in silence, so it runs
  // only while a tone sounds. The first key press lets it run once (sound may
  // start only after a gesture); from then on the page may start it itself.
  jsAudioResume__deps: ['$orbivexBackEnd'],
  jsAudioResume: function () {
    const audio = orbivexBackEnd.audio;
    if (!audio || orbivexBackEnd.audioAllowed || audio.state !== 'suspended') return;
    orbivexBackEnd.audioAllowed = true;
    audio.resume().then(() => {
      if (!orbivexBackEnd.tone) audio.suspend();
    }).catch(() => {});
  },

  // A square wave at `gain` of full scale; a new tone starts no sooner than
  // the gap jsToneStop was given after the one before it ended, so two tones
  // in a row stay two tones. The context goes back to sleep once the last
  // has ended.
  jsToneStart__deps: ['$orbivexBackEnd'],
  jsToneStart: function (hz, gainOfFullScale) {
    const audio = orbivexBackEnd.audio;
    if (!audio) return;
    try {
      const oscillator = audio.createOscillator();
      const gain = audio.createGain();
      oscillator.type = 'square';
      oscillator.frequency.value = hz;
      gain.gain.value = gainOfFullScale;
      oscillator.connect(gain);
      gain.connect(audio.destination);
      if (audio.state === 'suspended') audio.resume().catch(() => {});
      const at = Math.max(audio.currentTime, orbivexBackEnd.toneFreeAt || 0);
      oscillator.onended = () => {
        gain.disconnect();
        if (!orbivexBackEnd.tone && audio.state === 'running') audio.suspend();
      };
      oscillator.start(at);
      orbivexBackEnd.tone = {oscillator: oscillator, at: at};
    } catch (e) {
      orbivexBackEnd.tone = null;
    }
  },

  jsToneStop__deps: ['$orbivexBackEnd'],
  jsToneStop: function (heldSeconds, gapSeconds) {
    const tone = orbivexBackEnd.tone;
    orbivexBackEnd.tone = null;
    if (!tone) return;
    try {
      const end = tone.at + heldSeconds;
      tone.oscillator.stop(end);
      orbivexBackEnd.toneFreeAt = end + gapSeconds;
    } catch (e) {
      // A context closed meanwhile has nothing left to stop.
    }
  },

  // --- the page's storage ---

  // The stored text's length in UTF-8 bytes, or -1 when there is none.
  jsStoredLength: function (key) {
    try {
      const text = window.localStorage.getItem(UTF8ToString(key));
      return text === null ? -1 : lengthBytesUTF8(text);
    } catch (e) {
      return -1;
    }
  },

  // Copies the stored text into `buffer` of `size` bytes (with its final 0).
  jsCopyStored: function (key, buffer, size) {
    try {
      stringToUTF8(window.localStorage.getItem(UTF8ToString(key)) || '', buffer, size);
    } catch (e) {
      HEAPU8[buffer] = 0;
    }
  },

  jsStore: function (key, text) {
    try {
      window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // --- the Moon: the page's request and ephemeris, the answer shown ---

  // The request's text `which` (0 the place, 1 the time) in UTF-8 bytes, or
  // -1 when no request waits.
  jsMoonRequestLength__deps: ['$sharedPage'],
  jsMoonRequestLength: function (which) {
    try {
      const request = sharedPage().moonRequest;
      if (!request) return -1;
      return lengthBytesUTF8(String((which === 0 ? request.place : request.time) || ''));
    } catch (e) {
      return -1;
    }
  },

  jsCopyMoonRequest__deps: ['$sharedPage'],
  jsCopyMoonRequest: function (which, buffer, size) {
    try {
      const request = sharedPage().moonRequest || {};
      stringToUTF8(String((which === 0 ? request.place : request.time) || ''), buffer, size);
    } catch (e) {
      HEAPU8[buffer] = 0;
    }
  },

  // Takes the request; the page's clock at it, in milliseconds since 1970.
  jsTakeMoonRequest__deps: ['$sharedPage'],
  jsTakeMoonRequest: function () {
    const page = sharedPage();
    const request = page.moonRequest;
    page.moonRequest = null;
    return request ? Number(request.nowMillis) : NaN;
  },

  // Fills `out` with the members of PageMoon that `members` names (a comma
  // between two), in that order, read by name from the page's answer; 0
  // when the page has no ephemeris, it threw or its answer lacks a member,
  // with the reason copied into `error`.
  jsMoonAt__deps: ['$sharedPage'],
  jsMoonAt: function (latitude, longitude, julianDay, members, out, error, size) {
    try {
      const page = sharedPage();
      if (typeof page.moonAt !== 'function') throw new Error('the page has no Moon ephemeris');
      const m = page.moonAt(latitude, longitude, julianDay);
      const names = UTF8ToString(members).split(',');
      for (let i = 0; i < names.length; ++i) {
        if (!m || !(names[i] in m)) throw new Error("the page's ephemeris gives no " + names[i]);
        HEAPF64[(out >> 3) + i] = Number(m[names[i]]);
      }
      return 1;
    } catch (e) {
      stringToUTF8(String(e && e.message ? e.message : e), error, size);
      return 0;
    }
  },

  // The home place, the DX place and the time of the page's boxes, one a
  // line; -1 when the page has no DX box.
  jsSchedulePlacesLength__deps: ['$sharedPage'],
  jsSchedulePlacesLength: function () {
    try {
      const page = sharedPage();
      if (typeof page.schedulePlaces !== 'function') return -1;
      const p = page.schedulePlaces();
      return lengthBytesUTF8([p.place, p.dx, p.time].map((t) => String(t || '').replace(/\n/g, ' ')).join('\n'));
    } catch (e) {
      return -1;
    }
  },

  // Copies them; the page's clock, in milliseconds since 1970.
  jsCopySchedulePlaces__deps: ['$sharedPage'],
  jsCopySchedulePlaces: function (buffer, size) {
    try {
      const p = sharedPage().schedulePlaces();
      stringToUTF8([p.place, p.dx, p.time].map((t) => String(t || '').replace(/\n/g, ' ')).join('\n'), buffer, size);
    } catch (e) {
      HEAPU8[buffer] = 0;
    }
    return Date.now();
  },

  // Fills `out` with `count` nodes of four numbers (the geocentric Moon,
  // km, true equator and equinox of date; the apparent sidereal angle of
  // Greenwich, degrees); 0 with the reason in `error` when it cannot.
  jsMoonTrack__deps: ['$sharedPage'],
  jsMoonTrack: function (firstJulianDay, stepDays, count, out, error, size) {
    try {
      const page = sharedPage();
      if (typeof page.moonTrack !== 'function') throw new Error('the page has no Moon ephemeris');
      const nodes = page.moonTrack(firstJulianDay, stepDays, count);
      for (let i = 0; i < 4 * count; ++i) HEAPF64[(out >> 3) + i] = Number(nodes[i]);
      return 1;
    } catch (e) {
      stringToUTF8(String(e && e.message ? e.message : e), error, size);
      return 0;
    }
  },

  // The answer: `lines` one text of lines, `stored` `count` numbers.
  jsMoonOutcome__deps: ['$sharedPage', '$sharedStatus'],
  jsMoonOutcome: function (lines, filled, stored, count) {
    try {
      const text = UTF8ToString(lines);
      const status = sharedStatus();
      const values = [];
      for (let i = 0; i < count; ++i) values.push(HEAPF64[(stored >> 3) + i]);
      const answers = ((status.moon && status.moon.answers) || 0) + 1;
      status.moon = {answers: answers, filled: filled !== 0, lines: text, stored: values};
      const page = sharedPage();
      if (page.onMoon) page.onMoon(text === '' ? [] : text.split('\n'), filled !== 0);
    } catch (e) {
      console.error('orbivex: the page could not show the Moon answer: ' + e);
    }
  },

  // --- announcements for screen readers ---

  // The help page's lines come as one text, a line to each line break.
  jsAnnounce__deps: ['$sharedPage'],
  jsAnnounce: function (sentence, page, pageIsNew) {
    try {
      const shared = sharedPage();
      if (typeof shared.onAnnounce !== 'function') return;
      const text = UTF8ToString(page);
      shared.onAnnounce(UTF8ToString(sentence), text === '' ? [] : text.split('\n'), pageIsNew !== 0);
    } catch (e) {
      // A failing page script silences the announcements, not the program.
    }
  },
});
