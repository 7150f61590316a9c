// SPDX-License-Identifier: GPL-2.0-or-later
// The station kept in the browser's local storage: restored at the next
// visit, written in the station file format, and forgotten by "Start from
// defaults".
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {describe, test} = require('node:test');
const h = require('./harness');

const KEY = 'orbivex-station';

describe('the kept station', () => {
  const env = h.useSiteAndBrowser();

  async function firstFrame(page) {
    await page.waitForFunction(
        () => window.Module && window.orbivexPage.status && window.orbivexPage.status.frames >= 1 &&
            window.orbivexPage.status.seen !== undefined,
        {timeout: 15000});
  }

  // The native program's start-up picture from the same station file.
  function nativeFrom(stationText) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'orbivex-kept-'));
    const file = path.join(dir, 'station.json');
    fs.writeFileSync(file, stationText);
    const result = h.runNative('', ['--station', file]);
    assert.equal(fs.readFileSync(file, 'utf8'), stationText, 'the native run leaves the file alone');
    return result;
  }

  // A page that keeps what is stored across its reloads, started from the
  // built-in station.
  async function freshPage() {
    const page = await h.openCalculator(env.browser, env.site, '', {keepStation: true});
    await page.evaluate((key) => window.localStorage.removeItem(key), KEY);
    await page.reload();
    await firstFrame(page);
    return page;
  }

  test('typed inputs are kept and come back at the next visit', async () => {
    const page = await freshPage();
    try {
      await h.typeScript(page, 'F432   <Enter>R3     <Enter>W100   <Enter><F3>');
      const kept = await page.evaluate((key) => window.localStorage.getItem(key), KEY);
      assert.ok(kept, 'something is kept');
      const station = JSON.parse(kept);
      assert.equal(station.format, 'orbivex-station-1');
      assert.equal(station.frequency, 432);
      assert.equal(station.powerWatts, 100);
      assert.equal(station.antennaType, 'yagi');

      // A new visit starts from it: the same picture as the native program
      // started with that station file.
      await page.reload();
      await firstFrame(page);
      const expected = nativeFrom(kept);
      const shown = await h.canvasMatching(page, expected.rgb);
      assert.ok(shown.matched, h.pictureMismatch('kept-station', expected, shown.rgb));
    } finally {
      await page.close();
    }
  });

  test('"Start from defaults" forgets the station', async () => {
    const page = await h.openCalculator(env.browser, env.site);
    try {
      await h.typeScript(page, 'F432   <Enter>');
      assert.match(await page.evaluate((key) => window.localStorage.getItem(key), KEY), /"frequency": 432/);
      const control = await page.$('#defaults');
      assert.ok(control, 'the control is on the page');
      assert.ok(await control.isVisible(), 'and visible');
      await Promise.all([page.waitForNavigation(), control.click()]);
      await firstFrame(page);
      const expected = h.runNative('');
      const shown = await h.canvasMatching(page, expected.rgb);
      assert.ok(shown.matched, h.pictureMismatch('defaults', expected, shown.rgb));
      assert.match(await page.evaluate((key) => window.localStorage.getItem(key), KEY), /"frequency": 1296/);
    } finally {
      await page.close();
    }
  });

  test('on the exit screen Enter starts again from the kept station and D from the defaults', async () => {
    const page = await freshPage();
    try {
      await h.typeScript(page, 'F432   <Enter>');
      const kept = await page.evaluate((key) => window.localStorage.getItem(key), KEY);
      assert.match(kept, /"frequency": 432/);
      const named = await page.evaluate(() => document.getElementById('ended-keys').textContent);
      assert.match(named, /D starts from defaults/, 'the exit screen names the key');
      // Enter: the same station again.
      await h.typeScript(page, '<A-x>');
      await Promise.all([page.waitForNavigation(), page.keyboard.press('Enter')]);
      await firstFrame(page);
      const again = nativeFrom(kept);
      let shown = await h.canvasMatching(page, again.rgb);
      assert.ok(shown.matched, h.pictureMismatch('exit-enter-kept', again, shown.rgb));
      // D: the built-in station, and the kept one forgotten.
      await h.typeScript(page, '<A-x>');
      await Promise.all([page.waitForNavigation(), page.keyboard.press('KeyD')]);
      await firstFrame(page);
      const defaults = h.runNative('');
      shown = await h.canvasMatching(page, defaults.rgb);
      assert.ok(shown.matched, h.pictureMismatch('exit-d-defaults', defaults, shown.rgb));
      assert.match(await page.evaluate((key) => window.localStorage.getItem(key), KEY), /"frequency": 1296/);
    } finally {
      await page.close();
    }
  });

  test('a damaged station is left out and the page starts from the defaults', async () => {
    for (const stored of ['{"format": "orbivex-station-1", "frequency": 60000}', 'not json']) {
      const page = await freshPage();
      try {
        await page.evaluate((key, text) => window.localStorage.setItem(key, text), KEY, stored);
        const lines = [];
        page.on('console', (m) => lines.push(m.text()));
        await page.reload();
        await firstFrame(page);
        const expected = h.runNative('');
        const shown = await h.canvasMatching(page, expected.rgb);
        assert.ok(shown.matched, h.pictureMismatch('damaged-station', expected, shown.rgb));
        assert.ok(lines.some((l) => l.includes('the stored station is not used')), lines.join('\n'));
        assert.equal(await page.evaluate(() => window.localStorage.getItem('orbivex-station-rejected')), stored,
                     'the refused station is set aside, not lost');
      } finally {
        await page.close();
      }
    }
  });
});
