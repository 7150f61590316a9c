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
const {describe, test} = require('node:test');
const puppeteer = require('puppeteer-core');
const h = require('./harness');

const singleFile = process.env.ORBIVEX_SINGLE_FILE || path.join(path.dirname(h.siteDir), 'orbivex.html');
const singleUrl = pathToFileURL(singleFile).href;

async function firstFrame(page) {
  await page.waitForFunction(
      () => window.Module && Module.orbivexStatus && Module.orbivexStatus.frames >= 1 &&
          Module.orbivexStatus.seen !== undefined,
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

describe('the page in one file, from disk, in Chromium', () => {
  const env = h.useSiteAndBrowser();

  test('the file loads nothing but itself', async () => {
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
      const page = await h.openCalculator(env.browser, {url: singleUrl}, query);
      try {
        await h.typeScript(page, script);
        const {rgb, matched} = await h.canvasMatching(page, native.rgb);
        assert.ok(matched, h.pictureMismatch(name, native, rgb));
        assert.deepEqual(page.orbivexProblems, [], 'errors on the page');
      } finally {
        await page.close();
      }
    });
  }

  test('the station is kept in the browser across a reload', async () => {
    const script = 'F432   <Enter>W100   <Enter><F3>';
    const page = await h.openCalculator(env.browser, {url: singleUrl}, '', {keepStation: true});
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
      const {rgb, matched} = await h.canvasMatching(page, nativeFrom(text).rgb);
      assert.ok(matched, h.pictureMismatch('FileKeptStation', nativeFrom(text), rgb));
    } finally {
      await page.close();
    }
  });

  test('W in the help offers ORBI-VEX.DOC with the native bytes', async () => {
    const native = h.runNative('<F1>W');
    const expected = fs.readFileSync(path.join(native.dir, 'ORBI-VEX.DOC'));
    const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'orbivex-downloads-'));
    const page = await h.openCalculator(env.browser, {url: singleUrl});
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

// Firefox is driven over WebDriver BiDi, which has no raw key events of
// Chromium's protocol: its keys are typed through puppeteer's keyboard.
const firefoxKeys = {
  Enter: 'Enter', Esc: 'Escape', Home: 'Home', End: 'End', Up: 'ArrowUp', Down: 'ArrowDown', PgDn: 'PageDown',
  PgUp: 'PageUp', F1: 'F1', F3: 'F3', F5: 'F5', F9: 'F9', F11: 'F11',
};

async function typeInFirefox(page, script) {
  for (let i = 0; i < script.length; ++i) {
    if (script[i] === '<') {
      const end = script.indexOf('>', i);
      const name = script.slice(i + 1, end);
      i = end;
      if (name === 'A-x') {
        await page.keyboard.down('Alt');
        await page.keyboard.press('x');
        await page.keyboard.up('Alt');
      } else {
        assert.ok(firefoxKeys[name], `no Firefox key for <${name}>`);
        await page.keyboard.press(firefoxKeys[name]);
      }
    } else {
      await page.keyboard.press(script[i]);
    }
    await h.settle(page);
  }
}

function firefoxPath() {
  for (const candidate of [process.env.FIREFOX, '/usr/bin/firefox-esr', '/usr/bin/firefox']) {
    if (candidate && fs.existsSync(candidate)) return candidate;
  }
  return null;
}

describe('the page in one file, from disk, in Firefox', {skip: firefoxPath() ? false : 'no Firefox installed'}, () => {
  let browser;
  let profile;
  const {before, after} = require('node:test');
  before(async () => {
    profile = fs.mkdtempSync(path.join(os.tmpdir(), 'orbivex-firefox-'));
    browser = await puppeteer.launch({browser: 'firefox', executablePath: firefoxPath(), headless: true,
                                      userDataDir: profile});
  });
  after(async () => {
    if (browser) await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  });

  async function open(query = '') {
    const page = await browser.newPage();
    await page.setViewport({width: 1366, height: 1024});
    await page.goto(singleUrl + query);
    await firstFrame(page);
    await page.focus('#canvas');
    return page;
  }

  for (const [name, script, query = '', colourArgs = []] of cases) {
    test(`${name}: ${script || '(no keys)'} ${query}`, async () => {
      const native = h.runNative(script, colourArgs);
      const page = await open(query);
      try {
        await page.evaluate(() => window.localStorage.removeItem('orbivex-station'));
        await typeInFirefox(page, script);
        const {rgb, matched} = await h.canvasMatching(page, native.rgb);
        assert.ok(matched, h.pictureMismatch(`Firefox${name}`, native, rgb));
      } finally {
        await page.close();
      }
    });
  }

  test('the station is kept in the browser across a reload', async () => {
    const script = 'F432   <Enter><F3>';
    const page = await open();
    try {
      await page.evaluate(() => window.localStorage.removeItem('orbivex-station'));
      await page.reload();
      await firstFrame(page);
      await page.focus('#canvas');
      await typeInFirefox(page, script);
      const text = await page.evaluate(() => window.localStorage.getItem('orbivex-station'));
      const kept = JSON.parse(text);
      assert.deepEqual([kept.frequency, kept.antennaType], [432, 'yagi']);
      await page.reload();
      await firstFrame(page);
      const {rgb, matched} = await h.canvasMatching(page, nativeFrom(text).rgb);
      assert.ok(matched, h.pictureMismatch('FirefoxKeptStation', nativeFrom(text), rgb));
      await page.evaluate(() => window.localStorage.removeItem('orbivex-station'));
    } finally {
      await page.close();
    }
  });
});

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
