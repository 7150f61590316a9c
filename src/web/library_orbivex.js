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
// What the page (and a test) may read, Module.orbivexStatus:
//   events        key events the program has received
//   seen, seenAt  key events it had handled when it last found no key
//                 waiting, and when (performance.now())
//   frames, firstFrameAt   pictures shown so far, and when the first was
//   ended         true once the program has ended
//   asyncifyPeak, asyncifyStackSize   the most call stack a wait has saved
//                 so far and the room there is for it, in bytes
// Kept between visits, window.localStorage: the keys the program names.
//
// Every function catches what the browser may throw and answers as the C++
// side expects of a refusal; none of them throws back into the program.

mergeInto(LibraryManager.library, {
  // --- time: the waits yield to the browser through asyncify ---

  // Sleeps `millis` (0 still yields once). With `wakeOnKey` a key event
  // ends the sleep early (jsWake): browser timers are too coarse (4 ms and
  // more) to poll for keys, so the key handler ends the sleep instead.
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
      return 1;
    } catch (e) {
      return 0;
    }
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
      Module.orbivexAudio = Context ? new Context() : null;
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
  // 10 ms after the one before it ended, so two tones in a row stay two
  // tones. The context goes back to sleep once the last has ended.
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

  jsToneStop: function (heldSeconds) {
    const tone = Module.orbivexTone;
    Module.orbivexTone = null;
    if (!tone) return;
    try {
      const end = tone.at + heldSeconds;
      tone.oscillator.stop(end);
      Module.orbivexToneFreeAt = end + 0.01;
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
});
