// SPDX-License-Identifier: GPL-2.0-or-later
// Speed and size of the browser build, measured in Debian's headless
// Chromium: the .wasm's size, page load to first frame, key to changed
// canvas, the idle CPU of all the browser's processes with the cursor
// blinking against the same browser showing the same page static and
// blinking one cell by its own timer (one run, in turns, at a desktop's
// size and a phone's), and one keystroke with commit.
//
//   bench/web_bench.sh            (builds the site, then runs this)
//   IDLE_SECONDS=30 ROUNDS=5 bench/web_bench.sh   (default 3 rounds of 20 s)
//   IDLE_SIZES=phone bench/web_bench.sh          (the idle CPU at one size only)
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const {pathToFileURL} = require('node:url');
const zlib = require('node:zlib');
const h = require('../tests/web/harness');

const LOADS = Number(process.env.LOADS || 15);
const KEY_REPEATS = Number(process.env.KEY_REPEATS || 20);
const IDLE_SECONDS = Number(process.env.IDLE_SECONDS || 20);
const ROUNDS = Number(process.env.ROUNDS || 3);
const CLOCK_TICKS = 100;  // USER_HZ of /proc/<pid>/stat on Linux

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function stats(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mean = values.reduce((s, v) => s + v, 0) / values.length;
  return {mean, median: sorted[Math.floor(sorted.length / 2)], max: sorted[sorted.length - 1]};
}
const ms = (v) => `${v.toFixed(2)} ms`;

// CPU time (utime + stime, in seconds) of `pid` and each of its
// descendants, by process id.
function treeCpu(rootPid) {
  const children = new Map();
  const cpu = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
    } catch (e) {
      continue;
    }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const ppid = Number(fields[1]);
    cpu.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / CLOCK_TICKS);
    if (!children.has(ppid)) children.set(ppid, []);
    children.get(ppid).push(Number(entry));
  }
  const tree = new Map();
  const stack = [rootPid];
  while (stack.length) {
    const pid = stack.pop();
    tree.set(pid, cpu.get(pid) || 0);
    stack.push(...(children.get(pid) || []));
  }
  return tree;
}

// The browser's CPU share over `seconds`: what each process that is there
// at the end used meanwhile (all of it for one started meanwhile). A
// process that ended meanwhile (the renderer of a closed tab) is left out
// rather than counted back from its total, which made shares negative.
async function idleShare(browser, seconds) {
  const pid = browser.process().pid;
  const before = treeCpu(pid);
  const t0 = process.hrtime.bigint();
  await sleep(seconds * 1000);
  const after = treeCpu(pid);
  const wall = Number(process.hrtime.bigint() - t0) / 1e9;
  let used = 0;
  for (const [p, total] of after) used += total - (before.get(p) || 0);
  return {share: used / wall, processes: after.size};
}

// The page as the program shows it, with its picture drawn once and nothing
// running: the same page, its own scripts and layout, only the program left
// out. With `blink`, a timer of the page itself redraws one 8 x 16 cell,
// on and off, at the cursor's rate (two timer ticks on, two off): what
// showing a blink costs the browser with no program behind it.
function staticPage(rgbBase64, blink = false) {
  const index = fs.readFileSync(path.join(h.siteDir, 'index.html'), 'utf8');
  const script = `<script>
    (function () {
      const bytes = Uint8Array.from(atob('${rgbBase64}'), (c) => c.charCodeAt(0));
      const canvas = document.getElementById('canvas');
      const context = canvas.getContext('2d', {alpha: false, desynchronized: true});
      const image = context.createImageData(640, 480);
      for (let i = 0, j = 0; j < bytes.length; i += 4, j += 3) {
        image.data[i] = bytes[j]; image.data[i + 1] = bytes[j + 1]; image.data[i + 2] = bytes[j + 2];
        image.data[i + 3] = 255;
      }
      context.putImageData(image, 0, 0);
      if (${blink}) {
        const cell = context.createImageData(8, 16);
        let on = false;
        setInterval(() => {
          on = !on;
          cell.data.fill(on ? 255 : 0);
          for (let i = 3; i < cell.data.length; i += 4) cell.data[i] = 255;
          context.putImageData(cell, 200, 7 * 16);
        }, 2 * 65536 / 1193.182);
      }
    })();
  </script>`;
  // The program's template stays, empty: the page starts nothing.
  const page = index.replace(/<template id="program"><script src="orbivex.js"><\/script><\/template>/,
                             () => '<template id="program"></template>' + script);
  if (page === index) throw new Error('index.html no longer loads orbivex.js as the bench expects');
  return page;
}

