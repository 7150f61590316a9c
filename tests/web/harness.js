// SPDX-License-Identifier: GPL-2.0-or-later
// What the browser tests share: a static server for the built site, Debian's
// Chromium (over its DevTools protocol) and Firefox ESR (over WebDriver BiDi)
// driven by puppeteer-core, key scripts in the headless back end's notation
// typed as real key events, the canvas read back as RGB, and the native
// program run headless on the same script for comparison.
'use strict';

const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const {after, before} = require('node:test');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '..', '..');
const siteDir = process.env.ORBIVEX_SITE || path.join(root, 'build-web', 'site');
const nativeProgram = process.env.ORBIVEX_NATIVE || path.join(root, 'build-test', 'orbivex');
const outputDir = process.env.ORBIVEX_WEB_OUTPUT || path.join(root, 'build-web', 'test-output');

const WIDTH = 640;
const HEIGHT = 480;

// --------------------------------------------------------------- the site

const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// Serves `dir` (or extra pages given as {path: html}) on 127.0.0.1.
function startServer(extraPages = {}) {
  const server = http.createServer((req, res) => {
    const pathname = new URL(req.url, 'http://localhost').pathname;
    if (extraPages[pathname] !== undefined) {
      res.writeHead(200, {'Content-Type': contentTypes['.html'], 'Cache-Control': 'no-store'});
      res.end(extraPages[pathname]);
      return;
    }
    const file = path.join(siteDir, pathname === '/' ? 'index.html' : path.normalize(pathname));
    if (!file.startsWith(siteDir)) {
      res.writeHead(403);
      res.end();
      return;
    }
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404);
        res.end();
        return;
      }
      res.writeHead(200, {
        'Content-Type': contentTypes[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
      });
      res.end(data);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close()});
    });
  });
}

// ------------------------------------------------------------ the browser

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch (e) {
        // not here
      }
    }
  }
  return '/usr/bin/chromium';
}

const firefoxPath = process.env.FIREFOX || '/usr/bin/firefox-esr';

// The browsers the picture tests run in: Chromium always, Firefox where it
// is installed (ORBIVEX_BROWSERS=chromium,firefox chooses).
function browserKinds() {
  if (process.env.ORBIVEX_BROWSERS) return process.env.ORBIVEX_BROWSERS.split(',').filter((k) => k);
  return fs.existsSync(firefoxPath) ? ['chromium', 'firefox'] : ['chromium'];
}

async function launchBrowser(kind = 'chromium') {
  if (kind === 'firefox') {
    const browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: firefoxPath,
      protocol: 'webDriverBiDi',
      headless: true,
      // No update checks, telemetry or first-run pages in a test profile.
      extraPrefsFirefox: {'app.update.enabled': false, 'browser.shell.checkDefaultBrowser': false,
                          'datareporting.policy.dataSubmissionEnabled': false},
    });
    browser.orbivexKind = kind;
    return browser;
  }
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'orbivex-chromium-'));
  const args = [
    '--headless',
    '--disable-gpu',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: chromiumPath(), headless: true, args, userDataDir});
  browser.orbivexKind = kind;
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(userDataDir, {recursive: true, force: true});
  };
  return browser;
}

// Records every oscillator the page starts and stops (and their context), before any script of
// the page runs: what the tone test observes.
function instrumentAudio() {
  window.__tones = [];
  const start = OscillatorNode.prototype.start;
  const stop = OscillatorNode.prototype.stop;
  OscillatorNode.prototype.start = function (when) {
    const tone = {hz: this.frequency.value, type: this.type, start: when, stop: null, played: false};
    window.__tones.push(tone);
    this.__tone = tone;
    // The context the tones sound in, kept by the program to itself.
    window.__audio = this.context;
    // The ended event comes once the audio output has played the wave to
    // its stop time: the tone was heard, not only scheduled.
    this.addEventListener('ended', () => {
      tone.played = true;
    });
    return start.apply(this, arguments);
  };
  OscillatorNode.prototype.stop = function (when) {
    if (this.__tone) this.__tone.stop = when;
    return stop.apply(this, arguments);
  };
}

