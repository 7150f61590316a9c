// The page round the calculator: hands the colour parameters of the address
// (?bg=12&bar=3) to the program as its command line, scales the canvas by
// whole factors to fit the window, keeps the keyboard on the canvas and
// offers a new start once the program has ended.
'use strict';
(function () {
  const canvas = document.getElementById('canvas');
  const frame = document.getElementById('frame');
  const keys = document.getElementById('keys');
  const ended = document.getElementById('ended');
  const endedText = document.getElementById('ended-text');
  const again = document.getElementById('again');
  const defaults = document.getElementById('defaults');
  // Where the program keeps the station between visits.
  const stationKey = 'orbivex-station';

  // The program reads its two colour words as the command line does:
  // decimal or $hex, 0..15, anything else ignored (an empty word too, which
  // keeps the background's default when only the bar is given).
  const params = new URLSearchParams(window.location.search);
  const colourArgs = [];
  if (params.has('bg') || params.has('bar')) colourArgs.push(params.get('bg') || '');
  if (params.has('bar')) colourArgs.push(params.get('bar') || '');

  // The picture with its border at 1:1 in device pixels, as the window
  // shows it. The program gives its size and the border's when it opens the
  // canvas (onOrbivexGeometry); until then the canvas's own size stands.
  let geometry = {width: canvas.width, height: canvas.height, borderX: 0, borderY: 0};
  function fit() {
    const frameWidth = geometry.width + 2 * geometry.borderX;
    const frameHeight = geometry.height + 2 * geometry.borderY;
    const ratio = window.devicePixelRatio || 1;
    const below = keys.offsetHeight + ended.offsetHeight + 24;
    const room = Math.min((document.documentElement.clientWidth * ratio) / frameWidth,
                          ((window.innerHeight - below) * ratio) / frameHeight);
    const scale = Math.max(1, Math.floor(room));
    const css = (devicePixels) => (devicePixels * scale) / ratio + 'px';
    canvas.style.width = css(geometry.width);
    canvas.style.height = css(geometry.height);
    frame.style.padding = css(geometry.borderY) + ' ' + css(geometry.borderX);
  }
  window.addEventListener('resize', fit);

  function focusCanvas() {
    if (ended.hidden) canvas.focus({preventScroll: true});
  }
  document.addEventListener('mousedown', (e) => {
    if (e.target !== again && e.target !== defaults) {
      e.preventDefault();
      focusCanvas();
    }
  });

  function showEnd(text) {
    endedText.textContent = text;
    ended.hidden = false;
    fit();
    again.focus();
  }
  again.addEventListener('click', () => window.location.reload());
  // Forget the kept station and start again from the built-in values.
  defaults.addEventListener('click', () => {
    try {
      window.localStorage.removeItem(stationKey);
    } catch (e) {
      // No storage: there is nothing kept to forget.
    }
    window.location.reload();
  });

  window.Module = {
    arguments: colourArgs,
    canvas: canvas,
    onOrbivexBorder(red, green, blue) {
      frame.style.backgroundColor = 'rgb(' + red + ',' + green + ',' + blue + ')';
    },
    onOrbivexEnded() {
      showEnd('The calculator has ended.');
    },
    onOrbivexFullscreen() {
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
      else document.documentElement.requestFullscreen().catch(() => {});
    },
    onOrbivexGeometry(picture) {
      geometry = picture;
      fit();
    },
    onAbort(what) {
      showEnd('The calculator stopped (' + what + ').');
    },
  };

  fit();
  focusCanvas();
})();
