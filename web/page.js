// SPDX-License-Identifier: GPL-2.0-or-later
// The page round the calculator: hands the colour parameters of the address
// (?bg=12&bar=3) to the program as its command line, has the canvas laid
// out to fit the window, keeps the keyboard on the canvas but for the way
// out to the controls (Tab, and Esc back), and offers a new start once the
// program has ended.
'use strict';
(function () {
  const page = window.orbivexPage || (window.orbivexPage = {});
  const canvas = document.getElementById('canvas');
  const frame = document.getElementById('frame');
  const ended = document.getElementById('ended');
  const endedText = document.getElementById('ended-text');
  const again = document.getElementById('again');
  const defaults = document.getElementById('defaults');
  const notice = document.getElementById('notice');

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
    if (page.layout) page.layout.layOut();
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
    again.focus({preventScroll: true});
  }
  again.addEventListener('click', () => window.location.reload());
  // Forget the kept station and start again from the built-in values.
  function startFromDefaults() {
    try {
      // Where the program keeps the station between visits (storage_keys.js,
      // written by the build from the program's own names).
      window.localStorage.removeItem(page.storageKeys.stationKey);
    } catch (e) {
      // No storage: there is nothing kept to forget.
    }
    window.location.reload();
  }
  defaults.addEventListener('click', startFromDefaults);

  // The keyboard's way out of the picture: the calculator has no use for
  // Tab, so Tab and Shift+Tab never reach it and move the focus as the
  // browser moves it, to the controls under the picture (Start from
  // defaults, Place, DX, UTC, Moon now); Esc in any of them brings it back.
  // Once the calculator has ended, Enter or Esc starts it again and D from
  // the defaults, typed or from the key pad.
  const controls = (target) => target instanceof Element && target !== canvas && target.closest('#stage') &&
      target.matches('button, input');
  document.addEventListener('keydown', (e) => {
    if (e.key === 'Tab' && e.target === canvas && !e.ctrlKey && !e.altKey && !e.metaKey) {
      e.stopPropagation();
      return;
    }
    if (!ended.hidden) {
      if (e.ctrlKey || e.altKey || e.metaKey) return;
      if (e.key === 'Enter' || e.key === 'Escape') {
        e.preventDefault();
        window.location.reload();
      } else if (e.key === 'd' || e.key === 'D') {
        e.preventDefault();
        startFromDefaults();
      }
      return;
    }
    if (e.key === 'Escape' && controls(e.target) && !e.target.closest('#pad')) {
      e.preventDefault();
      escapeGoingUp = true;
      focusCanvas();
    }
  }, true);
  // The Esc that brought the keyboard back is let go of on the picture:
  // the calculator never saw it go down, and does not see it go up.
  let escapeGoingUp = false;
  document.addEventListener('keyup', (e) => {
    if (escapeGoingUp && e.key === 'Escape') {
      escapeGoingUp = false;
      e.stopPropagation();
    }
  }, true);
  // The focus never stays on the page's body: a control that goes away or
  // lets go of it hands it to the picture (a Tab out of the page to the
  // browser leaves the document without focus, and that is left alone).
  document.addEventListener('focusout', () => {
    setTimeout(() => {
      if (document.hasFocus() && (document.activeElement === document.body || !document.activeElement)) {
        if (ended.hidden) focusCanvas();
        else again.focus({preventScroll: true});
      }
    }, 0);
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

  // What emscripten's start-up reads, on Module.
  window.Module = Object.assign(window.Module || {}, {
    arguments: colourArgs,
    canvas: canvas,
    onAbort(what) {
      showEnd('The calculator stopped (' + what + ').');
    },
  });
  // The program's word to the page (page_object.js).
  Object.assign(page, {
    onBorder(red, green, blue) {
      frame.style.backgroundColor = 'rgb(' + red + ',' + green + ',' + blue + ')';
    },
    onDownload(name) {
      showNotice(name + ' offered as a download');
    },
    onEnded() {
      showEnd('The calculator has ended.');
    },
    onFullscreen() {
      if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
      else document.documentElement.requestFullscreen().catch(() => {});
    },
    onGeometry(picture) {
      page.layout.setGeometry(picture);
      fit();
    },
  });

  // Runs the scripts kept in the template `id` (the calculator, the Moon's
  // ephemeris), in order, once each; in the page in one file the template
  // holds them written out. Resolves once all have run.
  const started = new Map();
  function runScripts(id) {
    if (started.has(id)) return started.get(id);
    const template = document.getElementById(id);
    if (!template) return Promise.reject(new Error('the page has no ' + id));
    const kept = [...template.content.querySelectorAll('script')];
    let chain = Promise.resolve();
    for (const script of kept) {
      chain = chain.then(() => new Promise((resolve, reject) => {
        const run = document.createElement('script');
        if (script.hasAttribute('src')) {
          run.src = script.getAttribute('src');
          run.async = false;
          run.onload = resolve;
          run.onerror = () => reject(new Error(script.getAttribute('src') + ' did not load'));
          document.body.appendChild(run);
        } else {
          run.textContent = script.textContent;
          document.body.appendChild(run);
          resolve();
        }
      }));
    }
    const done = chain.catch((e) => {
      started.delete(id);
      throw e;
    });
    started.set(id, done);
    return done;
  }
  page.scripts = {run: runScripts};

  // The picture has the keyboard once the page is laid out (a page not yet
  // laid out is hidden, and a hidden canvas takes no focus): once every
  // script of the page has run, whatever their order.
  const begin = () => {
    fit();
    focusCanvas();
  };
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', begin, {once: true});
  else begin();
  // The calculator starts after the page's first paint: the page is there
  // and readable at once, and the program's first frame follows. A page the
  // browser does not paint (a tab in the background) starts it by a timer.
  // (Not before the page has been read to its end, where the template is.)
  let starting = false;
  const startProgram = () => {
    if (starting) return;
    if (document.readyState === 'loading') {
      document.addEventListener('DOMContentLoaded', startProgram, {once: true});
      return;
    }
    starting = true;
    runScripts('program').catch((e) => showEnd('The calculator could not be loaded (' + e.message + ').'));
  };
  requestAnimationFrame(() => setTimeout(startProgram, 0));
  setTimeout(startProgram, 100);
})();
