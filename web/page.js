// SPDX-License-Identifier: GPL-2.0-or-later
// The page round the calculator: hands the colour parameters of the address
// (?bg=12&bar=3) to the program as its command line, has the canvas laid
// out to fit the window, keeps the keyboard on the canvas and
// offers a new start once the program has ended.
'use strict';
(function () {
  const canvas = document.getElementById('canvas');
  const frame = document.getElementById('frame');
  const ended = document.getElementById('ended');
  const endedText = document.getElementById('ended-text');
  const again = document.getElementById('again');
  const defaults = document.getElementById('defaults');
  const notice = document.getElementById('notice');
  // Where the program keeps the station between visits (storage_keys.js,
  // written by the build from the program's own names).
  const stationKey = window.orbivexStorageKeys.stationKey;

  // The program reads its two colour words as the command line does:
  // decimal or $hex, 0..15, anything else ignored (an empty word too, which
  // keeps the background's default when only the bar is given).
  const params = new URLSearchParams(window.location.search);
  const colourArgs = [];
  if (params.has('bg') || params.has('bar')) colourArgs.push(params.get('bg') || '');
  if (params.has('bar')) colourArgs.push(params.get('bar') || '');

  // The picture's size and place (layout.js), again whenever the window or
  // what shares the page with the picture changes.
  function fit() {
    window.orbivexLayout.layOut();
  }
  window.addEventListener('resize', fit);

  function focusCanvas() {
    if (ended.hidden) canvas.focus({preventScroll: true});
  }
  document.addEventListener('mousedown', (e) => {
    // The page's own controls keep the mouse; elsewhere it gives the
    // keyboard back to the picture.
    if (!e.target.closest('button, input, label')) {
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
  function startFromDefaults() {
    try {
      window.localStorage.removeItem(stationKey);
    } catch (e) {
      // No storage: there is nothing kept to forget.
    }
    window.location.reload();
  }
  defaults.addEventListener('click', startFromDefaults);
  // While the calculator runs every key is its own; once it has ended, D is
  // the keyboard's way to the defaults (Enter presses the focused Start again).
  document.addEventListener('keydown', (e) => {
    if (ended.hidden || e.ctrlKey || e.altKey || e.metaKey) return;
    if (e.key === 'd' || e.key === 'D') {
      e.preventDefault();
      startFromDefaults();
    }
  });

  // A short word on the key line when the help export has been handed to
  // the browser: the picture itself shows nothing of it.
  let noticeTimer = 0;
  function showNotice(text) {
    notice.textContent = text;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => {
      notice.textContent = '';
    }, 8000);
  }

  window.Module = {
    arguments: colourArgs,
    canvas: canvas,
    onOrbivexBorder(red, green, blue) {
      frame.style.backgroundColor = 'rgb(' + red + ',' + green + ',' + blue + ')';
    },
    onOrbivexDownload(name) {
      showNotice(name + ' offered as a download');
    },
    onOrbivexEnded() {
      showEnd('The calculator has ended.');
    },
    onOrbivexFullscreen() {
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
      else document.documentElement.requestFullscreen().catch(() => {});
    },
    onOrbivexGeometry(picture) {
      window.orbivexLayout.setGeometry(picture);
      fit();
    },
    onAbort(what) {
      showEnd('The calculator stopped (' + what + ').');
    },
  };

  fit();
  focusCanvas();
})();
