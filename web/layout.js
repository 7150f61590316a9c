// SPDX-License-Identifier: GPL-2.0-or-later
// Where the picture goes and how large it is. The picture (its size and the
// overscan border's, as the program gives them when it opens the canvas) is
// shown at a whole number of device pixels per pixel when that is readable,
// and on a small screen (a phone) at whatever size fills the width, in whole
// device pixels and without smoothing.
//
// The canvas keeps a layout size of one CSS pixel a picture pixel and is placed and
// scaled by a transform from the document's origin. Sizes and offsets in
// layout are rounded to 1/64 CSS pixel, which at ratios such as 1.5 or 3 is
// no whole number of device pixels (1280 device pixels at 1.5 come out as
// 1279.99, and the picture is resampled with a seam); a transform keeps the
// exact figures, so every canvas pixel covers whole device pixels.
'use strict';
(function () {
  // The picture's size and its border's, in picture pixels: null until the
  // program has opened the canvas (onOrbivexGeometry).
  let geometry = null;
  function setGeometry(picture) {
    geometry = {width: picture.width, height: picture.height, borderX: picture.borderX, borderY: picture.borderY};
  }
  // A character cell is 16 pixels tall; below this many CSS pixels for a
  // cell the text is too small to read, and a fractional size that fills
  // the screen is better than a whole factor.
  const READABLE_CELL_CSS = 12;
  const CELL_HEIGHT = 16;
  // Room kept free round the frame, CSS pixels.
  const MARGIN = 4;

  // The device-pixel sizes of the frame in a window `width` CSS pixels wide
  // with `height` CSS pixels above the lines under the picture (`tall` with
  // them) at `ratio` device pixels per CSS pixel: `scale` device pixels per
  // picture pixel (whole when `whole`), the canvas and border sizes in whole
  // device pixels. In order: the largest whole factor that fits with the
  // lines in view, or with them below the fold; the fractional size that
  // fits; the whole width (the page then scrolls).
  function sizes(width, height, tall, ratio) {
    const pictureWidth = geometry.width;
    const pictureHeight = geometry.height;
    const borderWidth = geometry.borderX;
    const borderHeight = geometry.borderY;
    const frameWidth = pictureWidth + 2 * borderWidth;
    const frameHeight = pictureHeight + 2 * borderHeight;
    const across = (width * ratio) / frameWidth;
    const readable = (scale) => (scale * CELL_HEIGHT) / ratio >= READABLE_CELL_CSS;
    let scale = 0;
    let whole = false;
    for (const room of [height, tall]) {
      const k = Math.floor(Math.min(across, (room * ratio) / frameHeight));
      if (k >= 1 && readable(k)) {
        scale = k;
        whole = true;
        break;
      }
    }
    if (!whole) {
      const fits = Math.min(across, (tall * ratio) / frameHeight);
      scale = readable(fits) ? fits : Math.max(across, 1 / ratio);
      scale = Math.floor(scale * frameWidth) / frameWidth;
    }
    const canvasWidth = Math.round(pictureWidth * scale);
    const canvasHeight = Math.round(pictureHeight * scale);
    const borderX = Math.round(borderWidth * scale);
    const borderY = Math.round(borderHeight * scale);
    return {scale, whole, canvasWidth, canvasHeight, borderX, borderY,
            frameWidth: canvasWidth + 2 * borderX, frameHeight: canvasHeight + 2 * borderY};
  }

  // Places the canvas over the frame: the frame sized and its corner
  // rounded to a device pixel, the canvas the border's whole device pixels
  // inside it.
  function place(canvas, frame, s, ratio) {
    const pictureWidth = geometry.width;
    const pictureHeight = geometry.height;
    frame.style.width = s.frameWidth / ratio + 'px';
    frame.style.height = s.frameHeight / ratio + 'px';
    frame.style.padding = '0';
    frame.style.boxSizing = 'border-box';
    const box = frame.getBoundingClientRect();
    const x = Math.round((box.left + window.scrollX) * ratio) + s.borderX;
    const y = Math.round((box.top + window.scrollY) * ratio) + s.borderY;
    canvas.style.position = 'absolute';
    canvas.style.left = '0';
    canvas.style.top = '0';
    canvas.style.width = pictureWidth + 'px';
    canvas.style.height = pictureHeight + 'px';
    canvas.style.transformOrigin = '0 0';
    canvas.style.transform = `translate(${x / ratio}px, ${y / ratio}px) ` +
        `scale(${s.canvasWidth / pictureWidth / ratio}, ${s.canvasHeight / pictureHeight / ratio})`;
  }

  const byId = (id) => document.getElementById(id);
  const shownHeight = (element) => (element && !element.hidden ? element.offsetHeight : 0);

  // Lays the page out for the window's present size: the frame, and under
  // or beside it the key pad when there is one; in portrait on a small
  // screen a line above suggests turning the device.
  function layOut() {
    const canvas = byId('canvas');
    const frame = byId('frame');
    const pad = byId('pad');
    const stage = byId('stage');
    const turn = byId('turn');
    if (!canvas || !frame || !geometry) return null;
    const ratio = window.devicePixelRatio || 1;
    const landscape = window.innerWidth > window.innerHeight;
    const padShown = pad && !pad.hidden;
    // A pad goes beside the picture when the screen is wider than tall.
    if (stage) stage.classList.toggle('pad-beside', Boolean(padShown && landscape));
    const beside = padShown && landscape ? pad.offsetWidth + 2 * MARGIN : 0;
    const below = shownHeight(byId('keys')) + shownHeight(byId('moon-notes')) + shownHeight(byId('ended')) +
        24 +
        (padShown && !landscape ? pad.offsetHeight : 0);
    const width = Math.max(document.documentElement.clientWidth - 2 * MARGIN - beside, 1);
    const tall = () => Math.max(window.innerHeight - 2 * MARGIN - shownHeight(turn), 1);
    const fit = () => sizes(width, Math.max(tall() - below, 1), tall(), ratio);
    let s = fit();
    if (turn) {
      const hidden = s.whole || landscape;
      if (turn.hidden !== hidden) {
        turn.hidden = hidden;
        s = fit();
      }
    }
    place(canvas, frame, s, ratio);
    return s;
  }

  window.orbivexLayout = {layOut, sizes, setGeometry};

  // The lines under the picture change height as their fonts arrive or the
  // page's words change: the frame then moves, and the canvas with it.
  // (Their size does not depend on the frame's, so this cannot loop.)
  if (window.ResizeObserver) {
    const watch = new ResizeObserver(() => layOut());
    for (const id of ['keys', 'moon-notes', 'ended', 'turn']) {
      if (byId(id)) watch.observe(byId(id));
    }
  }
})();
