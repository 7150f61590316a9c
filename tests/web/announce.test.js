// SPDX-License-Identifier: GPL-2.0-or-later
// The page's announcements for screen readers, read where a screen reader
// reads them: in the browser's accessibility tree. The sentences are the
// native program's --announce lines for the same keys.
'use strict';

const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const path = require('node:path');
const {pathToFileURL} = require('node:url');
const {describe, test} = require('node:test');
const h = require('./harness');

// The native program's announcements for a key script, one a line, with
// the help worded as the page words it.
function nativeAnnouncements(script) {
  const out = execFileSync(h.nativeProgram, ['--headless', '--announce', '--page-help', '--keys', script],
                           {encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe']});
  return out.split('\n').filter((line) => line !== '');
}

// The sentences of one key as the page puts them out: one message, each
// sentence ended by a full stop.
function message(lines) {
  return lines.map((s) => (/[.!?:]$/.test(s) ? s : s + '.')).join(' ');
}

// The accessibility tree below the element of `selector`: its node, and the
// texts of its text leaves in order (one per line of a block).
async function accessible(page, selector) {
  const root = await page.$(selector);
  const tree = await page.accessibility.snapshot({root, interestingOnly: false});
  const texts = [];
  const walk = (node) => {
    if (!node) return;
    if ((!node.children || node.children.length === 0) && node.name) texts.push(node.name);
    for (const child of node.children || []) walk(child);
  };
  walk(tree);
  return {tree, texts};
}

// What the full tree (through CDP) says of the DOM node of `selector`: its
// role, name and live setting.
async function axProperties(page, selector) {
  const cdp = page.orbivexCdp;
  const {root} = await cdp.send('DOM.getDocument');
  const {nodeId} = await cdp.send('DOM.querySelector', {nodeId: root.nodeId, selector});
  const {backendNodeId} = (await cdp.send('DOM.describeNode', {nodeId})).node;
  const {nodes} = await cdp.send('Accessibility.getFullAXTree');
  const ax = nodes.find((n) => n.backendDOMNodeId === backendNodeId && !n.ignored);
  assert.ok(ax, `${selector} is in the accessibility tree`);
  const property = (name) => ((ax.properties || []).find((p) => p.name === name) || {value: {}}).value.value;
  return {role: ax.role && ax.role.value, name: ax.name && ax.name.value, live: property('live')};
}

describe('announcements in the page', () => {
  const env = h.useSiteAndBrowser();

  async function withPage(body) {
    const page = await h.openCalculator(env.browser, env.site);
    try {
      await body(page);
    } finally {
      await page.close();
    }
  }

  test('the canvas has a name and the sentences go to a polite live region beside it', async () => {
    await withPage(async (page) => {
      const canvas = await axProperties(page, '#canvas');
      assert.match(canvas.name || '', /orbivex calculator/, 'the canvas has its label');
      // An application: a screen reader passes its letter keys to it
      // rather than taking them for its own browse-mode commands.
      assert.equal(canvas.role, 'application');
      // The page has one heading of the first level, for a reader's
      // heading keys and its list of headings.
      assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('h1')].map((e) => e.textContent)),
                       ['orbivex noise figure & link calculator']);
      const heading = await axProperties(page, 'h1');
      assert.equal(heading.role, 'heading');
      const region = await axProperties(page, '#spoken');
      assert.equal(region.live, 'polite');
      assert.equal(await page.evaluate(() => document.getElementById('spoken').previousElementSibling.id), 'frame',
                   'the region follows the canvas');
      // The first announcements are there as soon as the program waits.
      const {texts} = await accessible(page, '#spoken-sentence');
      assert.deepEqual(texts, [message(nativeAnnouncements(''))]);
    });
  });

  test('after each key the region holds one message of the sentences the native program says for it', async () => {
    // Typing, a commit and the next field, a refusal, the editing keys, a
    // dropped entry, colours, the screen on request and again.
    const steps = ['F', '4', '3', '2', ' ', ' ', ' ', '<Enter>', 'B', '<Home>', '2', '.', '5', '<Down>', 'P', '9',
                   '9', '9', '<Enter>', '<F3>', 'F', 'F', '<Ins>', '<End>', '<Del>', '<Down>', '<F9>', '<F11>', '<F7>',
                   '<F8>', '7', '<F5>', '3', '<Enter>', '<Esc>'];
    await withPage(async (page) => {
      let script = '';
      let before = nativeAnnouncements('').length;
      for (const step of steps) {
        script += step;
        await h.typeScript(page, step);
        const native = nativeAnnouncements(script);
        const expected = native.slice(before);
        before = native.length;
        assert.ok(expected.length >= 1, `the native program says something after ${script}`);
        const {texts} = await accessible(page, '#spoken-sentence');
        assert.deepEqual(texts, [message(expected)], `after ${script}`);
      }
    });
  });

  test('inputs the Moon button fills in are said', async () => {
    await withPage(async (page) => {
      await h.typeScript(page, 'F');
      await page.evaluate(() => {
        document.getElementById('moon-place').value = 'JO01ab';
        document.getElementById('moon-time').value = '2026-12-22T18:00Z';
      });
      await page.click('#moon-now');
      await page.waitForFunction(() => window.orbivexPage.status.moon && window.orbivexPage.status.moon.answers > 0,
                                 {timeout: 10000, polling: 10});
      await h.settle(page);
      // One message: what changed, then the lines shown under the picture.
      const {texts} = await accessible(page, '#spoken-sentence');
      assert.equal(texts.length, 1, texts.join(' | '));
      assert.match(texts[0], /^New inputs, \d changed, E M E SNR .*, Doppler sum .*\. /);
      const notes = await page.evaluate(() => [...document.querySelectorAll('#moon-notes p')].map((p) => p.textContent));
      assert.ok(notes.length > 0, 'the Moon writes its lines');
      assert.ok(texts[0].endsWith(message(notes)), `${texts[0]} ends with the Moon's lines`);
      // They are not a second live region speaking at the same time.
      assert.equal(await page.evaluate(() => document.getElementById('moon-notes').closest('[aria-live]')), null);
    });
  });

  test('the page in one file, opened from disk, says the same', async () => {
    const single = process.env.ORBIVEX_SINGLE_FILE || path.join(path.dirname(h.siteDir), 'orbivex.html');
    const page = await h.openCalculator(env.browser, {url: pathToFileURL(single).href});
    try {
      assert.deepEqual((await accessible(page, '#spoken-sentence')).texts, [message(nativeAnnouncements(''))]);
      await h.typeScript(page, 'F<Home>99999 <Enter>');
      assert.deepEqual((await accessible(page, '#spoken-sentence')).texts,
                       [message(nativeAnnouncements('F<Home>99999 <Enter>').slice(-1))]);
    } finally {
      await page.close();
    }
  });

  test('the help page is a block of its lines in the region, read as it opens, turns and moves', async () => {
    await withPage(async (page) => {
      for (const [script, sentence] of [['<F1>', /^Help, lines 1 to 28 of 120/], ['<PgDn>', /^Help, lines 28 to 55/]]) {
        await h.typeScript(page, script);
        const native = nativeAnnouncements(script === '<F1>' ? '<F1>' : '<F1><PgDn>');
        const at = native.findIndex((line) => sentence.test(line));
        assert.ok(at >= 0, `native says the page: ${native.join(' | ')}`);
        const {texts: said} = await accessible(page, '#spoken-sentence');
        assert.deepEqual(said, [message([native[at]])]);
        const {texts: lines} = await accessible(page, '#spoken-page');
        assert.deepEqual(lines, native.slice(at + 1, at + 1 + lines.length));
        assert.ok(lines.length >= 20, `a page of lines, not ${lines.length}`);
      }
      // One line down: the block loses its first line and gains the one the
      // sentence names.
      const before = (await accessible(page, '#spoken-page')).texts;
      await h.typeScript(page, '<Down>');
      const {texts: said} = await accessible(page, '#spoken-sentence');
      const {texts: after} = await accessible(page, '#spoken-page');
      assert.match(said[0], /^Help line 56: /);
      assert.deepEqual(after.slice(0, -1), before.slice(1));
      assert.equal('Help line 56: ' + after[after.length - 1] + '.', said[0]);
      // Closed, the block goes with the help.
      await h.typeScript(page, '<Esc>');
      assert.deepEqual((await accessible(page, '#spoken-page')).texts, []);
      // The main screen is back, and the field on it.
      const back = nativeAnnouncements('<F1><PgDn><Down><Esc>').slice(-2);
      assert.match(back[0], /^Main screen, /);
      assert.deepEqual((await accessible(page, '#spoken-sentence')).texts, [message(back)]);
    });
  });

  test('a step of one line changes one line of the block, blank lines and all', async () => {
    // The block's lines, each node marked, so that a node kept is told
    // from a node made again with the same text.
    const marked = (page) => page.evaluate(() => [...document.getElementById('spoken-page').children].map((p) => {
      const kept = p.dataset.seen === '1';
      p.dataset.seen = '1';
      return {text: p.textContent, kept};
    }));
    await withPage(async (page) => {
      // Down from the top, and down from line 82 past line 90, where blank
      // lines leave and come into the page.
      for (const [script, steps] of [['<F1>', 3], ['<PgUp><PgDn><PgDn><PgDn>', 11]]) {
        await h.typeScript(page, script);
        for (let n = 0; n < steps; ++n) {
          const before = await marked(page);
          await h.typeScript(page, '<Down>');
          const after = await marked(page);
          const where = `${script} and ${n + 1} down`;
          assert.equal(after.length, before.length, `${where}: as many lines`);
          assert.deepEqual(after.slice(0, -1).map((l) => l.text), before.slice(1).map((l) => l.text), where);
          assert.equal(after.filter((l) => !l.kept).length, 1, `${where}: one line made anew`);
          const {texts: said} = await accessible(page, '#spoken-sentence');
          assert.match(said[0], /^Help line \d+: /, where);
        }
      }
    });
  });

  test('the help export says what came of it', async () => {
    await withPage(async (page) => {
      await h.typeScript(page, '<F1>w');
      assert.deepEqual((await accessible(page, '#spoken-sentence')).texts, ['ORBI-VEX.DOC offered as a download.']);
      await h.typeScript(page, '<PgDn><PgDn><PgDn><PgDn><PgDn>');
      assert.deepEqual((await accessible(page, '#spoken-sentence')).texts, ['Help, the last page.']);
      assert.ok((await accessible(page, '#spoken-page')).texts.length > 20, 'the page stays in the region');
      await h.typeScript(page, ' ');
      assert.match((await accessible(page, '#spoken-sentence')).texts[0], /^Help, back to the first page/);
    });
  });
});
