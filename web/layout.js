// SPDX-License-Identifier: GPL-2.0-or-later
// Where the picture goes and how large it is. Every picture pixel covers at
// least one device pixel: below that, pixels of a glyph are dropped and
// digits read wrongly (a 0 as an H). The picture is shown at the largest of
// 1, 1.5, 2, 3, 4 ... device pixels a pixel that fits the visual viewport
// (in device pixels, so at every zoom level), the overscan border giving
// way first; where even one device pixel a pixel does not fit, the page
// scrolls. At 1.5 every cell is 12 x 24 device pixels, each like the others.
//
// The canvas keeps a layout size of one CSS pixel a picture pixel and is
// placed and scaled by a transform from the document's origin. Sizes and
// offsets in layout are rounded to 1/64 CSS pixel, which at ratios such as
// 1.5 or 3 is no whole number of device pixels (1280 device pixels at 1.5
// come out as 1279.99, and the picture is resampled with a seam); a
// transform keeps the exact figures, so the picture's edges lie on device
// pixels.
//
// With a key pad (keypad.js) the pad goes beside the picture in landscape
// only when that leaves the picture at least as large as the device held
// upright would show it; else below it, under the fold if need be.
'use strict';
(function () {
  const page = window.orbivexPage || (window.orbivexPage = {});
  // The picture's size and its border's, in picture pixels, as the program
  // gives them when it opens the canvas; until then the build's figures
  // (page_tables.js), so that the canvas has its final size before the
  // program's first frame. Before either there is nothing to lay out.
  let given = null;
  function setGeometry(g) {
    given = {width: g.width, height: g.height, borderX: g.borderX, borderY: g.borderY};
    layOut();
  }
  function picture() {
    return given || (page.tables && page.tables.picture) || null;
  }
  // Device pixels a picture pixel: 1.5 between 1 and 2, whole from there on.
  const SCALES = [1, 1.5, 2, 3, 4, 5, 6, 7, 8, 10, 12, 16];
  // Room kept free round the frame, CSS pixels, where there is room for it.
  const MARGIN = 4;

  // The largest scale at which the picture fits `width` x `height` CSS
  // pixels at `ratio` device pixels a CSS pixel, 0 when none does.
  function largestScale(width, height, ratio) {
    let best = 0;
    for (const s of SCALES) {
      if (picture().width * s <= width * ratio + 1e-6 && picture().height * s <= height * ratio + 1e-6) best = s;
    }
    return best;
  }

  // The device-pixel sizes of the frame at `scale` in a room of `width` x
  // `height` CSS pixels: the border as large as the scale makes it, or as
  // the room leaves (to none at all).
  function frameAt(scale, width, height, ratio) {
    const canvasWidth = picture().width * scale;
    const canvasHeight = picture().height * scale;
    const spare = (room, size) => Math.max(Math.floor((room * ratio - size) / 2), 0);
    const borderX = Math.min(Math.round(picture().borderX * scale), spare(width - 2 * MARGIN, canvasWidth));
    const borderY = Math.min(Math.round(picture().borderY * scale), spare(height - 2 * MARGIN, canvasHeight));
    return {scale, canvasWidth, canvasHeight, borderX, borderY,
            frameWidth: canvasWidth + 2 * borderX, frameHeight: canvasHeight + 2 * borderY};
  }

  // Where the pad goes and the picture's scale in a window of `width` x
  // `height` CSS pixels, the pad (when there is one) `pad.besideWidth` wide
  // beside the picture and `pad.belowHeight` tall under it.
  function arrange(width, height, ratio, pad) {
    if (!pad) {
      const scale = largestScale(width, height, ratio) || 1;
      return {beside: false, ...frameAt(scale, width, height, ratio)};
    }
    const belowInView = (w, hgt) => largestScale(w, hgt - pad.belowHeight, ratio);
    if (width > height) {
      // Held upright the same screen would show the picture at `upright`.
      const upright = belowInView(height, width) || 1;
      const besideWidth = width - pad.besideWidth;
      const beside = largestScale(besideWidth, height, ratio);
      if (beside >= upright) return {beside: true, ...frameAt(beside, besideWidth, height, ratio)};
      const below = Math.max(belowInView(width, height), largestScale(width, height, ratio), 1);
      return {beside: false, ...frameAt(below, width, height, ratio)};
    }
    const scale = belowInView(width, height) || largestScale(width, height, ratio) || 1;
    return {beside: false, ...frameAt(scale, width, height, ratio)};
  }

  // Places the canvas over the frame: the frame sized and its corner
  // rounded to a device pixel, the canvas the border's whole device pixels
  // inside it.
  function place(canvas, frame, s, ratio) {
    frame.style.width = s.frameWidth / ratio + 'px';
    frame.style.height = s.frameHeight / ratio + 'px';
    const box = frame.getBoundingClientRect();
    const x = Math.round((box.left + window.scrollX) * ratio) + s.borderX;
    const y = Math.round((box.top + window.scrollY) * ratio) + s.borderY;
    canvas.style.width = picture().width + 'px';
    canvas.style.height = picture().height + 'px';
    canvas.style.transform = `translate(${x / ratio}px, ${y / ratio}px) ` +
        `scale(${s.canvasWidth / picture().width / ratio}, ${s.canvasHeight / picture().height / ratio})`;
  }

  const byId = (id) => document.getElementById(id);

  // The room the page has: the layout viewport's width, and the visual
  // viewport's height (less when the device's keyboard covers part of the
  // screen), both as at a pinch zoom of 1.
  function room() {
    const vv = window.visualViewport;
    const width = document.documentElement.clientWidth || window.innerWidth;
    const full = window.innerHeight;
    const height = vv ? Math.min(full, vv.height * vv.scale) : full;
    return {width, height, keyboardUp: height < full * 0.8};
  }

  // The pad's size beside the picture and under it, measured in each place.
  function padSizes(stage, pad) {
    const was = stage.classList.contains('pad-beside');
    stage.classList.add('pad-beside');
    const besideWidth = pad.offsetWidth + 2 * MARGIN + 8;
    stage.classList.remove('pad-beside');
    const belowHeight = pad.offsetHeight + 10 + 2 * MARGIN;
    stage.classList.toggle('pad-beside', was);
    return {besideWidth, belowHeight};
  }

  let last = null;
  // Lays the page out for the window's present size: the frame, and under
  // or beside it the key pad when there is one; in portrait a line above
  // suggests turning the device when that gives a larger picture.
  function layOut() {
    const canvas = byId('canvas');
    const frame = byId('frame');
    const pad = byId('pad');
    const stage = byId('stage');
    const turn = byId('turn');
    if (!canvas || !frame || !stage || !picture()) return null;
    const ratio = window.devicePixelRatio || 1;
    const r = room();
    const padBox = pad && !pad.hidden ? padSizes(stage, pad) : null;
    const s = arrange(r.width, r.height, ratio, padBox);
    stage.classList.toggle('pad-beside', s.beside);
    // With the device's keyboard up the picture stands at the top, in the
    // part of the screen the keyboard leaves.
    stage.classList.toggle('keyboard-up', r.keyboardUp);
    if (turn) {
      const sideways = padBox && r.width < r.height ? arrange(r.height, r.width, ratio, padBox).scale : 0;
      turn.hidden = !(sideways > s.scale);
    }
    place(canvas, frame, s, ratio);
    if (r.keyboardUp && window.scrollY !== 0) window.scrollTo(0, 0);
    last = s;
    document.documentElement.classList.remove('unlaid');
    return s;
  }

  page.layout = {layOut, arrange, setGeometry, last: () => last};

  // Again whenever the window, the visual viewport (the device's keyboard,
  // the browser's zoom) or the pixel ratio changes, and when the lines
  // round the picture change height (fonts, the page's words): the frame
  // then moves, and the canvas with it. (Their size does not depend on the
  // frame's, so this cannot loop.)
  window.addEventListener('resize', layOut);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', layOut);
  function watchRatio() {
    if (!window.matchMedia) return;
    const query = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    const changed = () => {
      query.removeEventListener('change', changed);
      layOut();
      watchRatio();
    };
    query.addEventListener('change', changed);
  }
  watchRatio();
  if (window.ResizeObserver) {
    const watch = new ResizeObserver(() => layOut());
    for (const id of ['keys', 'moon-notes', 'ended', 'turn']) {
      if (byId(id)) watch.observe(byId(id));
    }
  }
  layOut();
  // The build's figures may come in a script after this one.
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', layOut);
})();
