// SPDX-License-Identifier: GPL-2.0-or-later
// The room asyncify has for the call stack a wait saves. The program blocks
// inside platform calls (a key wait in the main loop, the help viewer's
// paging, the tone's 0.4 s), and every such wait unwinds the whole stack
// into a buffer of ASYNCIFY_STACK_SIZE bytes (cmake/web.cmake). Each script
// here ends in one of the deepest waits; the most any of them saved must
// fit the buffer four times over.
'use strict';

const assert = require('node:assert/strict');
const {describe, test} = require('node:test');
const h = require('./harness');

// Three quarters of the buffer stay free: room for a deeper path nobody
// thought of, and for the stack to grow with the program.
const MARGIN = 4;

describe('the asyncify stack', () => {
  const env = h.useSiteAndBrowser();
  const peaks = {};

  const paths = [
    {name: 'main loop, key wait', script: '', tones: 0},
    {name: 'main loop, rejected entry tone', script: 'G<Home>99    <Enter>', tones: 1},
    {name: 'help viewer, paging', script: '<F1><PgDn><PgDn>', tones: 0},
    {name: 'Doppler screen, rejected entry tone', script: '<F5><Home>95    <Enter>', tones: 1},
    // The export fails when the browser refuses the download: the viewer's
    // tone inside the export, the deepest wait there is.
    {name: 'help viewer, tone of a refused export', script: '<F1>W', tones: 1, refuseDownloads: true},
  ];

  for (const p of paths) {
    test(p.name, async () => {
      const page = await h.openCalculator(env.browser, env.site);
      try {
        if (p.refuseDownloads) {
          await page.evaluate(() => {
            URL.createObjectURL = () => {
              throw new Error('downloads refused by the test');
            };
          });
        }
        await h.typeScript(page, p.script);
        // A tone's wait is over once the program has stopped its
        // oscillator; the key wait after it follows without yielding.
        await page.waitForFunction((n) => window.__tones.length >= n && (n === 0 || window.__tones[n - 1].stop !== null),
                                   {timeout: 5000}, p.tones);
        await h.settle(page);
        const status = await page.evaluate(() => window.orbivexPage.status);
        assert.equal(await page.evaluate(() => window.__tones.length), p.tones, 'tones');
        assert.ok(status.asyncifyStackSize > 0, `stack size reported: ${status.asyncifyStackSize}`);
        assert.ok(status.asyncifyPeak > 0, `a wait saved a stack: ${status.asyncifyPeak}`);
        peaks[p.name] = status.asyncifyPeak;
        assert.ok(status.asyncifyPeak * MARGIN <= status.asyncifyStackSize,
                  `${status.asyncifyPeak} bytes saved, ${status.asyncifyStackSize} of room: less than ${MARGIN}x`);
        assert.deepEqual(page.orbivexProblems, [], 'page errors');
      } finally {
        await page.close();
      }
    });
  }

  test('every path was measured', () => {
    const deepest = Object.entries(peaks).sort((a, b) => b[1] - a[1]);
    console.log('asyncify stack saved, bytes: ' + deepest.map(([name, bytes]) => `${name} ${bytes}`).join('; '));
    assert.equal(deepest.length, paths.length, 'every path measured');
  });
});
