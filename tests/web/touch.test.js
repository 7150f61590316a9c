// SPDX-License-Identifier: GPL-2.0-or-later
// The page on a phone: the picture fills the width in whole device pixels,
// a line in portrait suggests turning the device, and the key pad (with the
// device's keyboard for the characters) gives the same pictures as the same
// keys typed on a keyboard, compared with the native program.
'use strict';

const assert = require('node:assert/strict');
const {describe, test} = require('node:test');
const h = require('./harness');

const PHONE = {width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true};
const PHONE_LANDSCAPE = {...PHONE, width: 915, height: 412};

// Key scripts in the headless notation: a named key is tapped on the pad,
// a character typed with the device's keyboard.
// Each key of the pad is in a script whose picture it changes (a Left
// where a Right belongs, or a Del for a Backspace, gives another picture).
const cases = [
  ['PadCommit', 'F<Home>144   <Enter>'],
  ['PadLeft', 'F<Home>123<Left><Left>9<Enter>'],
  ['PadRight', 'F<Home>123<Right><Right>9<Enter>'],
  ['PadHome', 'F<Home>12<Home>5<Enter>'],
  ['PadEnd', 'F<Home>12<End>5<Enter>'],
  ['PadInsert', 'F<Home>12<Ins><Home>7<Enter>'],
  ['PadDelete', 'F<Home>123<Left><Left><Del><Enter>'],
  ['PadBackspace', 'F<Home>123<Left><Left><BS><Enter>'],
  ['PadUp', 'F<Home>4<Up>'],
  ['PadDown', 'F<Home>4<Down>'],
  ['PadUpDown', 'B<Home>2500  <Down>12.5  <Up><Up>'],
  ['PadNegativeAndExponent', '<F5><Home>-2E1  <Enter>'],
  ['PadAntennas', '<F3><F4>r<Home>30    <Enter><F2>'],
  ['PadHelpPaging', '<F1><PgDn><PgDn><PgUp><Down>'],
  ['PadHelpClosedByEsc', '<F1><PgDn><Esc>'],
  ['PadHelpClosedByRightShift', '<F1><RShift>'],
  ['PadBackground', '<F9><F9><F10>'],
  ['PadBar', '<F11><F11><F12>'],
  ['PadDopplerBack', '<F5><Home>10    <Enter><Esc>'],
  ['PadExit', 'F<Home>50    <Enter><A-x>'],
];

// The script as steps: {tap: data-key} or {text: characters}.
function padSteps(script) {
  const steps = [];
  for (let i = 0; i < script.length; ++i) {
    if (script[i] === '<') {
      const end = script.indexOf('>', i);
      steps.push({tap: script.slice(i + 1, end)});
      i = end;
    } else {
      steps.push({text: script[i]});
    }
  }
  return steps;
}

async function openPhone(env, viewport) {
  const page = await h.openCalculator(env.browser, env.site, '', {viewport});
  return page;
}

async function padRun(page, script) {
  let keyboardUp = false;
  for (const step of padSteps(script)) {
    if (step.tap !== undefined) {
      const selector = `#pad [data-key="${step.tap}"]`;
      assert.ok(await page.$(selector), `the pad has no key ${step.tap}`);
      await page.tap(selector);
    } else {
      if (!keyboardUp) {
        await page.tap('#pad-keyboard');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'pad-input',
                     'the keyboard button focuses the field of the device\'s keyboard');
        keyboardUp = true;
      }
      // What a device's keyboard does: text into the focused field, no
      // key events of its own.
      await page.orbivexCdp.send('Input.insertText', {text: step.text});
    }
    await h.settle(page);
  }
}

