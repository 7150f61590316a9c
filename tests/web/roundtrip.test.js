// SPDX-License-Identifier: GPL-2.0-or-later
// The page's kept station comes back exactly: 200 random key scripts
// (entries into every field in and out of their limits, malformed ones,
// antenna types, frequency changes, the Doppler screen, the help) are
// typed into the page; the station it keeps must load at the next visit to
// the same station (kept again byte for byte) and the same picture, must
// write every number as the native program writes it (the shortest text
// that reads back, std::to_chars's form), and the native program started
// from it must show that picture too.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {describe, test} = require('node:test');
const h = require('./harness');

const KEY = 'orbivex-station';
const SCRIPTS = Number(process.env.ORBIVEX_ROUNDTRIP_SCRIPTS || 200);

// A small seeded generator, so that a failure names a script that comes
// back on the next run.
function generator(seed) {
  let a = seed >>> 0;
  return (n) => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return (((t ^ (t >>> 14)) >>> 0) % n);
  };
}

// A number as typed into six cells.
function typedNumber(v) {
  for (let digits = 6; digits >= 1; --digits) {
    let s = v.toPrecision(digits);
    if (s.includes('e')) {
      const [m, e] = s.split('e');
      s = `${m.includes('.') ? m.replace(/0+$/, '').replace(/\.$/, '') : m}E${Number(e)}`;
    } else if (s.includes('.')) {
      s = s.replace(/0+$/, '').replace(/\.$/, '');
    }
    if (s.length <= 6) return s;
  }
  return '0';
}

// The same kinds of step as the native round-trip test's scripts, but the
// colours: they are the address's, not the station's.
function randomScript(pick) {
  const uniform = (lo, hi) => lo + (hi - lo) * pick(1000001) / 1e6;
  const letters = [
    ['G', 0, 25], ['C', -273, 2000], ['H', 0, 25], ['h', 0, 99999, true], ['J', 0, 50], ['K', 0, 25],
    ['L', 0, 25], ['l', 0.01, 99999, true], ['N', 0, 50], ['X', 0, 25], ['Y', 0, 25], ['y', 0.01, 99999, true],
    ['Z', 0, 50], ['A', 1, 2000, true], ['R', 0.05, 1000, true], ['r', 0, 101], ['T', 0.05, 1000, true],
    ['t', 0, 101], ['B', 0.5, 1000, true], ['F', 1, 50000, true], ['P', 0, 110], ['W', 0.5, 1000, true],
    ['D', 0.001, 1e10, true], ['M', 358320, 407160],
  ];
  const bands = [1.8, 28, 50, 144, 432, 1296, 2320, 5760, 10368, 24048, 47088];
  const value = (lo, hi, decades) => {
    let v = decades ? Math.exp(uniform(Math.log(Math.max(lo, 1e-3)), Math.log(hi))) : uniform(lo, hi);
    if (pick(10) === 0) v = pick(2) === 0 ? -v - 1 : hi * 3 + 1;
    if (pick(50) === 0) return '-0';
    return typedNumber(v);
  };
  const ending = () => ['<Up>', '<Down>', '', '<Enter>', '<Enter>'][pick(5)];
  const cleared = (s) => (pick(4) !== 0 ? s.padEnd(6, ' ') : s);
  const malformed = ['1..2', '1-2', 'E5', '--', '1E', '.', '1 2'];
  let keys = '';
  const steps = 1 + pick(6);
  for (let step = 0; step < steps; ++step) {
    const what = pick(18);
    const l = letters[pick(letters.length)];
    if (what < 9) {
      keys += l[0] + cleared(value(l[1], l[2], l[3])) + ending();
    } else if (what < 11) {
      keys += 'F' + cleared(pick(3) === 0 ? value(1, 50000, true) : typedNumber(bands[pick(bands.length)])) + '<Enter>';
    } else if (what < 13) {
      keys += `<F${2 + pick(3)}>`;
    } else if (what === 13) {
      keys += l[0] + cleared(malformed[pick(malformed.length)]) + '<Enter>';
    } else if (what === 14) {
      const lo = [0, -45, -90, 0];
      const hi = [90, 45, 90, 27.32];
      keys += '<F5>';
      for (let k = 0; k < 4; ++k) {
        if (pick(2) === 0) keys += cleared(value(lo[k], hi[k], false)) + '<Enter>';
        keys += '<Down>';
      }
      keys += '<Esc>';
    } else if (what === 15) {
      keys += pick(2) === 0 ? '<F1><PgDn><RShift>' : '<F1><RShift>';
    } else if (what === 16) {
      keys += pick(2) === 0 ? '<Up>' : '<Down>';
    } else {
      keys += `${l[0]}${pick(10)}<Enter>`;
    }
  }
  // On the main screen, nothing pending, the cursor on field 1.
  return keys + '<Esc>G<Up><Down>';
}