// Records when the canvas changes and when keys arrive, before the page runs.
function instrumentCanvas() {
  window.__puts = [];
  window.__keys = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function () {
    window.__puts.push(performance.now());
    return put.apply(this, arguments);
  };
  // When the key event was made, and when the page began to handle it.
  window.addEventListener('keydown', (e) => window.__keys.push([e.timeStamp, performance.now()]), true);
}

async function main() {
  const wasm = fs.readFileSync(path.join(h.siteDir, 'orbivex.wasm'));
  const js = fs.readFileSync(path.join(h.siteDir, 'orbivex.js'));
  const results = [];
  const report = (what, figure, limit) => {
    results.push([what, figure, limit]);
    console.log(`${what.padEnd(46)} ${figure.padEnd(34)} ${limit}`);
  };
  console.log(`${'what'.padEnd(46)} ${'figure'.padEnd(34)} limit`);
  report('.wasm size', `${(wasm.length / 1024).toFixed(1)} KB`, '<= 600 KB');
  report('.wasm size gzipped (-9)', `${(zlib.gzipSync(wasm, {level: 9}).length / 1024).toFixed(1)} KB`, '<= 200 KB');
  report('.js size / gzipped', `${(js.length / 1024).toFixed(1)} KB / ${(zlib.gzipSync(js, {level: 9}).length / 1024).toFixed(1)} KB`, '');

  let site = await h.startServer();
  const browser = await h.launchBrowser();
  try {
    // --- load to first frame, without the browser's cache
    const firstFrames = [];
    for (let i = 0; i < LOADS; ++i) {
      const page = await browser.newPage();
      // Neither the browser's cache nor the service worker's.
      await page.setCacheEnabled(false);
      await page.setBypassServiceWorker(true);
      await page.goto(site.url);
      await page.waitForFunction(() => window.Module && Module.orbivexStatus && Module.orbivexStatus.frames >= 1);
      firstFrames.push(await page.evaluate(() => Module.orbivexStatus.firstFrameAt));
      await page.close();
    }
    const load = stats(firstFrames);
    report(`page load to first frame (${LOADS} loads, no cache)`,
           `median ${ms(load.median)}, max ${ms(load.max)}`, '<= 300 ms');

    // --- the page in one file, opened from disk
    const single = path.join(path.dirname(h.siteDir), 'orbivex.html');
    const fromDisk = [];
    for (let i = 0; i < LOADS; ++i) {
      const page = await browser.newPage();
      await page.setCacheEnabled(false);
      await page.goto(pathToFileURL(single).href);
      await page.waitForFunction(() => window.Module && Module.orbivexStatus && Module.orbivexStatus.frames >= 1);
      fromDisk.push(await page.evaluate(() => Module.orbivexStatus.firstFrameAt));
      await page.close();
    }
    const disk = stats(fromDisk);
    report(`orbivex.html (${(fs.statSync(single).size / 1024).toFixed(1)} KB) from disk to first frame`,
           `median ${ms(disk.median)}, max ${ms(disk.max)}`, '<= 300 ms');

    // --- the served page again with the network off: from what the
    // service worker kept at the first visit
    {
      const page = await browser.newPage();
      await page.goto(site.url);
      await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller !== null,
                                 {timeout: 10000});
      const cdp = await page.createCDPSession();
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions',
                     {offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
      const offline = [];
      for (let i = 0; i < LOADS; ++i) {
        await page.reload();
        await page.waitForFunction(() => window.Module && Module.orbivexStatus && Module.orbivexStatus.frames >= 1);
        offline.push(await page.evaluate(() => Module.orbivexStatus.firstFrameAt));
      }
      await page.close();
      const o = stats(offline);
      report(`offline reload to first frame (${LOADS} reloads)`, `median ${ms(o.median)}, max ${ms(o.max)}`,
             '<= 300 ms');
    }

    // --- key to changed canvas, and one keystroke with commit
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(instrumentCanvas);
    await page.setViewport({width: 1366, height: 1024});
    await page.goto(site.url);
    await page.waitForFunction(() => window.Module && Module.orbivexStatus && Module.orbivexStatus.seen !== undefined);
    page.orbivexCdp = await page.createCDPSession();
    const keyLatency = async (script, repeats) => {
      const latencies = [];
      for (let i = 0; i < repeats; ++i) {
        const actions = h.parseScript(typeof script === 'function' ? script(i) : script);
        for (const action of actions.slice(0, -1)) {
          await h.press(page, action);
          await h.settle(page);
        }
        await page.evaluate(() => {
          window.__puts.length = 0;
          window.__keys.length = 0;
        });
        // The key goes down, the program handles it, and only then does
        // it go up: the release is another event for the program to see.
        const key = actions[actions.length - 1].press;
        await h.dispatch(page, key.text ? 'keyDown' : 'rawKeyDown', key, 0);
        await h.settle(page);
        await sleep(30);
        const {keys, puts, seenAt} = await page.evaluate(
            () => ({keys: window.__keys, puts: window.__puts, seenAt: Module.orbivexStatus.seenAt}));
        await h.dispatch(page, 'keyUp', key, 0);
        await h.settle(page);
        const [madeAt, dispatchedAt] = keys[0];
        const firstPut = puts.find((t) => t >= madeAt);
        latencies.push({changed: firstPut - madeAt, handled: seenAt - dispatchedAt});
      }
      return latencies;
    };
    const kinds = [
      ['a typed digit (one cell)', 'D<Home>5'],
      ['Enter: commit and redraw of every field', (i) => `D<Home>${100 + i}   <Enter>`],
      ['F9: background colour (whole picture)', '<F9>'],
      ['F1, then Page Down/Up: help page (whole screen)', (i) => (i === 0 ? '<F1>' : i % 2 ? '<PgDn>' : '<PgUp>')],
    ];
    const commits = [];
    for (const [name, script] of kinds) {
      const l = await keyLatency(script, KEY_REPEATS);
      const changed = stats(l.map((x) => x.changed));
      report(`key to changed canvas: ${name}`, `mean ${ms(changed.mean)}, max ${ms(changed.max)}`, '<= 16.7 ms');
      if (name.startsWith('Enter')) commits.push(...l.map((x) => x.handled));
      if (name.startsWith('F1')) await h.typeScript(page, '<Esc>');
    }
    const commit = stats(commits);
    report('one keystroke with commit (Enter handled to idle)', `mean ${ms(commit.mean)}, max ${ms(commit.max)}`, '<= 2 ms');

    // --- idle CPU of the whole browser: the program with its blinking
    // cursor, the same page drawn once with nothing running, and that page
    // blinking one cell by itself; each in a fresh browser, in turns, the
    // medians of ROUNDS turns.
    const picture = (await h.canvasRgb(page)).toString('base64');
    await page.close();
    for (const other of await browser.pages()) await other.close();
    site.close();
    site = await h.startServer({'/static.html': staticPage(picture), '/blink.html': staticPage(picture, true)});
    // At a desktop's size and at a phone's (390 x 844 at 3, with the key
    // pad), the page and its bare counterparts with the same canvas
    // settings and layout.
    const sizes = [['desktop 1366x1024', {width: 1366, height: 1024}],
                   ['phone 390x844 @3', {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true}]];
    // IDLE_SIZES=phone (or desktop) measures the one size only.
    const wanted = process.env.IDLE_SIZES ? process.env.IDLE_SIZES.split(',') : null;
    for (const [sizeName, viewport] of sizes.filter(([n]) => !wanted || wanted.some((w) => n.startsWith(w)))) {
      const shares = {program: [], still: [], pageBlink: []};
      let processes = 0;
      for (let round = 0; round < ROUNDS; ++round) {
        for (const [kind, url] of [['still', 'static.html'], ['program', ''], ['pageBlink', 'blink.html']]) {
          // Each in a browser of its own: a tab closed just before leaves
          // work behind (its process winding down, the service worker of the
          // origin) that would be counted against the next.
          const own = await h.launchBrowser();
          try {
            const tab = await own.newPage();
            await tab.setViewport(viewport);
            await tab.goto(site.url + url);
            if (kind === 'program') {
              await tab.waitForFunction(() => window.Module && Module.orbivexStatus && Module.orbivexStatus.frames >= 1);
            }
            await sleep(3000);
            const measured = await idleShare(own, IDLE_SECONDS);
            shares[kind].push(measured.share);
            processes = Math.max(processes, measured.processes);
          } finally {
            await own.close();
          }
        }
      }
      const program = stats(shares.program).median;
      const still = stats(shares.still).median;
      const pageBlink = stats(shares.pageBlink).median;
      const pct = (v) => `${(v * 100).toFixed(2)} % of a core`;
      const each = (list) => list.map((v) => (v * 100).toFixed(2)).join(', ');
      report(`${sizeName}: idle CPU, cursor blinking (${ROUNDS} x ${IDLE_SECONDS} s, ${processes} processes)`,
             `${pct(program)} (${each(shares.program)})`, '');
      report(`${sizeName}: idle CPU, static page of the same size`, `${pct(still)} (${each(shares.still)})`, '');
      report(`${sizeName}: ratio blinking / static`, `${(program / Math.max(still, 1e-9)).toFixed(2)}x`, '<= 1.5x');
      report(`${sizeName}: idle CPU, static page blinking one cell itself`, `${pct(pageBlink)} (${each(shares.pageBlink)})`, '');
      report(`${sizeName}: ratio blinking / page blinking one cell`,
             `${(program / Math.max(pageBlink, 1e-9)).toFixed(2)}x`, '<= 1.3x');
    }
  } finally {
    await browser.close();
    site.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