// Opens the page (with `query`, e.g. "?bg=12&bar=3") and waits until the
// program shows its first picture and waits for a key. With
// `options.keepStation` the station kept in the browser is left for it;
// `options.viewport` sets the window (puppeteer's viewport) in place of a
// desktop's.
async function openCalculator(browser, site, query = '', options = {}) {
  const page = await browser.newPage();
  // Pages of one browser share its local storage: each starts from the
  // built-in station unless it is to see the one kept before.
  if (!options.keepStation) {
    await page.evaluateOnNewDocument(() => {
      try {
        window.localStorage.removeItem('orbivex-station');
      } catch (e) {
        // No storage in this browser: nothing kept.
      }
    });
  }
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(m.text());
  });
  await page.evaluateOnNewDocument(instrumentAudio);
  await page.setViewport(options.viewport || {width: 1366, height: 1024});
  await page.goto(site.url + query);
  await page.waitForFunction(
      () => window.Module && window.orbivexPage.status && window.orbivexPage.status.frames >= 1 &&
          window.orbivexPage.status.seen !== undefined,
      {timeout: 15000});
  page.orbivexProblems = problems;
  page.orbivexKind = browser.orbivexKind || 'chromium';
  // Chromium takes its key events over DevTools; Firefox over WebDriver.
  if (page.orbivexKind === 'chromium') page.orbivexCdp = await page.createCDPSession();
  return page;
}

// --------------------------------------------------------- typing scripts

// The keys to type come from the program's own tables, written by the
// native build (tests/web/key_table.cpp): the US key and Shift state of
// every printable character, and the key of every named key of the notation.
const keyTablePath = process.env.ORBIVEX_KEY_TABLE || path.join(root, 'build-test', 'tests', 'web', 'key_table.json');
let keyTableCache = null;
function keyTable() {
  if (!keyTableCache) keyTableCache = JSON.parse(fs.readFileSync(keyTablePath, 'utf8'));
  return keyTableCache;
}

// Windows virtual-key codes, which Chromium's key events carry beside the
// code: letters, digits and function keys follow a rule, the rest by code
// (a keypad key with Num Lock off takes that of the key value it reports).
const virtualKeys = {
  Space: 32, Enter: 13, Escape: 27, Backspace: 8, Tab: 9, Minus: 189, Equal: 187, BracketLeft: 219,
  BracketRight: 221, Semicolon: 186, Quote: 222, Backquote: 192, Backslash: 220, Comma: 188, Period: 190,
  Slash: 191, ArrowUp: 38, ArrowDown: 40, ArrowLeft: 37, ArrowRight: 39, Home: 36, End: 35, PageUp: 33,
  PageDown: 34, Insert: 45, Delete: 46, ShiftLeft: 16, ShiftRight: 16, ControlLeft: 17, ControlRight: 17,
  AltLeft: 18, AltRight: 18, CapsLock: 20, NumLock: 144, ScrollLock: 145, MetaLeft: 91, ContextMenu: 93,
  PrintScreen: 44,
};

function virtualKey(code, key) {
  let m;
  if ((m = /^Key([A-Z])$/.exec(code))) return m[1].charCodeAt(0);
  if ((m = /^Digit(\d)$/.exec(code))) return 48 + Number(m[1]);
  if ((m = /^F(\d+)$/.exec(code))) return 111 + Number(m[1]);
  const vk = virtualKeys[code] !== undefined ? virtualKeys[code] : virtualKeys[key];
  if (vk === undefined) throw new Error(`no virtual-key code for ${code}`);
  return vk;
}

// The DOM key value and location of a key that types no character.
function namedKey(code, key) {
  const modifier = /^(Shift|Control|Alt|Meta)(Left|Right)$/.exec(code);
  const value = key || (modifier ? modifier[1] : code);
  const location = modifier ? (modifier[2] === 'Left' ? 1 : 2) : code.startsWith('Numpad') ? 3 : 0;
  const press = {code, key: value, vk: virtualKey(code, value)};
  if (location) press.location = location;
  if (code === 'Enter') press.text = '\r';
  return press;
}