// std::to_chars's shortest form of a double, from JavaScript's own shortest
// digits: fixed or scientific, whichever is shorter (fixed on a tie), the
// exponent of two digits at least, a whole number with all its digits.
function toCharsText(x) {
  if (Object.is(x, -0)) return '-0';
  if (x === 0) return '0';
  const negative = x < 0;
  const [mantissa, exponentText] = Math.abs(x).toExponential().split('e');
  const digits = mantissa.replace('.', '');
  const exponent = Number(exponentText);
  let fixed;
  const point = exponent + 1;
  if (point >= digits.length) fixed = BigInt(Math.abs(x)).toString();
  else if (point > 0) fixed = digits.slice(0, point) + '.' + digits.slice(point);
  else fixed = '0.' + '0'.repeat(-point) + digits;
  const e = Math.abs(exponent);
  const scientific = (digits.length > 1 ? digits[0] + '.' + digits.slice(1) : digits) +
      (exponent < 0 ? 'e-' : 'e+') + (e < 10 ? '0' : '') + e;
  const text = scientific.length < fixed.length ? scientific : fixed;
  return negative ? '-' + text : text;
}

async function firstFrame(page) {
  await page.waitForFunction(
      () => window.Module && window.orbivexPage.status && window.orbivexPage.status.frames >= 1 &&
          window.orbivexPage.status.seen !== undefined,
      {timeout: 15000});
}

describe('the kept station round trip', () => {
  const env = h.useSiteAndBrowser();

  test(`${SCRIPTS} random key scripts: what is kept comes back exactly`, async () => {
    const page = await h.openCalculator(env.browser, env.site, '', {keepStation: true});
    const pick = generator(2222);
    let identical = 0;
    let natives = 0;
    try {
      for (let i = 0; i < SCRIPTS; ++i) {
        const script = randomScript(pick);
        await page.evaluate((key) => window.localStorage.removeItem(key), KEY);
        await page.reload();
        await firstFrame(page);
        await h.typeScript(page, script);
        const kept = await page.evaluate((key) => window.localStorage.getItem(key), KEY);
        assert.ok(kept, `something is kept after ${script}`);
        for (const [, text] of kept.matchAll(/": (-?[0-9][^,\n]*)/g)) {
          const want = text === '-0.0' ? '-0' : toCharsText(Number(text));
          assert.equal(text === '-0.0' ? '-0' : text, want, `${script}: a number as the native program writes it`);
        }
        const before = await h.canvasRgb(page);
        await page.reload();
        await firstFrame(page);
        const again = await page.evaluate((key) => window.localStorage.getItem(key), KEY);
        assert.equal(again, kept, `${script}: loaded and kept again, the same station`);
        const shown = await h.canvasMatching(page, before);
        assert.ok(shown.matched, `${script}: the same picture after the reload`);
        ++identical;
        // The native program started from the kept station: the same picture.
        const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'orbivex-roundtrip-'));
        const file = path.join(dir, 'station.json');
        fs.writeFileSync(file, kept);
        const native = h.runNative('', ['--station', file]);
        assert.equal(fs.readFileSync(file, 'utf8'), kept, 'the native run leaves the file alone');
        const same = await h.canvasMatching(page, native.rgb);
        assert.ok(same.matched, h.pictureMismatch(`roundtrip-${i}`, native, same.rgb) + `\n${script}\n${kept}`);
        ++natives;
      }
    } finally {
      console.log(`kept station round trip: ${SCRIPTS} scripts, ${identical} kept identically with the same ` +
                  `picture, ${natives} the same picture natively`);
      await page.close();
    }
  });
});
