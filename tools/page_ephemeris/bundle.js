// SPDX-License-Identifier: GPL-2.0-or-later
// Makes the page's copy of the ELP/MPP02 lunar theory for the Moon's
// distance: astronomia's `elp` module and the one module it needs, with the
// distance series of the truncated theory it is fitted with (the page takes
// the Moon's direction from astronomy-engine, so the longitude and latitude
// series, two thirds of the data, stay out), wrapped as one script for the
// browser that defines `OrbivexElpMoon` (an object whose `position(jde)`
// gives the geocentric `range` in km), with the package's licence at its
// head. Run at build time:
//   node bundle.js NODE_MODULES_DIR OUTPUT_FILE
'use strict';
const fs = require('node:fs');
const path = require('node:path');

const [modulesDir, output] = process.argv.slice(2);
if (!modulesDir || !output) {
  console.error('usage: node bundle.js NODE_MODULES_DIR OUTPUT_FILE');
  process.exit(2);
}
const lib = path.join(modulesDir, 'astronomia', 'lib');
// The modules by the names they require each other with; elp needs base only.
const modules = {
  './base.cjs': path.join(lib, 'base.cjs'),
  './elp.cjs': path.join(lib, 'elp.cjs'),
};
const full = require(path.join(lib, 'data', 'elpMppDe.cjs')).default;
// A single term of zero in place of the longitude and latitude series: the
// module still sums them, to nothing.
const nothing = {0: [[0, 0, 0, 0, 0, 0]]};
const distanceOnly = {name: full.name, W1: full.W1, L: nothing, B: nothing, R: full.R};
const licence = fs.readFileSync(path.join(modulesDir, 'astronomia', 'LICENSE'), 'utf8').trim();
const version = JSON.parse(fs.readFileSync(path.join(modulesDir, 'astronomia', 'package.json'), 'utf8')).version;

let text = '/*\n astronomia ' + version + ': the ELP/MPP02 lunar theory (modules base and elp, the distance series of data/elpMppDe).\n\n' +
           licence.split('\n').map((l) => (l ? ' ' + l : '')).join('\n') + '\n*/\n';
text += "'use strict';\n(function () {\n  const factories = {\n";
for (const [name, file] of Object.entries(modules)) {
  const source = fs.readFileSync(file, 'utf8');
  if (/\brequire\((?!'\.\/base\.cjs'\))/.test(source)) {
    console.error(`${file}: requires a module this bundle does not hold`);
    process.exit(1);
  }
  text += `    ${JSON.stringify(name)}: function (exports, require) {\n${source}\n    },\n`;
}
text += `  };
  const loaded = {};
  function require(name) {
    if (!loaded[name]) {
      const exports = {};
      loaded[name] = exports;
      factories[name](exports, require);
    }
    return loaded[name];
  }
  const elp = require('./elp.cjs');
  window.OrbivexElpMoon = new elp.Moon(${JSON.stringify(distanceOnly)});
})();
`;
fs.writeFileSync(output, text);