const MOD_ALT = 1;
const MOD_SHIFT = 8;

// One physical key: code, key value, virtual-key code, text, location.
function keyOfCharacter(ch) {
  const entry = keyTable().characters[ch];
  if (!entry) throw new Error(`no US key types ${JSON.stringify(ch)}`);
  const press = {code: entry.code, key: ch, vk: virtualKey(entry.code, ch), text: ch};
  if (entry.shift) press.shift = true;
  return press;
}

// The script as a list of actions: {press: key, alt?} or {wait: ms}.
function parseScript(script) {
  const actions = [];
  for (let i = 0; i < script.length; ++i) {
    const ch = script[i];
    if (ch !== '<') {
      actions.push({press: keyOfCharacter(ch)});
      continue;
    }
    const end = script.indexOf('>', i);
    if (end < 0) throw new Error(`unclosed < in ${script}`);
    const name = script.slice(i + 1, end);
    i = end;
    // Every name but <wait:ms> is in the program's list, patterns included.
    const named = keyTable().names[name];
    let m;
    if (named && named.character) {
      actions.push({press: keyOfCharacter(named.character)});
    } else if (named) {
      const action = {press: namedKey(named.code, named.key)};
      if (named.alt) action.alt = true;
      actions.push(action);
    } else if ((m = /^wait:(\d+)$/.exec(name))) {
      actions.push({wait: Number(m[1])});
    } else {
      throw new Error(`unknown key name <${name}>`);
    }
  }
  return actions;
}

// WebDriver's code points of the keys that type no character: the same
// physical keys the DevTools events name by their codes (the keypad ones
// with Num Lock off). Caps, Num and Scroll Lock, Menu and Print Screen have
// none, so scripts with them run in Chromium only.
const webDriverKeys = {
  Enter: '\uE007', Escape: '\uE00C', Backspace: '\uE003', Tab: '\uE004',
  ArrowUp: '\uE013', ArrowDown: '\uE015', ArrowLeft: '\uE012', ArrowRight: '\uE014',
  Home: '\uE011', End: '\uE010', PageUp: '\uE00E', PageDown: '\uE00F', Insert: '\uE016', Delete: '\uE017',
  Numpad9: '\uE054', Numpad3: '\uE055', Numpad1: '\uE056', Numpad7: '\uE057', Numpad4: '\uE058',
  Numpad8: '\uE059', Numpad6: '\uE05A', Numpad2: '\uE05B', Numpad0: '\uE05C', NumpadDecimal: '\uE05D',
  ShiftLeft: '\uE008', ControlLeft: '\uE009', AltLeft: '\uE00A', MetaLeft: '\uE03D',
  ShiftRight: '\uE050', ControlRight: '\uE051', AltRight: '\uE052',
};
for (let n = 1; n <= 12; ++n) webDriverKeys['F' + n] = String.fromCharCode(0xE031 + n - 1);

function webDriverValue(key) {
  if (webDriverKeys[key.code]) return webDriverKeys[key.code];
  if (key.key && [...key.key].length === 1) return key.key;
  return null;
}

// Whether every key of `script` can be typed in a browser of `kind`.
function typeable(kind, script) {
  if (kind !== 'firefox') return true;
  return parseScript(script).every((a) => a.wait !== undefined || webDriverValue(a.press) !== null);
}

async function dispatch(page, type, key, modifiers) {
  if (page.orbivexKind === 'firefox') {
    const value = webDriverValue(key);
    if (value === null) throw new Error(`WebDriver has no key ${key.code}`);
    // WebDriver keeps the modifier state itself from the keys held.
    await (type === 'keyUp' ? page.keyboard.up(value) : page.keyboard.down(value));
    return;
  }
  await page.orbivexCdp.send('Input.dispatchKeyEvent', {
    type,
    modifiers,
    key: key.key,
    code: key.code,
    windowsVirtualKeyCode: key.vk,
    nativeVirtualKeyCode: key.vk,
    location: key.location || 0,
    text: type === 'keyDown' ? key.text : undefined,
    unmodifiedText: type === 'keyDown' ? key.text : undefined,
  });
}

