// SPDX-License-Identifier: GPL-2.0-or-later
// A new build reaches a visitor who has the old one kept: a server with
// ordinary caching headers (Last-Modified three days old, no Cache-Control,
// so that the browser's HTTP cache may answer for hours) serves one build
// and then another. The old page keeps running and says on its key line
// that a new version is ready; the next load is the new build, its files
// all new (none of the old build's from the HTTP cache under the new
// version's name).
'use strict';

const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const {after, before, describe, test} = require('node:test');
const h = require('./harness');

const root = path.resolve(__dirname, '..', '..');
const contentTypes = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
                      '.wasm': 'application/wasm', '.svg': 'image/svg+xml',
                      '.webmanifest': 'application/manifest+json'};

// A copy of the built site whose page.js says which build it is, with the
// service worker written for it as the build writes it.
function siteCopy(mark) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `orbivex-${mark}-`));
  for (const name of fs.readdirSync(h.siteDir)) {
    const file = path.join(h.siteDir, name);
    if (fs.statSync(file).isFile()) fs.copyFileSync(file, path.join(dir, name));
  }
  fs.appendFileSync(path.join(dir, 'page.js'), `\nwindow.__build = ${JSON.stringify(mark)};\n`);
  fs.appendFileSync(path.join(dir, 'orbivex.css'), `\n/* ${mark} */\n`);
  execFileSync('python3', [path.join(root, 'tools', 'web_bundle.py'), 'worker', '--site', dir, '--template',
                           path.join(root, 'web', 'sw.js'), '--out', path.join(dir, 'sw.js')]);
  return dir;
}

// Serves `state.dir` as an ordinary static server does: Last-Modified
// days old, no Cache-Control, no ETag. Counts the requests per file.
function ordinaryServer(state) {
  const lastModified = new Date(Date.now() - 3 * 86400 * 1000).toUTCString();
  const server = http.createServer((req, res) => {
    const pathname = new URL(req.url, 'http://localhost').pathname;
    const name = pathname === '/' ? 'index.html' : path.basename(pathname);
    const file = path.join(state.dir, name);
    state.requests.push(name);
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404);
        res.end();
        return;
      }
      res.writeHead(200, {'Content-Type': contentTypes[path.extname(name)] || 'application/octet-stream',
                          'Last-Modified': lastModified});
      res.end(data);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({url: `http://127.0.0.1:${server.address().port}/`,
                                                 close: () => server.close()}));
  });
}

async function calculatorShown(page) {
  await page.waitForFunction(() => window.Module && window.orbivexPage.status && window.orbivexPage.status.frames >= 1 &&
                                 window.orbivexPage.status.seen !== undefined, {timeout: 15000});
}

for (const kind of h.browserKinds()) {
  describe(`a new build reaches a visitor with the old one kept, in ${kind}`, () => {
    const env = {};
    before(async () => {
      env.old = siteCopy('old');
      env.new = siteCopy('new');
      env.browser = await h.launchBrowser(kind);
    });
    after(async () => {
      await env.browser.close();
      fs.rmSync(env.old, {recursive: true, force: true});
      fs.rmSync(env.new, {recursive: true, force: true});
    });

    test('the old page says "a new version is ready: reload", and the reload shows the new build', async () => {
      const state = {dir: env.old, requests: []};
      const server = await ordinaryServer(state);
      const page = await env.browser.newPage();
      try {
        await page.goto(server.url);
        await calculatorShown(page);
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 10000});
        const word = () => page.evaluate(() => !document.getElementById('update').hidden);
        assert.equal(await word(), false, 'no word of a new version on the first visit');
        // A second visit of the same build: the kept version answers, and
        // there is nothing new to say.
        await page.reload();
        await calculatorShown(page);
        // The browser's check for a newer worker, run to its end: it finds
        // the same bytes and installs nothing.
        const check = await page.evaluate(async () => {
          const registration = await navigator.serviceWorker.ready;
          await registration.update();
          return {installing: registration.installing !== null, waiting: registration.waiting !== null};
        });
        assert.deepEqual(check, {installing: false, waiting: false}, 'the same build installs no new worker');
        assert.equal(await page.evaluate(() => window.__build), 'old');
        assert.equal(await word(), false, 'no word of a new version when there is none');

        state.dir = env.new;
        await page.reload();
        await calculatorShown(page);
        // The page came from the old version's cache; the new version
        // installs meanwhile and takes the page over.
        await page.waitForFunction(() => !document.getElementById('update').hidden, {timeout: 15000});
        const now = await page.evaluate(() => ({build: window.__build, text: document.getElementById('update').textContent,
                                                focused: document.activeElement && document.activeElement.id}));
        assert.deepEqual(now, {build: 'old', text: 'a new version is ready: reload', focused: 'canvas'},
                         'the old page runs on, keyboard on the picture, and says a new version is ready');
        const keys = await page.evaluate(() => document.getElementById('keys').contains(document.getElementById('update')));
        assert.ok(keys, 'the word stands on the key line');

        await page.reload();
        await calculatorShown(page);
        const loaded = await page.evaluate(async () => ({
          build: window.__build,
          css: (await (await fetch('orbivex.css')).text()).includes('/* new */'),
        }));
        assert.deepEqual(loaded, {build: 'new', css: true}, 'the reload shows the new build, its files all new');
        assert.equal(await word(), false, 'the new build has nothing newer to say');
      } finally {
        await page.close();
        server.close();
      }
    });
  });
}
