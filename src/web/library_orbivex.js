// SPDX-License-Identifier: GPL-2.0-or-later
// The browser back end's JavaScript: every call the program makes into the
// page, linked in by emscripten (--js-library). The C++ side declares these
// functions in web/web_glue.h; nothing else of the program touches the page.
//
// What the page gives the program:
//   a <canvas id="canvas"> (or Module.canvas) to draw on; the key events of
//   that canvas reach the program, which asks for nothing else of the page.
// Hooks the page may set on Module, all optional:
//   onOrbivexBorder(r, g, b)  the border colour changed (0..255 each)
//   onOrbivexEnded()          the program has ended; the last picture stays
//   onOrbivexMessage(text)    a line for the console (the exit report's)
//   onOrbivexFullscreen()     Alt+Enter was pressed
//   onOrbivexGeometry({width, height, borderX, borderY})
//                             the picture's size and the border's, in pixels
//   onOrbivexAnnounce(sentence, lines, pageIsNew)
//                             a sentence for a screen reader; `lines` the help
//                             page on screen (empty elsewhere), newly opened
//                             or turned when `pageIsNew`
//   onOrbivexDownload(name)   the help export was offered as a download
//   onOrbivexMoon(lines, filled)  the answer to a Moon request: the lines to
//                             show, and whether the inputs were filled
// What the page may hand the program, on Module:
//   orbivexMoonRequest        {place, time, nowMillis} for the Moon, taken
//                             when the program next waits for a key
//   orbivexMoonAt(lat, lon, julianDay)  the page's Moon ephemeris: an object
//                             with the six members of PageMoon (web_moon.h)
// What the page (and a test) may read, Module.orbivexStatus:
//   events        key events the program has received
//   seen, seenAt  key events it had handled when it last found no key
//                 waiting, and when (performance.now())
//   frames, firstFrameAt   pictures shown so far, and when the first was
//   ended         true once the program has ended
//   asyncifyPeak, asyncifyStackSize   the most call stack a wait has saved
//                 so far and the room there is for it, in bytes
//   moon          the last Moon answer: answers (a count), filled, lines
//                 (one text) and stored (the five Moon inputs then in use)
// Kept between visits, window.localStorage: the keys the program names.
//
// Every function catches what the browser may throw and answers as the C++
// side expects of a refusal; none of them throws back into the program.

