// SPDX-License-Identifier: GPL-2.0-or-later
// The picture is crisp at every pixel ratio: a screenshot of the page in
// device pixels holds, where the canvas is, the native picture enlarged by
// the whole factor the page chose, every picture pixel an exact square of
// device pixels, without a seam or a blurred edge.
'use strict';

const assert = require('node:assert/strict');
const {describe, test} = require('node:test');
const h = require('./harness');

// ratio, window (CSS pixels), the whole factor expected: the largest that
// fits with the text under the picture and leaves a cell readable.
const cases = [
  [1, 700, 620, 1],
  [1.25, 1366, 1024, 2],
  [1.5, 1000, 800, 2],
  [1.5, 1920 / 1.5, 1080 / 1.5, 2],
  [2, 1400, 1100, 4],
  [2.625, 800, 700, 3],
  [3, 700, 620, 3],
];

// The screenshot's pixels inside `rect` (device pixels) against the
// native picture enlarged `factor` times: the number that differ.
function differingPixels(shot, rect, native, factor) {
  let differ = 0;
  for (let y = 0; y < rect.height; ++y) {
    const source = Math.floor(y / factor) * h.WIDTH;
    const row = ((rect.y + y) * shot.width + rect.x) * 3;
    for (let x = 0; x < rect.width; ++x) {
      const s = (source + Math.floor(x / factor)) * 3;
      const d = row + x * 3;
      if (shot.rgb[d] !== native[s] || shot.rgb[d + 1] !== native[s + 1] || shot.rgb[d + 2] !== native[s + 2]) ++differ;
    }
  }
  return differ;
}

describe('crisp at every pixel ratio', () => {
  const env = h.useSiteAndBrowser();
  const native = h.runNative('F<Home>144   <Enter><F3>');

  for (const [ratio, width, height, factor] of cases) {
    test(`${width}x${height} CSS px at ${ratio}: ${factor}x, exact`, async () => {
      const page = await h.openCalculator(env.browser, env.site, '',
                                          {viewport: {width: Math.round(width), height: Math.round(height), deviceScaleFactor: ratio}});
      try {
        await h.typeScript(page, 'F<Home>144   <Enter><F3>');
        const box = await page.evaluate(() => {
          const r = document.getElementById('canvas').getBoundingClientRect();
          return [r.left, r.top, r.width, r.height].map((v) => v * devicePixelRatio);
        });
        for (const v of box) assert.ok(Math.abs(v - Math.round(v)) < 1e-3, `canvas off the device pixels: ${box}`);
        const [x, y, w, hgt] = box.map(Math.round);
        assert.deepEqual([w, hgt], [640 * factor, 480 * factor], 'canvas size in device pixels');
        // The cursor blinks; the native picture has it off.
        let differ = -1;
        const until = Date.now() + 3000;
        do {
          const shot = h.decodePng(Buffer.from(await page.screenshot({type: 'png'})));
          assert.equal(shot.width, Math.round(Math.round(width) * ratio), 'the screenshot is in device pixels');
          differ = differingPixels(shot, {x, y, width: w, height: hgt}, native.rgb, factor);
        } while (differ !== 0 && Date.now() < until);
        assert.equal(differ, 0, `${differ} of ${w * hgt} device pixels differ from the ${factor}x native picture`);
      } finally {
        await page.close();
      }
    });
  }
});