describe('the page on a phone', () => {
  const env = h.useSiteAndBrowser();

  for (const [name, script] of cases) {
    test(`${name}: the pad's ${script} gives the native picture`, async () => {
      const native = h.runNative(script);
      const page = await openPhone(env, PHONE);
      try {
        await padRun(page, script);
        const ended = await page.evaluate(() => window.orbivexPage.status.ended === true);
        assert.equal(ended, native.report.exitCode !== null, 'program ended');
        const {rgb, matched} = await h.canvasMatching(page, native.rgb);
        assert.ok(matched, h.pictureMismatch(name, native, rgb));
        assert.deepEqual(page.orbivexProblems, [], 'errors on the page');
      } finally {
        await page.close();
      }
    });
  }

  test('the pad has every key the calculator uses, and none takes the focus', async () => {
    const page = await openPhone(env, PHONE);
    try {
      const names = await page.evaluate(() => [...document.querySelectorAll('#pad [data-key]')].map((b) => b.dataset.key));
      const wanted = ['F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9', 'F10', 'F11', 'F12', 'Esc', 'Enter', 'Up',
                      'Down', 'Left', 'Right', 'Home', 'End', 'Ins', 'Del', 'BS', 'A-x', 'RShift', 'PgUp', 'PgDn'];
      assert.deepEqual([...names].sort(), [...wanted].sort());
      await page.tap('#pad [data-key="F9"]');
      await h.settle(page);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas', 'focus after a pad key');
    } finally {
      await page.close();
    }
  });

  test('each pad key is named by its label, a key drawn as a symbol by the key it stands for', async () => {
    const page = await openPhone(env, PHONE);
    try {
      const keys = await page.evaluate(() => [...document.querySelectorAll('#pad button')].map((b) => b.id || b.dataset.key));
      const symbols = {Up: 'Up', Down: 'Down', Left: 'Left', Right: 'Right', BS: 'Backspace'};
      for (const key of keys) {
        const selector = key === 'pad-keyboard' ? '#pad-keyboard' : `#pad [data-key="${key}"]`;
        const label = await page.$eval(selector, (b) => b.textContent);
        const root = await page.$(selector);
        const {name} = await page.accessibility.snapshot({root, interestingOnly: false});
        if (symbols[key]) {
          assert.equal(name, symbols[key], `${key}: ${label}`);
        } else {
          // The label's words are in the name (a symbol beside them aside),
          // so that what is said and what a voice command names is what is shown.
          const words = label.replace(/[^\x20-\x7e]/g, '').trim();
          assert.ok(name.includes(words), `${key}: "${name}" does not name "${words}"`);
        }
      }
    } finally {
      await page.close();
    }
  });

  test('a held pad key does not repeat', async () => {
    const page = await openPhone(env, PHONE);
    try {
      await page.evaluate(() => {
        window.__down = 0;
        document.getElementById('canvas').addEventListener('keydown', () => ++window.__down);
      });
      const box = await (await page.$('#pad [data-key="Left"]')).boundingBox();
      const x = box.x + box.width / 2;
      const y = box.y + box.height / 2;
      await page.touchscreen.touchStart(x, y);
      await new Promise((r) => setTimeout(r, 800));
      await page.touchscreen.touchEnd();
      await h.settle(page);
      assert.equal(await page.evaluate(() => window.__down), 1, 'key downs for one held tap');
    } finally {
      await page.close();
    }
  });

  // The picture at 1.5 device pixels a pixel in portrait, under it the pad
  // and above it the line suggesting to turn the device: sideways the pad
  // goes beside a picture at 2.
  for (const [what, viewport, portrait, scale] of [['portrait', PHONE, true, 1.5], ['landscape', PHONE_LANDSCAPE, false, 2]]) {
    test(`${what}: the picture at ${scale} device px a pixel, ${portrait ? 'with' : 'without'} the turn line`, async () => {
      const page = await openPhone(env, viewport);
      try {
        const shown = await page.evaluate(() => {
          const ratio = devicePixelRatio;
          const c = document.getElementById('canvas').getBoundingClientRect();
          const pad = document.getElementById('pad').getBoundingClientRect();
          return {ratio, canvas: [c.left, c.top, c.width, c.height].map((v) => v * ratio),
                  pad: [pad.left, pad.top, pad.right, pad.bottom], turn: !document.getElementById('turn').hidden,
                  width: document.documentElement.clientWidth, height: innerHeight,
                  rendering: getComputedStyle(document.getElementById('canvas')).imageRendering,
                  keys: [...document.querySelectorAll('#pad button, #keys button, #keys input')].filter((b) => !b.hidden)
                      .map((b) => b.getBoundingClientRect().height)};
        });
        for (const v of shown.canvas) {
          assert.ok(Math.abs(v - Math.round(v)) < 1e-3, `canvas edge off the device pixels: ${shown.canvas}`);
        }
        assert.equal(shown.rendering, 'pixelated');
        assert.equal(shown.turn, portrait, 'the line suggesting to turn the device');
        const [x, y, w, hgt] = shown.canvas.map(Math.round);
        assert.deepEqual([w, hgt], [640 * scale, 480 * scale], 'the picture in device pixels');
        assert.ok(x >= 0 && x + w <= shown.width * shown.ratio, 'the picture stays in the width');
        assert.ok(Math.min(...shown.keys) >= 44, `controls ${Math.min(...shown.keys)} CSS px tall`);
        if (portrait) {
          assert.ok(shown.pad[1] >= (y + hgt) / shown.ratio, 'the pad is under the picture');
          assert.ok(shown.pad[3] <= shown.height, 'the pad is in view');
        } else {
          assert.ok(y + hgt <= shown.height * shown.ratio, 'the picture stays in the height');
          assert.ok(shown.pad[0] >= (x + w) / shown.ratio, 'the pad is beside the picture');
          assert.ok(shown.pad[2] <= shown.width, 'the pad stays in the width');
        }
      } finally {
        await page.close();
      }
    });
  }

  test('at 320 CSS px every label fits its key', async () => {
    const page = await openPhone(env, {width: 320, height: 568, deviceScaleFactor: 2, isMobile: true, hasTouch: true});
    try {
      const over = await page.evaluate(() => [...document.querySelectorAll('#pad button')]
          .filter((b) => b.scrollWidth > b.clientWidth || b.scrollHeight > b.clientHeight).map((b) => b.textContent));
      assert.deepEqual(over, [], 'labels running over their keys');
    } finally {
      await page.close();
    }
  });

  test('focus goes back to the picture after every pad key and the keyboard button, and a typed key works', async () => {
    const page = await openPhone(env, PHONE);
    try {
      const focused = () => page.evaluate(() => document.activeElement && document.activeElement.id);
      await page.tap('#pad-keyboard');
      assert.equal(await focused(), 'pad-input', 'the keyboard button brings up the device\'s keyboard');
      await page.tap('#pad-keyboard');
      assert.equal(await focused(), 'canvas', 'the keyboard button again puts it away');
      await page.tap('#pad [data-key="F9"]');
      assert.equal(await focused(), 'canvas', 'after a pad key');
      // A hardware key reaches the program at once.
      await h.typeScript(page, '<F9>');
      const native = h.runNative('<F9><F9>');
      const {rgb, matched} = await h.canvasMatching(page, native.rgb);
      assert.ok(matched, h.pictureMismatch('PadThenKeyboard', native, rgb));
    } finally {
      await page.close();
    }
  });

  test('predictive text: each character goes on as it is composed, a taken-back one as a Backspace', async () => {
    const page = await openPhone(env, PHONE);
    try {
      await page.tap('#pad [data-key="F5"]');
      await h.settle(page);
      await page.tap('#pad [data-key="Home"]');
      await h.settle(page);
      await page.tap('#pad-keyboard');
      // What a keyboard with predictive text does: the word grows as a
      // composition, one character taken back, then the word is taken.
      for (const text of ['1', '12', '125', '12', '123']) {
        await page.orbivexCdp.send('Input.imeSetComposition', {text, selectionStart: text.length, selectionEnd: text.length});
        await h.settle(page);
      }
      const midway = await page.evaluate(() => window.orbivexPage.status.events);
      assert.ok(midway > 0);
      await page.orbivexCdp.send('Input.insertText', {text: '123'});
      await h.settle(page);
      await page.tap('#pad [data-key="Enter"]');
      await h.settle(page);
      const native = h.runNative('<F5><Home>125<BS>3<Enter>');
      const {rgb, matched} = await h.canvasMatching(page, native.rgb);
      assert.ok(matched, h.pictureMismatch('Composed', native, rgb));
    } finally {
      await page.close();
    }
  });

  test('sideways with the device\'s keyboard up, the whole picture stays in the part the keyboard leaves', async () => {
    const page = await openPhone(env, {width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
    try {
      await page.tap('#pad-keyboard');
      // A device's keyboard over the lower part of the screen: the visual
      // viewport shrinks to the part above it (the layout viewport does not).
      await page.evaluate(() => {
        Object.defineProperty(window.visualViewport, 'height', {get: () => 170, configurable: true});
        window.visualViewport.dispatchEvent(new Event('resize'));
      });
      await page.orbivexCdp.send('Input.insertText', {text: 'F'});
      await h.settle(page);
      const shown = await page.evaluate(() => {
        const c = document.getElementById('canvas').getBoundingClientRect();
        return {top: c.top, bottom: c.bottom, focused: document.activeElement.id, scale: window.orbivexPage.layout.last().scale};
      });
      assert.equal(shown.focused, 'pad-input', 'the device\'s keyboard stays up');
      assert.equal(shown.scale, 1);
      assert.ok(shown.top >= 0 && shown.bottom <= 170, `the picture from ${shown.top} to ${shown.bottom} CSS px`);
      const native = h.runNative('F');
      const {rgb, matched} = await h.canvasMatching(page, native.rgb);
      assert.ok(matched, h.pictureMismatch('KeyboardUp', native, rgb));
    } finally {
      await page.close();
    }
  });

  test('on the exit screen the pad\'s Enter starts again', async () => {
    const page = await openPhone(env, PHONE);
    try {
      await page.tap('#pad [data-key="A-x"]');
      await page.waitForFunction(() => window.orbivexPage.status.ended === true);
      const top = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().top);
      assert.equal(await page.evaluate(() => scrollY), 0, 'focusing Start again scrolled the page');
      assert.ok(top >= 0, 'the picture stays in view');
      await Promise.all([page.waitForNavigation(), page.tap('#pad [data-key="Enter"]')]);
      await page.waitForFunction(() => window.Module && window.orbivexPage.status && window.orbivexPage.status.frames >= 1);
      assert.equal(await page.evaluate(() => window.orbivexPage.status.ended === true), false);
    } finally {
      await page.close();
    }
  });

  test('a touch before any key brings the pad on a fine pointer; after a key it does not', async () => {
    for (const [keyFirst, padExpected] of [[false, true], [true, false]]) {
      const page = await h.openCalculator(env.browser, env.site);
      try {
        assert.equal(await page.evaluate(() => Boolean(document.getElementById('pad'))), false, 'pad at the start');
        if (keyFirst) {
          await h.typeScript(page, '<F9>');
        }
        await page.evaluate(() => window.dispatchEvent(new Event('touchstart')));
        const padShown = await page.evaluate(() => Boolean(document.getElementById('pad')));
        assert.equal(padShown, padExpected, keyFirst ? 'pad after a key, then a touch' : 'pad after a touch');
      } finally {
        await page.close();
      }
    }
  });
});