mergeInto(LibraryManager.library, {
  // --- time: the waits yield to the browser through asyncify ---

  // The bytes of call stack the sleep saved (asyncify unwinds the program's
  // stack into a buffer of ASYNCIFY_STACK_SIZE bytes, see cmake/web.cmake):
  // the most of any sleep so far is status.asyncifyPeak, beside the size.
  $noteAsyncifyDepth: function () {
    const data = Asyncify.currData;
    if (!data) return;
    const used = HEAP32[data >> 2] - (data + {{{ C_STRUCTS.asyncify_data_s.__size__ }}});
    const status = Module.orbivexStatus || (Module.orbivexStatus = {});
    status.asyncifyPeak = Math.max(status.asyncifyPeak || 0, used);
    status.asyncifyStackSize = {{{ ASYNCIFY_STACK_SIZE }}};
  },

  // Sleeps `millis` (0 still yields once). With `wakeOnKey` a key event
  // ends the sleep early (jsWake): browser timers are too coarse (4 ms and
  // more) to poll for keys, so the key handler ends the sleep instead.
  jsSleep__deps: ['$noteAsyncifyDepth'],
  jsSleep: function (millis, wakeOnKey) {
    // The program resumes from a promise, never inside the key handler
    // that ends the sleep: that handler is itself a call into the program.
    return Asyncify.handleAsync(() => new Promise((resolve) => {
      let timer = 0;
      const done = () => {
        clearTimeout(timer);
        Module.orbivexWake = null;
        resolve();
      };
      timer = setTimeout(done, millis);
      Module.orbivexWake = wakeOnKey ? done : null;
      // Runs once the program's stack has been unwound, before any wake.
      queueMicrotask(noteAsyncifyDepth);
    }));
  },

  jsWake: function () {
    if (Module.orbivexWake) Module.orbivexWake();
  },

  // --- status for the page and the tests ---

  jsReportKeys: function (events, seen) {
    const status = Module.orbivexStatus || (Module.orbivexStatus = {});
    if (status.seen !== seen) status.seenAt = performance.now();
    status.events = events;
    status.seen = seen;
  },

  jsEnded: function () {
    const status = Module.orbivexStatus || (Module.orbivexStatus = {});
    status.ended = true;
    if (Module.onOrbivexEnded) Module.onOrbivexEnded();
  },

  jsMessage: function (text, length) {
    const line = UTF8ToString(text, length);
    console.log(line);
    if (Module.onOrbivexMessage) Module.onOrbivexMessage(line);
  },

  jsToggleFullscreen: function () {
    if (Module.onOrbivexFullscreen) Module.onOrbivexFullscreen();
  },

  // Offers `size` bytes as a download named `name`, byte for byte (a Blob of
  // bytes gets no line-ending conversion). 0 when the browser refused.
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
      if (Module.onOrbivexDownload) Module.onOrbivexDownload(UTF8ToString(name));
    } catch (e) {
      // nothing to tell
    }
    return 1;
  },

  // --- the canvas ---

  // 1 when the page has a canvas with a 2D context, now `width` x `height`;
  // the page hears of that size and of the border round it.
  jsOpenCanvas: function (width, height, borderX, borderY) {
    const canvas = Module.canvas || document.getElementById('canvas');
    if (!canvas || !canvas.getContext) return 0;
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext('2d', {alpha: false, desynchronized: true});
    if (!context) return 0;
    Module.canvas = canvas;
    Module.orbivexContext = context;
    if (Module.onOrbivexGeometry) {
      Module.onOrbivexGeometry({width: width, height: height, borderX: borderX, borderY: borderY});
    }
    return 1;
  },

  // `frame` points at the whole picture, `frameWidth` x `frameHeight`, 4
  // bytes a pixel, in the wasm memory; one ImageData views it (made again
  // only when the memory grew) and the rectangle given is copied from it.
  jsPutRectangle: function (frame, frameWidth, frameHeight, x, y, width, height) {
    let image = Module.orbivexImage;
    if (!image || image.data.buffer !== HEAPU8.buffer || image.orbivexAt !== frame) {
      const pixels = new Uint8ClampedArray(HEAPU8.buffer, frame, frameWidth * frameHeight * 4);
      image = new ImageData(pixels, frameWidth, frameHeight);
      image.orbivexAt = frame;
      Module.orbivexImage = image;
    }
    Module.orbivexContext.putImageData(image, 0, 0, x, y, width, height);
  },

  jsFramePresented: function (frames, red, green, blue, borderChanged) {
    const status = Module.orbivexStatus || (Module.orbivexStatus = {});
    status.frames = frames;
    if (frames == 1) status.firstFrameAt = performance.now();
    if (borderChanged && Module.onOrbivexBorder) Module.onOrbivexBorder(red, green, blue);
  },

  // --- the tone ---

  jsAudioOpen: function () {
    try {
      const Context = window.AudioContext || window.webkitAudioContext;
      const audio = Context ? new Context() : null;
      Module.orbivexAudio = audio;
      // Where the browser lets a page's sound start by itself, the new
      // context starts running, and costs CPU time in silence: it sleeps
      // until the first tone.
      const sleep = () => {
        if (audio.state === 'running' && !Module.orbivexTone && !Module.orbivexAudioAllowed) audio.suspend();
      };
      if (audio) {
        sleep();
        audio.addEventListener('statechange', sleep, {once: true});
      }
    } catch (e) {
      Module.orbivexAudio = null;
    }
  },

  // A running context costs the browser CPU time even in silence, so it runs
  // only while a tone sounds. The first key press lets it run once (sound may
  // start only after a gesture); from then on the page may start it itself.
  jsAudioResume: function () {
    const audio = Module.orbivexAudio;
    if (!audio || Module.orbivexAudioAllowed || audio.state !== 'suspended') return;
    Module.orbivexAudioAllowed = true;
    audio.resume().then(() => {
      if (!Module.orbivexTone) audio.suspend();
    }).catch(() => {});
  },

  // A square wave at `gain` of full scale; a new tone starts no sooner than
  // the gap jsToneStop was given after the one before it ended, so two tones
  // in a row stay two tones. The context goes back to sleep once the last
  // has ended.
  jsToneStart: function (hz, gainOfFullScale) {
    const audio = Module.orbivexAudio;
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
      const at = Math.max(audio.currentTime, Module.orbivexToneFreeAt || 0);
      oscillator.onended = () => {
        gain.disconnect();
        if (!Module.orbivexTone && audio.state === 'running') audio.suspend();
      };
      oscillator.start(at);
      Module.orbivexTone = {oscillator: oscillator, at: at};
    } catch (e) {
      Module.orbivexTone = null;
    }
  },

  jsToneStop: function (heldSeconds, gapSeconds) {
    const tone = Module.orbivexTone;
    Module.orbivexTone = null;
    if (!tone) return;
    try {
      const end = tone.at + heldSeconds;
      tone.oscillator.stop(end);
      Module.orbivexToneFreeAt = end + gapSeconds;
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
  jsMoonRequestLength: function (which) {
    try {
      const request = Module.orbivexMoonRequest;
      if (!request) return -1;
      return lengthBytesUTF8(String((which === 0 ? request.place : request.time) || ''));
    } catch (e) {
      return -1;
    }
  },

  jsCopyMoonRequest: function (which, buffer, size) {
    try {
      const request = Module.orbivexMoonRequest || {};
      stringToUTF8(String((which === 0 ? request.place : request.time) || ''), buffer, size);
    } catch (e) {
      HEAPU8[buffer] = 0;
    }
  },

  // Takes the request; the page's clock at it, in milliseconds since 1970.
  jsTakeMoonRequest: function () {
    const request = Module.orbivexMoonRequest;
    Module.orbivexMoonRequest = null;
    return request ? Number(request.nowMillis) : NaN;
  },

  // Fills `out` with the six numbers of PageMoon in their order; 0 when the
  // page has no ephemeris or it threw, with the reason copied into `error`.
  jsMoonAt: function (latitude, longitude, julianDay, out, error, size) {
    try {
      if (typeof Module.orbivexMoonAt !== 'function') throw new Error('the page has no Moon ephemeris');
      const m = Module.orbivexMoonAt(latitude, longitude, julianDay);
      const values = [m.distanceKm, m.declination, m.hourAngle, m.altitude, m.daysSinceApogee, m.rangeRateKmS];
      for (let i = 0; i < values.length; ++i) HEAPF64[(out >> 3) + i] = Number(values[i]);
      return 1;
    } catch (e) {
      stringToUTF8(String(e && e.message ? e.message : e), error, size);
      return 0;
    }
  },

  // The home place, the DX place and the time of the page's boxes, one a
  // line; -1 when the page has no DX box.
  jsSchedulePlacesLength: function () {
    try {
      if (typeof Module.orbivexSchedulePlaces !== 'function') return -1;
      const p = Module.orbivexSchedulePlaces();
      return lengthBytesUTF8([p.place, p.dx, p.time].map((t) => String(t || '').replace(/\n/g, ' ')).join('\n'));
    } catch (e) {
      return -1;
    }
  },

  // Copies them; the page's clock, in milliseconds since 1970.
  jsCopySchedulePlaces: function (buffer, size) {
    try {
      const p = Module.orbivexSchedulePlaces();
      stringToUTF8([p.place, p.dx, p.time].map((t) => String(t || '').replace(/\n/g, ' ')).join('\n'), buffer, size);
    } catch (e) {
      HEAPU8[buffer] = 0;
    }
    return Date.now();
  },

  // Fills `out` with `count` nodes of four numbers (the geocentric Moon,
  // km, true equator and equinox of date; the apparent sidereal angle of
  // Greenwich, degrees); 0 with the reason in `error` when it cannot.
  jsMoonTrack: function (firstJulianDay, stepDays, count, out, error, size) {
    try {
      if (typeof Module.orbivexMoonTrack !== 'function') throw new Error('the page has no Moon ephemeris');
      const nodes = Module.orbivexMoonTrack(firstJulianDay, stepDays, count);
      for (let i = 0; i < 4 * count; ++i) HEAPF64[(out >> 3) + i] = Number(nodes[i]);
      return 1;
    } catch (e) {
      stringToUTF8(String(e && e.message ? e.message : e), error, size);
      return 0;
    }
  },

  // The answer: `lines` one text of lines, `stored` `count` numbers.
  jsMoonOutcome: function (lines, filled, stored, count) {
    try {
      const text = UTF8ToString(lines);
      const status = Module.orbivexStatus || (Module.orbivexStatus = {});
      const values = [];
      for (let i = 0; i < count; ++i) values.push(HEAPF64[(stored >> 3) + i]);
      const answers = ((status.moon && status.moon.answers) || 0) + 1;
      status.moon = {answers: answers, filled: filled !== 0, lines: text, stored: values};
      if (Module.onOrbivexMoon) Module.onOrbivexMoon(text === '' ? [] : text.split('\n'), filled !== 0);
    } catch (e) {
      console.error('orbivex: the page could not show the Moon answer: ' + e);
    }
  },

  // --- announcements for screen readers ---

  // The help page's lines come as one text, a line to each line break.
  jsAnnounce: function (sentence, page, pageIsNew) {
    try {
      if (typeof Module.onOrbivexAnnounce !== 'function') return;
      const text = UTF8ToString(page);
      Module.onOrbivexAnnounce(UTF8ToString(sentence), text === '' ? [] : text.split('\n'), pageIsNew !== 0);
    } catch (e) {
      // A failing page script silences the announcements, not the program.
    }
  },
});
