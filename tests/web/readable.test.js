// SPDX-License-Identifier: GPL-2.0-or-later
// Every glyph right on every screen: from a 320 x 480 phone to a 4K
// monitor, held either way, zoomed and maximised, the page is screenshot in
// device pixels and every picture pixel read back at its centre; all 80 x
// 30 cells must equal the native picture's. A picture drawn below one
// device pixel a pixel drops pixels, and a 0 reads as an H; at 1.5 every
// pixel still has a device pixel of its own. Where the window cannot hold
// the picture the page scrolls and the screenshot takes the whole page.
// The table the test prints (scale, border, pad) is the device table of
// docs/page.md.
'use strict';

const assert = require('node:assert/strict');
const {describe, test} = require('node:test');
const h = require('./harness');

const phone = (width, height, ratio) => ({width, height, deviceScaleFactor: ratio, isMobile: true, hasTouch: true});
const screen = (width, height, ratio) => ({width, height, deviceScaleFactor: ratio});

// name, viewport, and the scale the page must choose (device pixels a
// picture pixel): the largest of 1, 1.5, 2, 3 ... that fits.
const devices = [
  ['phone 320x480 @1', phone(320, 480, 1), 1],
  ['phone 320x480 @2', phone(320, 480, 2), 1],
  ['phone 320x568 @2', phone(320, 568, 2), 1],
  ['phone 568x320 @2', phone(568, 320, 2), 1],
  ['phone 360x640 @2', phone(360, 640, 2), 1],
  ['phone 640x360 @2', phone(640, 360, 2), 1.5],
  ['phone 375x667 @2', phone(375, 667, 2), 1],
  ['phone 667x375 @2', phone(667, 375, 2), 1.5],
  ['phone 390x844 @3', phone(390, 844, 3), 1.5],
  ['phone 844x390 @3', phone(844, 390, 3), 2],
  ['phone 412x915 @2.625', phone(412, 915, 2.625), 1.5],
  ['phone 915x412 @2.625', phone(915, 412, 2.625), 2],
  ['tablet 768x1024 @2', phone(768, 1024, 2), 2],
  ['netbook 1024x600 @1', screen(1024, 600, 1), 1],
  ['laptop 1366x768 @1', screen(1366, 768, 1), 1.5],
  ['1080p maximised 1920x970 @1', screen(1920, 970, 1), 2],
  ['1080p full screen at 110 % (1745x982 @1.1)', screen(1745, 982, 1.1), 2],
  ['1080p full screen at 125 % (1536x864 @1.25)', screen(1536, 864, 1.25), 2],
  ['2880x1800 laptop at 200 % (1440x900 @2)', screen(1440, 900, 2), 3],
  ['2880x1800 laptop at 220 % (1309x818 @2.2)', screen(1309, 818, 2.2), 3],
  ['4K 3840x2160 @1', screen(3840, 2160, 1), 4],
];

// What Chromium emulates exactly; Firefox's emulated pixel ratios are
// checked on the desktop sizes, where it runs the same layout.
const script = 'F<Home>0     <Enter>';

for (const kind of h.browserKinds()) {
  describe(`every cell read right on every screen, in ${kind}`, () => {
    const env = h.useSiteAndBrowser(kind);
    const native = h.runNative(script);

    for (const [name, viewport, scale] of devices) {
      const skip = kind === 'firefox' && viewport.isMobile ? 'Firefox emulates no touch screen' : false;
      test(`${name}: ${scale} device px a pixel, every cell read right`, {skip}, async () => {
        const page = await h.openCalculator(env.browser, env.site, '', {viewport});
        try {
          await h.typeScript(page, script);
          const shown = await page.evaluate(() => {
            const r = document.getElementById('canvas').getBoundingClientRect();
            const l = window.orbivexPage.layout.last();
            return {box: [r.left + scrollX, r.top + scrollY, r.width, r.height].map((v) => v * devicePixelRatio),
                    scale: l.scale, beside: l.beside, border: [l.borderX, l.borderY],
                    pad: Boolean(document.getElementById('pad'))};
          });
          const [x, y, w, hgt] = shown.box.map((v) => Math.round(v));
          // Firefox lays out in sixtieths of a CSS pixel: at a ratio such as
          // 1.1 its box is off the device pixels by a hundredth, its
          // picture not (which the reading back shows).
          const slack = kind === 'firefox' ? 0.02 : 1e-3;
          for (const v of shown.box) assert.ok(Math.abs(v - Math.round(v)) < slack, `canvas off the device pixels: ${shown.box}`);
          assert.equal(shown.scale, scale, `${name}: scale`);
          assert.deepEqual([w, hgt], [640 * scale, 480 * scale], 'canvas size in device pixels');
          console.log(`# ${kind} | ${name} | ${scale} | ${w}x${hgt} | border ${shown.border.join('x')} | ` +
                      `${shown.pad ? (shown.beside ? 'pad beside' : 'pad below') : 'no pad'}`);
          // The cursor blinks; the native picture has it off. (A screenshot
          // of a 4K page can take a second: room for several.)
          let differ = null;
          const until = Date.now() + 10000;
          do {
            const shot = h.decodePng(Buffer.from(await page.screenshot({type: 'png', fullPage: true})));
            differ = new Set();
            for (let py = 0; py < 480; ++py) {
              const sy = y + Math.floor(scale * (py + 0.5));
              for (let px = 0; px < 640; ++px) {
                const sx = x + Math.floor(scale * (px + 0.5));
                const d = (sy * shot.width + sx) * 3;
                const s = (py * 640 + px) * 3;
                if (sx >= shot.width || sy >= shot.height || shot.rgb[d] !== native.rgb[s] ||
                    shot.rgb[d + 1] !== native.rgb[s + 1] || shot.rgb[d + 2] !== native.rgb[s + 2]) {
                  differ.add(`${Math.floor(px / 8)},${Math.floor(py / 16)}`);
                }
              }
            }
          } while (differ.size !== 0 && Date.now() < until);
          const rows = [...new Set([...differ].map((c) => Number(c.split(',')[1])))].sort((a, b) => a - b);
          assert.equal(differ.size, 0, `${differ.size} cells read wrong; native rows:\n` +
                                            rows.map((r) => `  ${r}: ${native.text[r]}`).join('\n'));
        } finally {
          await page.close();
        }
      });
    }
  });
}