const altKey = namedKey('AltLeft');
const shiftKey = namedKey('ShiftLeft');

// Presses one key as a person would: modifiers down first, the key down and
// up, the modifiers up.
async function press(page, action) {
  const key = action.press;
  let modifiers = 0;
  if (action.alt) {
    await dispatch(page, 'rawKeyDown', altKey, MOD_ALT);
    modifiers |= MOD_ALT;
  }
  if (key.shift) {
    await dispatch(page, 'rawKeyDown', shiftKey, modifiers | MOD_SHIFT);
    modifiers |= MOD_SHIFT;
  }
  await dispatch(page, key.text && !action.alt ? 'keyDown' : 'rawKeyDown', key, modifiers);
  await dispatch(page, 'keyUp', key, modifiers);
  if (key.shift) {
    modifiers &= ~MOD_SHIFT;
    await dispatch(page, 'keyUp', shiftKey, modifiers);
  }
  if (action.alt) await dispatch(page, 'keyUp', altKey, 0);
}

// Waits until the program has handled every key event sent so far and
// waits for the next one (or has ended).
async function settle(page, timeout = 10000) {
  await page.waitForFunction(() => {
    const s = window.orbivexPage.status;
    return s.ended || s.seen >= s.events;
  }, {timeout, polling: 5});
}

// Types a key script into the page, letting the program take each key
// before the next, as the headless back end hands them over one by one.
async function typeScript(page, script) {
  for (const action of parseScript(script)) {
    if (action.wait !== undefined) {
      await new Promise((resolve) => setTimeout(resolve, action.wait));
    } else {
      await press(page, action);
    }
    await settle(page);
  }
}

// ------------------------------------------------------------ the pictures

// The canvas as packed RGB bytes.
async function canvasRgb(page) {
  const base64 = await page.evaluate(() => {
    const data = Module.canvas.getContext('2d').getImageData(0, 0, 640, 480).data;
    const rgb = new Uint8Array(640 * 480 * 3);
    for (let i = 0, j = 0; i < data.length; i += 4, j += 3) {
      rgb[j] = data[i];
      rgb[j + 1] = data[i + 1];
      rgb[j + 2] = data[i + 2];
    }
    let binary = '';
    for (let i = 0; i < rgb.length; i += 0x8000) binary += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
    return btoa(binary);
  });
  return Buffer.from(base64, 'base64');
}

function crc32(buffer) {
  let crc = ~0;
  for (const byte of buffer) {
    crc ^= byte;
    for (let k = 0; k < 8; ++k) crc = (crc >>> 1) ^ (0xEDB88320 & -(crc & 1));
  }
  return ~crc >>> 0;
}

// Decodes an 8-bit RGB or RGBA, non-interlaced PNG (a file, or its bytes)
// into packed RGB.
function decodePng(file) {
  const data = Buffer.isBuffer(file) ? file : fs.readFileSync(file);
  let offset = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const idat = [];
  while (offset < data.length) {
    const length = data.readUInt32BE(offset);
    const type = data.toString('ascii', offset + 4, offset + 8);
    const body = data.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6)) {
        throw new Error(`${file}: only 8-bit RGB/RGBA PNGs without interlace are read`);
      }
      channels = body[9] === 2 ? 3 : 4;
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a);
        const pb = Math.abs(p - b);
        const pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = v & 0xFF;
    }
  }
  if (channels === 3) return {width, height, rgb: pixels};
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0, j = 0; i < pixels.length; i += 4, j += 3) pixels.copy(rgb, j, i, i + 3);
  return {width, height, rgb};
}

function encodePng(rgb, file) {
  const chunk = (type, body) => {
    const length = Buffer.alloc(4);
    length.writeUInt32BE(body.length);
    const typed = Buffer.concat([Buffer.from(type, 'ascii'), body]);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(typed));
    return Buffer.concat([length, typed, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(WIDTH, 0);
  header.writeUInt32BE(HEIGHT, 4);
  header[8] = 8;
  header[9] = 2;
  const raw = Buffer.alloc((WIDTH * 3 + 1) * HEIGHT);
  for (let y = 0; y < HEIGHT; ++y) rgb.copy(raw, y * (WIDTH * 3 + 1) + 1, y * WIDTH * 3, (y + 1) * WIDTH * 3);
  fs.mkdirSync(path.dirname(file), {recursive: true});
  fs.writeFileSync(file, Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A]), chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0)),
  ]));
}

