// SPDX-License-Identifier: GPL-2.0-or-later
// A station's figures in the browser equal the native ones. The browser's
// long double is a 128-bit quad computed in software (its exp and log come
// from src/calc/long_double_math.cpp, the library's being only as exact as
// double), the native one the x87's 80 bits: the shown digits must not
// notice. Each set-up is typed into a fresh page and run natively; every
// cell of the two pictures must agree.
'use strict';

const assert = require('node:assert/strict');
const {describe, test} = require('node:test');
const h = require('./harness');

// Types `value` over the whole six-cell field selected by `letter`.
function entry(letter, value) {
  const text = String(value);
  return `${letter}<Home>${text}${' '.repeat(6 - text.length)}<Enter>`;
}

// MHz, antenna, RX and TX size (m: dish diameter or Yagi boom), watts,
// first-stage noise figure (dB) and gain (dB), bandwidth (kHz), distance
// (km), RX antenna temperature (K).
const stations = [
  [50.2, 'yagi', 12, 12, 100, 2.5, 20, 2.5, 400, 1500],
  [50, 'yagi', 8, 8, 1500, 1.5, 15, 0.5, 800, 2000],
  [70.2, 'yagi', 6, 6, 25, 1.2, 18, 2.5, 150, 1000],
  [144.1, 'yagi', 4.5, 4.5, 10, 0.9, 22, 2.5, 250, 300],
  [144.1, 'yagi', 10, 10, 1500, 0.3, 26, 0.05, 1000, 250],
  [222.1, 'yagi', 5, 5, 200, 0.6, 20, 2.5, 300, 200],
  [432.1, 'yagi', 9, 9, 750, 0.35, 24, 0.05, 600, 120],
  [432.1, 'dish', 3, 3, 1, 0.5, 20, 2.5, 50, 100],
  [903, 'yagi', 2.5, 2.5, 50, 0.4, 25, 2.5, 120, 80],
  [1296, 'dish', 3, 3, 400, 0.3, 30, 0.05, 1200, 40],
  [1296, 'dish', 10, 10, 1500, 0.25, 35, 0.02, 9000, 25],
  [1296, 'yagi', 3, 3, 100, 0.4, 28, 2.5, 200, 60],
  [2304, 'dish', 2.4, 2.4, 200, 0.5, 30, 2.5, 500, 40],
  [2320, 'dish', 4.5, 4.5, 5, 0.6, 22, 0.1, 100, 35],
  [3400, 'dish', 3, 3, 100, 0.7, 28, 2.5, 350, 30],
  [5760, 'dish', 2.4, 2.4, 50, 0.8, 30, 0.1, 150, 20],
  [5760, 'dish', 1.2, 1.2, 1, 1.0, 25, 2.5, 10, 15],
  [10368, 'dish', 1, 1, 10, 1.0, 30, 0.2, 80, 15],
  [10368, 'dish', 3.7, 3.7, 250, 0.9, 32, 0.02, 2000, 12],
  [24048, 'dish', 0.9, 0.9, 20, 2.0, 25, 2.5, 20, 20],
  [24000, 'dish', 2.4, 2.4, 1.5, 1.8, 30, 0.5, 5, 25],
  [24048, 'dish', 1.5, 1.5, 1500, 1.6, 20, 0.05, 30, 30],
];

function stationScript([mhz, antenna, rx, tx, watts, noiseFigure, gain, kHz, km, kelvin]) {
  return (antenna === 'yagi' ? '<F3>' : '<F2>') + entry('F', mhz) + entry('R', rx) + entry('T', tx) +
      entry('W', watts) + entry('H', noiseFigure) + entry('J', gain) + entry('B', kHz) + entry('D', km) +
      entry('A', kelvin);
}

// The Doppler screen's trigonometry at a few stations: frequency (MHz) on
// the main screen, then latitude, declination, hour angle and month day.
const dopplers = [
  [144.1, 52.4, 18.5, -35, 3],
  [1296, 48.1, -22.7, 40, 12],
  [10368, 33.9, 5.25, 75, 20.5],
  [24048, 60.2, 28.3, -80, 27],
];

function dopplerScript([mhz, latitude, declination, hourAngle, day]) {
  const value = (v) => {
    const text = String(v);
    return `<Home>${text}${' '.repeat(6 - text.length)}<Enter><Down>`;
  };
  return entry('F', mhz) + '<F5>' + value(latitude) + value(declination) + value(hourAngle) + value(day);
}

// Powers typed in watts whose kilowatts lie exactly half-way between two
// shown digits: the shown value is the power times exp(-ln 1000), and with
// the toolchain's double-only expl 1000.5 W showed 1.001 kW here against
// 1.000 kW natively (and 2345.5 W 2.346 against 2.345).
const halfWayWatts = ['1000.5', '2345.5', '1234.5', '6789.5', '1500.5'];

const all = [
  ...stations.map((s) => [`Station ${s[0]} MHz ${s[1]} ${s[4]} W`, stationScript(s)]),
  ...dopplers.map((d) => [`Doppler ${d[0]} MHz lat ${d[1]}`, dopplerScript(d)]),
  ...halfWayWatts.map((w) => [`Half-way ${w} W`, entry('W', w)]),
];

// Firefox takes a spread of them, every band, dish and Yagi, a Doppler
// screen and a half-way power, to keep the suite's time in bounds.
const firefoxSet = new Set(['Station 50.2 MHz yagi 100 W', 'Station 144.1 MHz yagi 1500 W',
                            'Station 432.1 MHz dish 1 W', 'Station 1296 MHz dish 1500 W',
                            'Station 2320 MHz dish 5 W', 'Station 10368 MHz dish 250 W',
                            'Station 24048 MHz dish 1500 W', 'Doppler 1296 MHz lat 48.1', 'Half-way 1000.5 W']);

for (const kind of h.browserKinds()) {
  describe(`station figures equal the native ones in ${kind}`, () => {
    const env = h.useSiteAndBrowser(kind);
    const chosen = kind === 'firefox' ? all.filter(([name]) => firefoxSet.has(name)) : all;
    if (kind === 'firefox') assert.equal(chosen.length, firefoxSet.size, 'every station meant for Firefox exists');
    for (const [name, script] of chosen) {
      test(name, async () => {
        const native = h.runNative(script);
        // A set-up the program refuses would test nothing of the figures.
        assert.equal(native.report.tones, 0, `${name}: the native run rejected an entry of ${script}`);
        const page = await h.openCalculator(env.browser, env.site);
        try {
          await h.typeScript(page, script);
          const {rgb, matched} = await h.canvasMatching(page, native.rgb);
          assert.ok(matched, h.pictureMismatch(`${kind}_${name.replace(/[^A-Za-z0-9.]+/g, '_')}`, native, rgb));
        } finally {
          await page.close();
        }
      });
    }
  });
}
