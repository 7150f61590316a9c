// SPDX-License-Identifier: GPL-2.0-or-later
// The Moon in the page: the "Moon now" control fills the five Moon inputs
// from the page's own ephemeris, and they agree with what the native
// program's --moon takes from its lunar theory, a different one; a place or
// time that cannot be read changes nothing; the clamp reasons and the
// ephemeris's echo Doppler are shown under the picture; the same in the
// page in one file, opened from disk.
'use strict';

const assert = require('node:assert/strict');
const {spawnSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {pathToFileURL} = require('node:url');
const {describe, test} = require('node:test');
const h = require('./harness');

const nativeProgram = process.env.ORBIVEX_NATIVE || path.join(__dirname, '..', '..', 'build-test', 'orbivex');

// The five inputs in the order the page reports them, with their field
// numbers in the native report and how far the two ephemerides may differ.
const INPUTS = [
  {name: 'distance to the Moon', field: '24', tolerance: 2, unit: 'km'},
  {name: 'station latitude', field: '42', tolerance: 1e-9, unit: 'deg'},
  {name: 'declination', field: '43', tolerance: 0.01, unit: 'deg'},
  {name: 'hour angle', field: '44', tolerance: 0.01, unit: 'deg'},
  // Both place the apogee at the maximum of a full lunar series' distance.
  {name: 'days since the last apogee', field: '45', tolerance: 10 / 86400, unit: 'days'},
];

// A reproducible spread of places and times: locators of 6 and 4
// characters and latitude,longitude pairs over the whole globe, moments
// from 1990 to 2040 to the second.
function moonCases(count) {
  let seed = 0x19a;
  const next = () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648;
  };
  const letter = (n) => String.fromCharCode(65 + Math.floor(next() * n));
  const digit = () => String(Math.floor(next() * 10));
  const from = Date.UTC(1990, 0, 1);
  const to = Date.UTC(2040, 0, 1);
  const cases = [];
  for (let i = 0; i < count; ++i) {
    let place;
    if (i % 3 === 0) {
      place = letter(18) + letter(18) + digit() + digit() + letter(24).toLowerCase() + letter(24).toLowerCase();
    } else if (i % 3 === 1) {
      place = letter(18) + letter(18) + digit() + digit();
    } else {
      place = (next() * 170 - 85).toFixed(4) + ',' + (next() * 360 - 180).toFixed(4);
    }
    const when = new Date(from + Math.floor((next() * (to - from)) / 1000) * 1000);
    cases.push({place, time: when.toISOString().replace('.000Z', 'Z')});
  }
  return cases;
}

// The native program started with --moon: its report and its lines on
// standard error.
function nativeMoon(place, time) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'orbivex-moon-'));
  try {
    const report = path.join(dir, 'report.json');
    const run = spawnSync(nativeProgram, ['--headless', '--moon', place, '--at', time, '--report', report],
                          {encoding: 'utf8'});
    assert.equal(run.status, 0, `native --moon ${place} --at ${time}: ${run.stderr}`);
    return {fields: JSON.parse(fs.readFileSync(report, 'utf8')).fields, stderr: run.stderr};
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}

// Gives the page a place and a time, presses "Moon now" and waits for the
// program's answer: {filled, lines, stored}.
async function askMoon(page, place, time) {
  const before = await page.evaluate(() => (window.orbivexPage.status.moon ? window.orbivexPage.status.moon.answers : 0));
  await page.evaluate((where, when) => {
    document.getElementById('moon-place').value = where;
    document.getElementById('moon-time').value = when;
  }, place, time);
  await page.click('#moon-now');
  await page.waitForFunction((n) => window.orbivexPage.status.moon && window.orbivexPage.status.moon.answers > n,
                             {timeout: 10000, polling: 10}, before);
  await h.settle(page);
  return page.evaluate(() => {
    const moon = window.orbivexPage.status.moon;
    return {filled: moon.filled, lines: moon.lines, stored: moon.stored,
            shown: document.getElementById('moon-notes').innerText};
  });
}