// The 8x16 cells (column, row) in which two pictures differ.
function differingCells(a, b) {
  const cells = new Set();
  for (let i = 0; i < a.length; i += 3) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) {
      const pixel = i / 3;
      cells.add(`${Math.floor((pixel % WIDTH) / 8)},${Math.floor(pixel / WIDTH / 16)}`);
    }
  }
  return [...cells];
}

// ------------------------------------------------------- the native side

// Runs the native program headless on `script` in a fresh folder and
// returns its picture, text dump, state report and the folder. The help is
// worded as the page words it, unless `options.desktopHelp`.
function runNative(script, colourArgs = [], options = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'orbivex-native-'));
  execFileSync(nativeProgram, ['--headless', '--keys', script, '--screenshot', 'picture.png', '--text', 'screen.txt',
                               '--report', 'report.json', ...(options.desktopHelp ? [] : ['--page-help']),
                               ...colourArgs],
               {cwd: dir, stdio: ['ignore', 'ignore', 'pipe']});
  const result = {
    dir,
    rgb: decodePng(path.join(dir, 'picture.png')).rgb,
    text: fs.readFileSync(path.join(dir, 'screen.txt'), 'utf8').split('\n'),
    report: JSON.parse(fs.readFileSync(path.join(dir, 'report.json'), 'utf8')),
  };
  return result;
}

// Reads the canvas until it shows `expected` exactly (the blinking cursor
// is off half the time; the native picture is taken with it off) or
// `timeoutMs` passes; returns the last canvas and whether it matched.
async function canvasMatching(page, expected, timeoutMs = 1500) {
  const until = Date.now() + timeoutMs;
  let rgb;
  do {
    rgb = await canvasRgb(page);
    if (rgb.equals(expected)) return {rgb, matched: true};
    await new Promise((resolve) => setTimeout(resolve, 20));
  } while (Date.now() < until);
  return {rgb, matched: false};
}

// A failure message naming the differing cells with the native text of
// their rows; writes both pictures into the output folder.
function pictureMismatch(name, nativeResult, canvas) {
  encodePng(nativeResult.rgb, path.join(outputDir, `${name}-NATIVE.png`));
  encodePng(canvas, path.join(outputDir, `${name}-ACTUAL.png`));
  const cells = differingCells(nativeResult.rgb, canvas);
  const rows = [...new Set(cells.map((c) => Number(c.split(',')[1])))].sort((a, b) => a - b);
  return `${name}: the canvas differs from the native picture in ${cells.length} cells ` +
      `(${cells.slice(0, 12).join(' ')}${cells.length > 12 ? ' ...' : ''}); native rows:\n` +
      rows.map((r) => `  ${String(r).padStart(2)}: ${nativeResult.text[r]}`).join('\n') +
      `\n  pictures: ${outputDir}/${name}-NATIVE.png and -ACTUAL.png`;
}

// One served site and one browser for the tests of the enclosing suite,
// started before the first and closed after the last: `env.site`,
// `env.browser`, in a browser of `kind` (`env.kind`).
function useSiteAndBrowser(kind = 'chromium') {
  const env = {kind};
  before(async () => {
    env.site = await startServer();
    env.browser = await launchBrowser(kind);
  });
  after(async () => {
    await env.browser.close();
    env.site.close();
  });
  return env;
}

module.exports = {
  useSiteAndBrowser,
  browserKinds,
  typeable,
  WIDTH,
  HEIGHT,
  canvasMatching,
  canvasRgb,
  decodePng,
  differingCells,
  dispatch,
  encodePng,
  launchBrowser,
  nativeProgram,
  openCalculator,
  outputDir,
  parseScript,
  pictureMismatch,
  press,
  runNative,
  settle,
  siteDir,
  startServer,
  typeScript,
};
