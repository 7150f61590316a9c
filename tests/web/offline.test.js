// SPDX-License-Identifier: GPL-2.0-or-later
// The page without a server: the single file build-web/orbivex.html opened
// from disk in Chromium and Firefox (pictures, address parameters, the kept
// station, the export), and the served site as a web app that installs and
// works offline after the first visit.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {pathToFileURL} = require('node:url');
const {after, before, describe, test} = require('node:test');
const h = require('./harness');

const singleFile = process.env.ORBIVEX_SINGLE_FILE || path.join(path.dirname(h.siteDir), 'orbivex.html');
const singleUrl = pathToFileURL(singleFile).href;

async function firstFrame(page) {
  await page.waitForFunction(
      () => window.Module && window.orbivexPage.status && window.orbivexPage.status.frames >= 1 &&
          window.orbivexPage.status.seen !== undefined,
      {timeout: 15000});
}

// The native program's start-up picture from a station file holding `text`.
function nativeFrom(text) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'orbivex-kept-'));
  const file = path.join(dir, 'station.json');
  fs.writeFileSync(file, text);
  return h.runNative('', ['--station', file]);
}

// name, key script, address parameters and the native command line's words.
const cases = [
  ['FileStartUp', ''],
  ['FileCommit', 'F<Home>144   <Enter>'],
  ['FileHelpPaging', '<F1><PgDn><Down>'],
  ['FileDoppler', '<F5><Home>52.5  <Enter>'],
  ['FileColours', '<F9><F11>', '?bg=12&bar=3', ['12', '3']],
  ['FileExit', '<A-x>'],
];

for (const kind of h.browserKinds()) {
  describe(`the page in one file, from disk, in ${kind}`, () => {
    const env = {};
    before(async () => {
      env.browser = await h.launchBrowser(kind);
    });
    after(async () => {
      await env.browser.close();
    });
    const fromDisk = {url: singleUrl};

    test('the file loads nothing but itself', {skip: kind === 'chromium' ? false :
      'WebDriver BiDi reports no requests for file: addresses'}, async () => {
      const page = await env.browser.newPage();
      try {
        const requests = [];
        page.on('request', (r) => {
          if (!r.url().startsWith('data:')) requests.push(r.url());
        });
        await page.goto(singleUrl);
        await firstFrame(page);
        assert.deepEqual(requests, [singleUrl]);
      } finally {
        await page.close();
      }
    });

    for (const [name, script, query = '', colourArgs = []] of cases) {
      test(`${name}: ${script || '(no keys)'} ${query}`, async () => {
        const native = h.runNative(script, colourArgs);
        const page = await h.openCalculator(env.browser, fromDisk, query);
        try {
          await h.typeScript(page, script);
          const {rgb, matched} = await h.canvasMatching(page, native.rgb);
          assert.ok(matched, h.pictureMismatch(`${kind}-${name}`, native, rgb));
          assert.deepEqual(page.orbivexProblems, [], 'errors on the page');
        } finally {
          await page.close();
        }
      });
    }

    test('the station is kept in the browser across a reload', async () => {
      const script = 'F432   <Enter>W100   <Enter><F3>';
      const page = await h.openCalculator(env.browser, fromDisk, '', {keepStation: true});
      try {
        await page.evaluate(() => window.localStorage.removeItem('orbivex-station'));
        await page.reload();
        await firstFrame(page);
        await h.typeScript(page, script);
        const text = await page.evaluate(() => window.localStorage.getItem('orbivex-station'));
        const kept = JSON.parse(text);
        assert.deepEqual([kept.frequency, kept.powerWatts, kept.antennaType], [432, 100, 'yagi']);
        await page.reload();
        await firstFrame(page);
        const native = nativeFrom(text);
        const {rgb, matched} = await h.canvasMatching(page, native.rgb);
        assert.ok(matched, h.pictureMismatch(`${kind}-FileKeptStation`, native, rgb));
        await page.evaluate(() => window.localStorage.removeItem('orbivex-station'));
      } finally {
        await page.close();
      }
    });

    test('W in the help offers ORBI-VEX.DOC with the native bytes', {skip: kind === 'chromium' ? false :
      'downloads are watched through Chromium\'s protocol'}, async () => {
      const native = h.runNative('<F1>W');
      const expected = fs.readFileSync(path.join(native.dir, 'ORBI-VEX.DOC'));
      const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'orbivex-downloads-'));
      const page = await h.openCalculator(env.browser, fromDisk);
      try {
        await page.orbivexCdp.send('Page.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
        await h.typeScript(page, '<F1>W');
        const file = path.join(downloads, 'ORBI-VEX.DOC');
        const until = Date.now() + 5000;
        while (!fs.existsSync(file) && Date.now() < until) await new Promise((r) => setTimeout(r, 20));
        assert.ok(fs.existsSync(file), 'no download arrived');
        assert.ok(fs.readFileSync(file).equals(expected), 'the download differs from the native export');
      } finally {
        await page.close();
        fs.rmSync(downloads, {recursive: true, force: true});
      }
    });
  });
}

describe('the served page as a web app', () => {
  const env = h.useSiteAndBrowser();

  test('the browser finds it installable, with the icon', async () => {
    const page = await h.openCalculator(env.browser, env.site);
    try {
      const {installabilityErrors} = await page.orbivexCdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, []);
      const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
      assert.ok(manifest.icons.some((i) => i.src === 'orbivex.svg'), 'the manifest names the icon');
      const icon = await page.evaluate(async () => (await fetch('orbivex.svg')).status);
      assert.equal(icon, 200);
    } finally {
      await page.close();
    }
  });

  test('after the first visit the page loads and works with the network off', async () => {
    // A server of its own, stopped before the offline reload.
    const site = await h.startServer();
    const page = await h.openCalculator(env.browser, site);
    try {
      // The worker has kept the files and took the page over.
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 10000});
      site.close();
      await page.orbivexCdp.send('Network.enable');
      await page.orbivexCdp.send('Network.emulateNetworkConditions',
                                 {offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
      // The network is off: a request past the worker fails.
      const online = await page.evaluate(() => fetch('no-such-file-' + Date.now()).then(() => true, () => false));
      assert.equal(online, false, 'a request reached the network');
      const script = 'F<Home>144   <Enter><F5>';
      await page.reload();
      await firstFrame(page);
      await h.typeScript(page, script);
      const native = h.runNative(script);
      const {rgb, matched} = await h.canvasMatching(page, native.rgb);
      assert.ok(matched, h.pictureMismatch('Offline', native, rgb));
      // The address parameters too, from the same kept page.
      await page.goto(site.url + '?bg=12&bar=3');
      await firstFrame(page);
      const colours = h.runNative('', ['12', '3']);
      assert.ok((await h.canvasMatching(page, colours.rgb)).matched, 'offline with address parameters');
    } finally {
      await page.orbivexCdp.send('Network.emulateNetworkConditions',
                                 {offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1})
          .catch(() => {});
      await page.close();
    }
  });
});
