// SPDX-License-Identifier: GPL-2.0-or-later
// What the browser adds round the picture: the error tone in WebAudio, the
// help export as a download, the keys kept from the browser, the border
// colour, the whole-factor scaling, focus, and a new start after the end.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {describe, test} = require('node:test');
const h = require('./harness');

const TONE_HZ = 1193182 / 1360;

describe('the page', () => {
  const env = h.useSiteAndBrowser();

  async function withPage(query, body) {
    const page = await h.openCalculator(env.browser, env.site, query);
    try {
      await body(page);
    } finally {
      await page.close();
    }
  }

  test('one 877 Hz square-wave tone of 0.4 s per rejected entry, none for an accepted one', async () => {
    // Rejected: 99 and 30 dB input loss (limit 25), frequency 0 (limit 1);
    // accepted: 5 dB, 432 MHz.
    const script = 'G<Home>99    <Enter>G<Home>30    <Enter>G<Home>5     <Enter>' +
        'F<Home>0     <Enter>F<Home>432   <Enter>';
    const native = h.runNative(script);
    assert.equal(native.report.tones, 3, `native tones: expected 3, got ${native.report.tones}`);
    await withPage('', async (page) => {
      await h.typeScript(page, script);
      const tones = await page.evaluate(() => window.__tones);
      assert.equal(tones.length, native.report.tones,
                   `oscillators started: expected ${native.report.tones}, got ${JSON.stringify(tones)}`);
      for (const tone of tones) {
        assert.ok(Math.abs(tone.hz - TONE_HZ) < 0.01, `frequency: expected ${TONE_HZ} Hz, got ${tone.hz}`);
        assert.equal(tone.type, 'square');
        const length = tone.stop - tone.start;
        assert.ok(length >= 0.4 && length < 0.5, `tone length: expected 0.4 s, got ${length} s`);
      }
      // Every tone was played to its end (the first key let the audio run:
      // a key press is the gesture browsers wait for), and the audio
      // sleeps again after the last.
      await page.waitForFunction(() => window.__tones.every((t) => t.played), {timeout: 5000})
          .catch(() => {});
      const played = await page.evaluate(() => window.__tones.map((t) => t.played));
      assert.deepEqual(played, tones.map(() => true), 'tones played to their end');
      await page.waitForFunction(() => window.__audio.state === 'suspended', {timeout: 3000}).catch(() => {});
      assert.equal(await page.evaluate(() => window.__audio.state), 'suspended', 'audio state after the tones');
      const {rgb, matched} = await h.canvasMatching(page, native.rgb);
      assert.ok(matched, h.pictureMismatch('ToneScript', native, rgb));
    });
  });

  test('keys typed during a tone wait in the buffer and are handled after it', async () => {
    // Typed without waiting for the program: the rejected entry's tone
    // blocks for 0.4 s while the rest of the keys arrive.
    const script = 'G<Home>99    <Enter>K<Home>3     <Enter><F3>';
    const native = h.runNative(script);
    await withPage('', async (page) => {
      for (const action of h.parseScript(script)) await h.press(page, action);
      await h.settle(page);
      const {rgb, matched} = await h.canvasMatching(page, native.rgb);
      assert.ok(matched, h.pictureMismatch('TypedDuringTone', native, rgb));
      const tones = await page.evaluate(() => window.__tones.length);
      assert.equal(tones, 1, `tones: expected 1, got ${tones}`);
    });
  });

  test('W in the help offers ORBI-VEX.DOC with the page\'s own help text, and says so on the key line', async () => {
    // The page's wording, written natively with --page-help, and the
    // desktop's: the same 120 lines but for those on the command line, the
    // desktop and the file, which the page words as its own.
    const native = h.runNative('<F1>W');
    const expected = fs.readFileSync(path.join(native.dir, 'ORBI-VEX.DOC'));
    assert.equal(expected.length, 120 * 79, `native export size: expected ${120 * 79}, got ${expected.length}`);
    const desktop = fs.readFileSync(path.join(h.runNative('<F1>W', [], {desktopHelp: true}).dir, 'ORBI-VEX.DOC'));
    const lines = (b) => b.toString('latin1').split('\r\n');
    const differing = lines(expected).map((l, i) => (l === lines(desktop)[i] ? -1 : i)).filter((i) => i >= 0);
    assert.deepEqual(differing, [5, 6, 7, 11, 12, 109, 110, 111, 112, 113],
                     'the lines the page words otherwise than the desktop');
    for (const i of differing) {
      assert.doesNotMatch(lines(expected)[i], /command line|--help|desktop|Linux|folder|disk/,
                          `page line ${i}: ${lines(expected)[i]}`);
    }
    const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'orbivex-downloads-'));
    try {
      await withPage('', async (page) => {
        await page.orbivexCdp.send('Page.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
        await h.typeScript(page, '<F1>W');
        const file = path.join(downloads, 'ORBI-VEX.DOC');
        const until = Date.now() + 5000;
        while (!fs.existsSync(file) && Date.now() < until) await new Promise((r) => setTimeout(r, 20));
        assert.ok(fs.existsSync(file), `no download arrived; the folder holds ${fs.readdirSync(downloads)}`);
        const got = fs.readFileSync(file);
        assert.ok(got.equals(expected),
                  `download differs: expected ${expected.length} bytes, got ${got.length}; first difference at ` +
                      `${[...expected].findIndex((b, i) => got[i] !== b)}`);
        // The key line says what happened; the picture stays as it is, and
        // no tone: the export worked.
        const notice = await page.evaluate(() => document.getElementById('notice').textContent);
        assert.equal(notice, 'ORBI-VEX.DOC offered as a download');
        const tones = await page.evaluate(() => window.__tones.length);
        assert.equal(tones, 0, `tones after the export: expected 0, got ${tones}`);
        const {rgb, matched} = await h.canvasMatching(page, native.rgb);
        assert.ok(matched, h.pictureMismatch('HelpExport', native, rgb));
      });
    } finally {
      fs.rmSync(downloads, {recursive: true, force: true});
    }
  });

  test('the keys the program uses do nothing in the browser; Ctrl shortcuts stay the browser\'s', async () => {
    await withPage('', async (page) => {
      await page.evaluate(() => {
        window.__reached = [];
        window.addEventListener('keydown', (e) => window.__reached.push([e.code, e.altKey, e.defaultPrevented]));
        window.__sameDocument = true;
      });
      // Each key on the main screen; Esc leaves the Doppler screen, and the
      // help viewer is closed by the next key.
      const keys = ['<F1>', '<F2>', '<F5>', '<Esc>', '<F11>', '<F12>', '<BS>', '<A-x>'];
      for (const key of keys) {
        await h.press(page, h.parseScript(key)[0]);
        await h.settle(page);
      }
      const reached = await page.evaluate(() => window.__reached);
      for (const [code, , prevented] of reached) {
        assert.ok(prevented, `${code} reached the browser: ${JSON.stringify(reached)}`);
      }
      const codes = reached.filter(([code]) => !code.startsWith('Alt')).map(([code]) => code);
      assert.deepEqual(codes, ['F1', 'F2', 'F5', 'Escape', 'F11', 'F12', 'Backspace', 'KeyX']);
      assert.equal(await page.evaluate(() => window.__sameDocument), true, 'F5 reloaded the page');
    });
    await withPage('', async (page) => {
      await page.evaluate(() => {
        window.__reached = [];
        window.addEventListener('keydown', (e) => window.__reached.push([e.code, e.defaultPrevented]));
      });
      await page.keyboard.down('Control');
      await page.keyboard.press('KeyC');
      await page.keyboard.up('Control');
      const reached = await page.evaluate(() => window.__reached.filter(([code]) => code === 'KeyC'));
      assert.deepEqual(reached, [['KeyC', false]], 'Ctrl+C is the browser\'s');
    });
  });

  test('keys the calculator has no use for stay the browser\'s; the program still sees them', async () => {
    await withPage('', async (page) => {
      await page.evaluate(() => {
        window.__reached = [];
        window.addEventListener('keydown', (e) => window.__reached.push([e.code, e.altKey, e.defaultPrevented]));
      });
      // Alt+D (the address bar) and Alt+F (the menu) are the browser's;
      // F6, F7 and F8 are the calculator's (they do nothing in the browser).
      const before = await page.evaluate(() => window.orbivexPage.status.events);
      for (const key of ['<A-d>', '<A-f>']) {
        await h.press(page, h.parseScript(key)[0]);
        await h.settle(page);
      }
      const seen = await page.evaluate(() => window.orbivexPage.status.events);
      assert.ok(seen - before >= 4, `the program saw ${seen - before} key events of two Alt keys`);
      for (const action of h.parseScript('<F6><F7><F8>')) await h.press(page, action);
      await h.settle(page);
      const reached = await page.evaluate(() => window.__reached.filter(([code]) => !code.startsWith('Alt')));
      assert.deepEqual(reached, [['KeyD', true, false], ['KeyF', true, false],
                                 ['F6', false, true], ['F7', false, true], ['F8', false, true]]);
    });
  });

  test('Tab leaves the picture for the controls without reaching the program; Esc and Shift+Tab go back', async () => {
    await withPage('', async (page) => {
      const focused = () => page.evaluate(() => document.activeElement && document.activeElement.id);
      const events = () => page.evaluate(() => window.orbivexPage.status.events);
      assert.equal(await focused(), 'canvas');
      const before = await events();
      await page.keyboard.press('Tab');
      assert.equal(await focused(), 'defaults', 'Tab from the picture');
      assert.equal(await events(), before, 'the program saw the Tab');
      // On through the controls: Place, DX, UTC, Moon now.
      const route = [];
      for (let i = 0; i < 4; ++i) {
        await page.keyboard.press('Tab');
        route.push(await focused());
      }
      assert.deepEqual(route, ['moon-place', 'moon-dx', 'moon-time', 'moon-now']);
      await page.keyboard.press('Escape');
      assert.equal(await focused(), 'canvas', 'Esc in a control');
      assert.equal(await events(), before, 'the program saw the Esc of a control');
      await page.keyboard.press('Tab');
      await page.keyboard.down('Shift');
      await page.keyboard.press('Tab');
      await page.keyboard.up('Shift');
      assert.equal(await focused(), 'canvas', 'Shift+Tab from the first control');
      // The calculator's keys work again at once.
      await h.typeScript(page, 'F<Home>144   <Enter>');
      const native = h.runNative('F<Home>144   <Enter>');
      const {rgb, matched} = await h.canvasMatching(page, native.rgb);
      assert.ok(matched, h.pictureMismatch('AfterTheWayOut', native, rgb));
      // The way out is written on the key line and in the page's help.
      const line = await page.evaluate(() => document.getElementById('keys').textContent.replace(/\s+/g, ' '));
      assert.match(line, /Tab leaves the picture for the controls, Esc in them goes back/);
      assert.match(h.runNative('<F1>').text.slice(0, 9).join(' '), /Tab on the keyboard\s+goes to the page's controls and Esc back/);
    });
  });

  test('the key line writes the minus as the key is and tells how typing works, truly', async () => {
    await withPage('', async (page) => {
      const line = await page.evaluate(() => ({
        keys: document.getElementById('keys').textContent.replace(/\s+/g, ' '),
        typingShown: document.getElementById('typing').getBoundingClientRect().height > 0,
      }));
      assert.match(line.keys, /digits \. - E type/);
      assert.doesNotMatch(line.keys, /\u2212/, 'the minus key types ASCII -');
      assert.ok(line.typingShown, 'the typing line is shown');
      const example = /(\d+) typed over ([\d.]+) gives (\d+)/.exec(line.keys);
      assert.ok(example, `no example in: ${line.keys}`);
      // The example holds: W shows 10.00 W at start, typing over it keeps
      // what lies beyond the typed digits.
      const shownAtStart = h.runNative('W').text[19];
      assert.match(shownAtStart, new RegExp(`Watts ${example[2].replace('.', '\\.')} W`));
      const typed = `W${example[1]}`;
      const native = h.runNative(typed);
      assert.match(native.text[19], new RegExp(`Watts ${example[3]} W`), native.text[19]);
      await h.typeScript(page, typed);
      const {rgb, matched} = await h.canvasMatching(page, native.rgb);
      assert.ok(matched, h.pictureMismatch('TypingExample', native, rgb));
    });
  });

  test('the canvas has the keyboard focus on load and back after a click beside it', async () => {
    await withPage('', async (page) => {
      assert.equal(await page.evaluate(() => document.activeElement && document.activeElement.id), 'canvas');
      await page.evaluate(() => document.activeElement.blur());
      await page.mouse.click(5, 5);
      assert.equal(await page.evaluate(() => document.activeElement && document.activeElement.id), 'canvas');
    });
  });

  test('the border round the picture has the border colour and follows F9', async () => {
    await withPage('', async (page) => {
      const border = () => page.evaluate(() => getComputedStyle(document.getElementById('frame')).backgroundColor);
      // Background 11 is palette value 11h: blue two thirds, green one third.
      assert.equal(await border(), 'rgb(0, 85, 170)');
      await h.typeScript(page, '<F9>');
      // Background 12 is 31h: red and green one third, blue two thirds.
      assert.equal(await border(), 'rgb(85, 85, 170)');
    });
  });

  test('the picture is scaled by the largest whole factor that fits, nearest neighbour', async () => {
    for (const [width, height, ratio, factor] of [[700, 600, 1, 1], [1400, 1100, 1, 2], [2100, 1600, 1, 3],
                                                  [1400, 1100, 2, 4], [1000, 800, 1.5, 2]]) {
      const page = await env.browser.newPage();
      try {
        await page.setViewport({width, height, deviceScaleFactor: ratio});
        await page.goto(env.site.url);
        await page.waitForFunction(() => window.Module && window.orbivexPage.status && window.orbivexPage.status.frames >= 1);
        const shown = await page.evaluate(() => {
          const c = document.getElementById('canvas');
          const r = c.getBoundingClientRect();
          return {w: r.width * devicePixelRatio, h: r.height * devicePixelRatio,
                  rendering: getComputedStyle(c).imageRendering, bottom: r.bottom, inner: innerHeight};
        });
        assert.deepEqual([Math.round(shown.w), Math.round(shown.h)], [640 * factor, 480 * factor],
                         `${width}x${height} at ${ratio}: device pixels`);
        assert.equal(shown.rendering, 'pixelated');
        assert.ok(shown.bottom <= shown.inner, `${width}x${height}: the picture runs off the window`);
      } finally {
        await page.close();
      }
    }
  });

  test('steady: nothing on the page moves while it loads, on a desktop and on a phone', async () => {
    for (const viewport of [{width: 1366, height: 1024}, {width: 360, height: 640, deviceScaleFactor: 2, isMobile: true,
                                                          hasTouch: true}]) {
      const page = await env.browser.newPage();
      try {
        await page.evaluateOnNewDocument(() => {
          window.__shifts = [];
          new PerformanceObserver((list) => {
            for (const e of list.getEntries()) window.__shifts.push(e.value);
          }).observe({type: 'layout-shift', buffered: true});
          // Where the canvas is when the program draws its first picture.
          const put = CanvasRenderingContext2D.prototype.putImageData;
          CanvasRenderingContext2D.prototype.putImageData = function () {
            if (!window.__firstBox) window.__firstBox = JSON.stringify(this.canvas.getBoundingClientRect());
            return put.apply(this, arguments);
          };
        });
        await page.setViewport(viewport);
        await page.goto(env.site.url);
        // Settled: the program waits for a key, the fonts are in, and two
        // frames have been laid out since.
        await page.waitForFunction(() => window.Module && window.orbivexPage.status &&
                                       window.orbivexPage.status.frames >= 1 &&
                                       window.orbivexPage.status.seen !== undefined);
        await page.evaluate(() => document.fonts.ready.then(
            () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))));
        const shown = await page.evaluate(() => ({
          shift: window.__shifts.reduce((a, b) => a + b, 0),
          first: window.__firstBox,
          now: JSON.stringify(document.getElementById('canvas').getBoundingClientRect()),
          description: document.querySelector('meta[name="description"]').content.length,
          ephemeris: typeof Astronomy,
        }));
        assert.ok(shown.shift <= 0.01, `${viewport.width}x${viewport.height}: layout shift ${shown.shift}`);
        assert.equal(shown.first, shown.now, 'the canvas moved after the first picture');
        assert.ok(shown.description > 50, 'a description for search engines');
        assert.equal(shown.ephemeris, 'undefined', 'the Moon\'s ephemeris loaded before the Moon was asked for');
      } finally {
        await page.close();
      }
    }
  });

  test('after Alt+X the exit screen stays and Start again starts the program anew', async () => {
    const exitScreen = h.runNative('<A-x>');
    const startUp = h.runNative('');
    await withPage('', async (page) => {
      await h.typeScript(page, '<A-x>');
      const state = await page.evaluate(() => ({
        ended: window.orbivexPage.status.ended,
        buttonShown: !document.getElementById('ended').hidden,
        focused: document.activeElement && document.activeElement.id,
      }));
      assert.deepEqual(state, {ended: true, buttonShown: true, focused: 'again'});
      // Two frames of the browser later the canvas still shows it.
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      let {rgb, matched} = await h.canvasMatching(page, exitScreen.rgb);
      assert.ok(matched, h.pictureMismatch('ExitScreenStays', exitScreen, rgb));

      // Enter on the focused button reloads the page.
      const reload = page.waitForNavigation();
      await page.keyboard.press('Enter');
      await reload;
      await page.waitForFunction(() => window.Module && window.orbivexPage.status && window.orbivexPage.status.frames >= 1 &&
                                     window.orbivexPage.status.seen !== undefined);
      ({rgb, matched} = await h.canvasMatching(page, startUp.rgb));
      assert.ok(matched, h.pictureMismatch('StartAgain', startUp, rgb));
    });
  });
});
