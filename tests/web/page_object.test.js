// SPDX-License-Identifier: GPL-2.0-or-later
// The one object the page's scripts and the program share (window.orbivexPage,
// web/page_object.js): every member any of them uses is written there, and
// the page works whatever order its scripts load in.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {describe, test} = require('node:test');
const h = require('./harness');

const root = path.join(__dirname, '..', '..');
const read = (file) => fs.readFileSync(path.join(root, file), 'utf8');

// The members page_object.js writes: the keys of its `members` literal.
function writtenMembers() {
  const text = read('web/page_object.js');
  const body = text.slice(text.indexOf('const members = {'), text.indexOf('\n  };'));
  return new Set([...body.matchAll(/^ {4}([A-Za-z]+):/gm)].map((m) => m[1]));
}

// The members a script reads or sets: `page.x` where `page` is the object
// (the program's library reaches it through sharedPage(), as page or shared).
function usedMembers(file) {
  const text = read(file).replace(/^\s*\/\/.*$/gm, '');
  const names = [...text.matchAll(/\b(?:page|shared|sharedPage\(\))\.([A-Za-z]+)\b/g)].map((m) => m[1]);
  return new Set(names);
}

describe('the page object', () => {
  test('every member a script or the program uses is written in page_object.js', () => {
    const written = writtenMembers();
    assert.ok(written.size >= 20, `members found in page_object.js: ${[...written]}`);
    const files = ['web/page.js', 'web/moon.js', 'web/announce.js', 'web/keypad.js', 'web/layout.js',
                   'src/web/library_orbivex.js'];
    for (const file of files) {
      const unknown = [...usedMembers(file)].filter((name) => !written.has(name));
      assert.deepEqual(unknown, [], `${file} uses members page_object.js does not write`);
    }
    // The generated scripts set theirs by name as well.
    assert.match(read('tools/page_tables.cpp'), /window\.orbivexPage = \{\}\)\)\.tables = /);
    assert.match(read('cmake/web.cmake'), /window\.orbivexPage = \{\}\)\)\.storageKeys = /);
    assert.ok(written.has('tables') && written.has('storageKeys'));
  });

  test('a member written nowhere is refused', async () => {
    const env = {site: await h.startServer(), browser: await h.launchBrowser()};
    try {
      const page = await h.openCalculator(env.browser, env.site);
      try {
        const refused = await page.evaluate(() => {
          try {
            (function () {
              'use strict';
              window.orbivexPage.onBoarder = () => {};
            })();
          } catch (e) {
            return e instanceof TypeError;
          }
          return !('onBoarder' in window.orbivexPage);
        });
        assert.equal(refused, true);
      } finally {
        await page.close();
      }
    } finally {
      await env.browser.close();
      env.site.close();
    }
  });

  test('the page with its scripts in the reverse order works as it does', async () => {
    const index = fs.readFileSync(path.join(h.siteDir, 'index.html'), 'utf8');
    const tags = [...index.matchAll(/^<script src="[^"]+"><\/script>$/gm)].map((m) => m[0]);
    assert.ok(tags.length >= 8, `scripts of the page: ${tags.length}`);
    let reversed = index;
    tags.forEach((tag, i) => {
      reversed = reversed.replace(tag, `@@${i}@@`);
    });
    tags.forEach((tag, i) => {
      reversed = reversed.replace(`@@${i}@@`, tags[tags.length - 1 - i]);
    });
    assert.notEqual(reversed, index);
    const site = await h.startServer({'/reversed.html': reversed});
    const browser = await h.launchBrowser();
    try {
      const page = await h.openCalculator(browser, site, 'reversed.html');
      try {
        const script = '<F9>B<F1>';
        await h.typeScript(page, script);
        const native = h.runNative(script);
        const {rgb, matched} = await h.canvasMatching(page, native.rgb);
        assert.ok(matched, h.pictureMismatch('ReversedScripts', native, rgb));
        const shown = await page.evaluate(() => ({
          said: document.getElementById('spoken-sentence').textContent,
          help: document.getElementById('spoken-page').children.length,
          moon: typeof window.orbivexPage.moonAt,
          key: window.orbivexPage.storageKeys.stationKey,
        }));
        assert.ok(shown.said.length > 0, 'a sentence was said');
        assert.ok(shown.help > 0, 'the help page is in the region');
        assert.equal(shown.moon, 'function');
        assert.equal(shown.key, 'orbivex-station');
        assert.deepEqual(page.orbivexProblems, [], 'errors on the page');
      } finally {
        await page.close();
      }
    } finally {
      await browser.close();
      site.close();
    }
  });
});