// The two figures of the echo Doppler line: the ephemeris's and the
// Doppler screen formula's, in Hz.
function echoFigures(line) {
  const m = line.match(/: ([+-]\d+) Hz from the ephemeris .*, ([+-]\d+) Hz by the Doppler screen's formula$/);
  assert.ok(m, line);
  return {ephemeris: Number(m[1]), formula: Number(m[2])};
}

// The part of a clamp note before its true value: which input, limited to
// what.
function clampHeads(lines) {
  return lines.filter((l) => l.includes(' limited to ')).map((l) => l.replace(/ \(true value.*$/, '')).sort();
}

// Asks the page for the Moon at `count` places and times and compares each
// answer with the native program's: the five values, the echo Doppler
// figures and which values were clamped; logs the largest differences.
async function agreeWithNative(env, count) {
  const page = await h.openCalculator(env.browser, env.site);
  const worst = INPUTS.map(() => 0);
  const worstEcho = {ephemeris: 0, formula: 0};
  let clampsCompared = 0;
  try {
    for (const c of moonCases(count)) {
      const native = nativeMoon(c.place, c.time);
      const answer = await askMoon(page, c.place, c.time);
      const where = `--moon ${c.place} --at ${c.time}`;
      assert.ok(answer.filled, `${where}: filled (${answer.lines})`);
      INPUTS.forEach((input, i) => {
        const difference = Math.abs(answer.stored[i] - native.fields[input.field]);
        worst[i] = Math.max(worst[i], difference);
        assert.ok(difference <= input.tolerance,
                  `${where}: ${input.name} ${answer.stored[i]} in the page, ${native.fields[input.field]} natively`);
      });
      // The same clamps, from the same code: a value pulled into its
      // field's limits in one is pulled to the same limit in the other
      // (unless the two lie either side of a limit by less than the
      // tolerance).
      const nativeLines = native.stderr.split('\n').filter((l) => l.startsWith('orbivex: --moon: '))
                              .map((l) => l.slice('orbivex: --moon: '.length));
      // The echo Doppler from each ephemeris's range rate, and the
      // screen's formula from each side's five values.
      const pageEcho = echoFigures(answer.lines.split('\n').find((l) => l.startsWith('echo Doppler at ')));
      const nativeEcho = echoFigures(nativeLines.find((l) => l.startsWith('echo Doppler at ')));
      for (const what of ['ephemeris', 'formula']) {
        const difference = Math.abs(pageEcho[what] - nativeEcho[what]);
        worstEcho[what] = Math.max(worstEcho[what], difference);
        assert.ok(difference <= 5, `${where}: echo Doppler (${what}) ${pageEcho[what]} Hz in the page, ` +
                                       `${nativeEcho[what]} Hz natively`);
      }
      const pageHeads = clampHeads(answer.lines.split('\n'));
      const nativeHeads = clampHeads(nativeLines);
      if (pageHeads.length === nativeHeads.length) {
        assert.deepEqual(pageHeads, nativeHeads, where);
        ++clampsCompared;
      }
    }
    assert.ok(clampsCompared >= count - 5, `the clamps of ${clampsCompared} cases compared`);
  } finally {
    console.log(`largest differences page (${env.kind}) - native: ` +
                INPUTS.map((input, i) => `${input.name} ${worst[i].toPrecision(3)} ${input.unit}`).join(', ') +
                `, echo Doppler at 1296 MHz ${worstEcho.ephemeris} Hz from the ephemerides, ` +
                `${worstEcho.formula} Hz by the screen's formula`);
    await page.close();
  }

}

describe('the Moon in the page', () => {
  const env = h.useSiteAndBrowser();

  test('the five values agree with the native --moon for 60 places and times', () => agreeWithNative(env, 60));

  test('the echo Doppler shown is the one the native distances give over a minute', async () => {
    const page = await h.openCalculator(env.browser, env.site);
    try {
      let compared = 0;
      for (const c of moonCases(24)) {
        const answer = await askMoon(page, c.place, c.time);
        const line = answer.lines.split('\n').find((l) => l.startsWith('echo Doppler at 1296 MHz: '));
        assert.ok(line, `${c.place} ${c.time}: the echo Doppler line (${answer.lines})`);
        assert.ok(answer.shown.includes(line), 'shown under the picture');
        // The native distance a half minute either side, where both lie
        // inside the field's limits (outside, the field holds the limit).
        const at = Date.parse(c.time);
        const iso = (ms) => new Date(ms).toISOString().replace('.000Z', 'Z');
        const d0 = nativeMoon(c.place, iso(at - 30000)).fields['24'];
        const d1 = nativeMoon(c.place, iso(at + 30000)).fields['24'];
        if (d0 <= 358320 || d1 <= 358320 || d0 >= 407160 || d1 >= 407160) continue;
        const nativeHz = (-2 * ((d1 - d0) / 60) * 1296e6) / 299792.458;
        const pageHz = echoFigures(line).ephemeris;
        assert.ok(Math.abs(pageHz - nativeHz) <= 5, `${c.place} ${c.time}: ${pageHz} Hz in the page, ${nativeHz} natively`);
        ++compared;
      }
      assert.ok(compared >= 12, `compared ${compared} cases`);
    } finally {
      await page.close();
    }
  });

  test('a clamped value is shown with its reason, and the Moon below the horizon is said', async () => {
    const page = await h.openCalculator(env.browser, env.site);
    try {
      // Half a day apart at one place: the Moon is up at one of the two
      // moments and below the horizon at the other, and each side shows
      // what the native program says.
      let below = 0;
      for (const time of ['2026-12-22T06:00Z', '2026-12-22T18:00Z', '2027-03-10T00:00Z', '2027-03-10T12:00Z']) {
        const answer = await askMoon(page, 'JO01ab', time);
        const native = nativeMoon('JO01ab', time);
        assert.ok(answer.filled);
        const lines = answer.lines.split('\n');
        if (native.stderr.includes('below the horizon')) {
          ++below;
          assert.ok(lines.some((l) => l.includes('below the horizon')), `${time}: ${answer.lines}`);
        }
        for (const l of lines.filter((x) => x.includes(' limited to '))) {
          assert.match(l, /\(true value [-\d.]+ (km|deg|days)\): \S/, 'the true value and a reason');
          assert.ok(answer.shown.includes(l), 'shown under the picture');
        }
      }
      assert.ok(below >= 1, 'one of the moments has the Moon below the horizon');
    } finally {
      await page.close();
    }
  });

  test('a place or time that cannot be read gives a message and changes nothing', async () => {
    const page = await h.openCalculator(env.browser, env.site);
    try {
      const good = await askMoon(page, 'JO01ab', '2026-12-22T18:00Z');
      assert.ok(good.filled);
      const station = await page.evaluate(() => window.localStorage.getItem('orbivex-station'));
      const picture = await h.canvasRgb(page);
      const bad = [
        ['', ''],
        ['JO0', ''],
        ['ZZ00', ''],
        ['JO01zz', ''],
        ['JO01ab1', ''],
        ['91,0', ''],
        ['45,181', ''],
        ['12,abc', ''],
        ['<b>JO01</b>', ''],
        ['JO\u001b[2J01', ''],
        ['JÖ01', ''],
        ['JO01ab', '2026-13-01T00:00Z'],
        ['JO01ab', '2026-12-22T18:00'],
        ['JO01ab', 'tomorrow'],
        ['JO01ab', '1066-10-14T09:00Z'],
      ];
      for (const [place, time] of bad) {
        const answer = await askMoon(page, place, time);
        assert.equal(answer.filled, false, `"${place}" "${time}" is refused`);
        assert.match(answer.lines, /^Moon not filled in: \S/, `"${place}" "${time}": one line saying why`);
        assert.ok(!answer.lines.includes('\n'), 'one line');
        assert.match(answer.lines, /^[\x20-\x7e]{1,200}$/, 'printable, the place or time escaped and cut short');
        assert.equal(answer.shown.trim(), answer.lines, 'shown under the picture as text');
        assert.equal(await page.evaluate(() => window.localStorage.getItem('orbivex-station')), station,
                     `"${place}" "${time}": the kept station is unchanged`);
        assert.ok((await h.canvasMatching(page, picture)).matched, `"${place}" "${time}": the picture is unchanged`);
      }
      assert.equal(await page.evaluate(() => window.localStorage.getItem('orbivex-moon-place')), 'JO01ab',
                   'only a place that was used is kept');
      assert.deepEqual(page.orbivexProblems, []);
    } finally {
      await page.close();
    }
  });

  test('a request made with the help open is taken when the help closes', async () => {
    const page = await h.openCalculator(env.browser, env.site);
    try {
      await h.typeScript(page, '<F1>');
      await page.evaluate(() => {
        document.getElementById('moon-place').value = 'FN20';
        document.getElementById('moon-time').value = '2031-01-15T03:00Z';
      });
      await page.click('#moon-now');
      // The request is made, and the viewer takes a key after it: the
      // program has been at a key wait with the request waiting.
      await page.waitForFunction(() => window.orbivexPage.moonRequest, {timeout: 5000, polling: 10});
      await page.focus('#canvas');
      await h.typeScript(page, '<Down>');
      assert.equal(await page.evaluate(() => window.orbivexPage.status.moon === undefined), true, 'no answer yet');
      await page.focus('#canvas');
      await h.typeScript(page, 'x');
      await page.waitForFunction(() => window.orbivexPage.status.moon, {timeout: 10000, polling: 10});
      const answer = await page.evaluate(() => window.orbivexPage.status.moon);
      assert.ok(answer.filled, answer.lines);
      const native = nativeMoon('FN20', '2031-01-15T03:00Z');
      assert.ok(Math.abs(answer.stored[0] - native.fields['24']) <= 2, 'the distance of that place and time');
    } finally {
      await page.close();
    }
  });

  test('the Moon fills the Doppler screen while it is open, and the place is kept for the next visit', async () => {
    const page = await h.openCalculator(env.browser, env.site);
    try {
      await h.typeScript(page, '<F5>');
      const answer = await askMoon(page, '-33.9,151.2', '2030-06-01T10:30Z');
      assert.ok(answer.filled);
      const kept = JSON.parse(await page.evaluate(() => window.localStorage.getItem('orbivex-station')));
      const native = nativeMoon('-33.9,151.2', '2030-06-01T10:30Z');
      // The screen's recalculation stored the values the Moon gave, and the
      // keys typed after it go on from them.
      assert.equal(answer.stored[1], 33.9);
      assert.ok(Math.abs(answer.stored[3] - native.fields['44']) <= 0.01);
      await h.typeScript(page, '<Esc>');
      assert.equal(await page.evaluate(() => window.orbivexPage.status.ended || false), false);
      assert.ok(kept, 'the station is kept after the Moon fills it');
      await page.reload();
      await page.waitForFunction(() => window.Module && window.orbivexPage.status && window.orbivexPage.status.frames >= 1,
                                 {timeout: 15000});
      assert.equal(await page.evaluate(() => document.getElementById('moon-place').value), '-33.9,151.2');
    } finally {
      await page.close();
    }
  });
});

// The page in one file (build-web/orbivex.html), opened from disk: the
// button works there as on the served site, and the Moon loads nothing.
describe('the Moon in the page in one file, from disk', () => {
  const env = h.useSiteAndBrowser();
  const singleFile = process.env.ORBIVEX_SINGLE_FILE || path.join(path.dirname(h.siteDir), 'orbivex.html');

  test('"Moon now" fills the five inputs as the native --moon does, loading nothing', async () => {
    const page = await h.openCalculator(env.browser, {url: pathToFileURL(singleFile).href});
    try {
      const requests = [];
      page.on('request', (r) => {
        if (!r.url().startsWith('data:')) requests.push(r.url());
      });
      for (const c of moonCases(6)) {
        const answer = await askMoon(page, c.place, c.time);
        const native = nativeMoon(c.place, c.time);
        assert.ok(answer.filled, answer.lines);
        INPUTS.forEach((input, i) => {
          assert.ok(Math.abs(answer.stored[i] - native.fields[input.field]) <= input.tolerance,
                    `${c.place} ${c.time}: ${input.name} ${answer.stored[i]} in the page, ` +
                        `${native.fields[input.field]} natively`);
        });
      }
      const refused = await askMoon(page, 'JO01zz', '');
      assert.equal(refused.filled, false);
      assert.deepEqual(requests, [], 'the Moon loads nothing');
      assert.deepEqual(page.orbivexProblems, []);
    } finally {
      await page.close();
    }
  });
});

// The page's ephemeris in the other browsers: the same figures from their
// JavaScript engines, and a refusal.
for (const kind of h.browserKinds().filter((k) => k !== 'chromium')) {
  describe(`the Moon in the page in ${kind}`, () => {
    const env = h.useSiteAndBrowser(kind);

    test('the five values agree with the native --moon for 20 places and times', () => agreeWithNative(env, 20));

    test('a place that cannot be read gives a message and fills nothing', async () => {
      const page = await h.openCalculator(env.browser, env.site);
      try {
        const answer = await askMoon(page, 'JO01zz', '');
        assert.equal(answer.filled, false);
        assert.match(answer.lines, /^Moon not filled in: .*JO01zz/);
        assert.deepEqual(answer.stored, []);
      } finally {
        await page.close();
      }
    });
  });
}
