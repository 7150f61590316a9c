// SPDX-License-Identifier: GPL-2.0-or-later
// The EME schedule in the page: F6 with the Place and DX boxes filled shows
// the schedule screen of the page's own ephemeris over two weeks, and for
// the pair of the native golden it is the native picture pixel for pixel
// (the two lunar theories part by tenths of a km and ten-thousandths of a
// degree, below every digit shown there); Esc gives the main screen back
// exactly; places that cannot be read show one line and leave the picture
// as it was.
'use strict';

const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const {describe, test} = require('node:test');
const h = require('./harness');

// The pair of the native golden picture, and when.
const HOME = 'JO01ab';
const DX = 'FN42aa';
const AT = '2026-12-22T18:00Z';

async function fillBoxes(page, place, dx, time) {
  await page.evaluate((p, d, t) => {
    document.getElementById('moon-place').value = p;
    document.getElementById('moon-dx').value = d;
    document.getElementById('moon-time').value = t;
    // As typing a DX place does, which brings the ephemeris in.
    document.getElementById('moon-dx').dispatchEvent(new Event('input'));
    Module.canvas.focus();
  }, place, dx, time);
  if (dx) await page.waitForFunction(() => typeof Astronomy !== 'undefined' && typeof OrbivexElpMoon !== 'undefined');
}

describe('the EME schedule in the page', () => {
  const env = h.useSiteAndBrowser();

  test('F6 shows the native schedule screen of the two places, Esc gives the main screen back', async () => {
    const page = await h.openCalculator(env.browser, env.site);
    try {
      const start = await h.canvasRgb(page);
      await fillBoxes(page, HOME, DX, AT);
      // The native screen of the same pair, span and step, from the same
      // main-screen inputs (the Moon's inputs --moon fills take no part).
      const native = h.runNative('<F6>', ['--moon', HOME, '--dx', DX, '--at', AT, '--span', '336']);
      const pressed = Date.now();
      await h.typeScript(page, '<F6>');
      console.log(`# F6 to the schedule screen drawn (two weeks at ten minutes): ${Date.now() - pressed} ms`);
      const shown = await h.canvasRgb(page);
      const cells = h.differingCells(native.rgb, shown);
      assert.equal(cells.length, 0, h.pictureMismatch('schedule', native, shown));
      await h.typeScript(page, '<Esc>');
      assert.ok((await h.canvasMatching(page, start)).matched, 'Esc gives the main screen back');
      assert.deepEqual(page.orbivexProblems, []);
    } finally {
      await page.close();
    }
  });

  test('a place that cannot be read shows one line and the picture stays', async () => {
    const page = await h.openCalculator(env.browser, env.site);
    try {
      const start = await h.canvasRgb(page);
      for (const [place, dx, time, what] of [[HOME, 'ZZ99', AT, 'DX'], ['', DX, AT, 'Place'], [HOME, DX, 'soon', 'UTC']]) {
        await fillBoxes(page, place, dx, time);
        await h.typeScript(page, '<F6>');
        const shown = await page.evaluate(() => document.getElementById('moon-notes').innerText.trim());
        assert.match(shown, new RegExp(`^Schedule not shown: ${what}: \\S`), `${place} ${dx} ${time}: ${shown}`);
        assert.ok((await h.canvasMatching(page, start)).matched, `${place} ${dx} ${time}: the picture stays`);
      }
    } finally {
      await page.close();
    }
  });

  test('F6 before the ephemeris has loaded says so, and the next F6 shows the schedule', async () => {
    const page = await h.openCalculator(env.browser, env.site);
    try {
      const start = await h.canvasRgb(page);
      // The boxes filled as a script would, with no typing to load the ephemeris.
      await page.evaluate((p, d, t) => {
        document.getElementById('moon-place').value = p;
        document.getElementById('moon-dx').value = d;
        document.getElementById('moon-time').value = t;
        Module.canvas.focus();
      }, HOME, DX, AT);
      assert.equal(await page.evaluate(() => typeof Astronomy), 'undefined', 'the ephemeris is not there yet');
      await h.typeScript(page, '<F6>');
      const shown = await page.evaluate(() => document.getElementById('moon-notes').innerText.trim());
      assert.match(shown, /still loading; press F6 again/);
      assert.ok((await h.canvasMatching(page, start)).matched, 'the picture stays');
      await page.waitForFunction(() => typeof Astronomy !== 'undefined' && typeof OrbivexElpMoon !== 'undefined');
      await h.typeScript(page, '<F6>');
      assert.equal((await h.canvasMatching(page, start)).matched, false, 'the schedule is shown');
    } finally {
      await page.close();
    }
  });

  test('each key on the schedule screen says in the live region what the native program says for it', async () => {
    // The native program's sentences for a key script on the same pair.
    const nativeSaid = (script) =>
      execFileSync(h.nativeProgram, ['--headless', '--announce', '--page-help', '--moon', HOME, '--dx', DX, '--at', AT,
                                     '--span', '336', '--keys', script],
                   {encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe']})
          .split('\n')
          .filter((line) => line !== '');
    const message = (lines) => lines.map((s) => (/[.!?:]$/.test(s) ? s : s + '.')).join(' ');
    const page = await h.openCalculator(env.browser, env.site);
    try {
      await fillBoxes(page, HOME, DX, AT);
      let script = '';
      let before = nativeSaid('').length;
      for (const step of ['<F6>', '<Down>', '<PgDn>', '<Up>', '<PgUp>', '<PgUp>', 'd', '<Down>', 'd', '<F7>', '<F8>']) {
        script += step;
        await h.typeScript(page, step);
        const native = nativeSaid(script);
        const expected = native.slice(before);
        before = native.length;
        assert.ok(expected.length >= 1, `the native program says something after ${script}`);
        const said = await page.evaluate(() => document.getElementById('spoken-sentence').textContent);
        assert.equal(said, message(expected), `after ${script}`);
      }
    } finally {
      await page.close();
    }
  });
});
