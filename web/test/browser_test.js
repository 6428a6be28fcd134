// The web build in Debian's Chromium, headless, served from this machine under
// a sub-path as any static host would: the first frame, the board's factor,
// the hint to click when the page lacks the focus, a typed seed and moves
// against the headless runner's frame for the same keys (in RGB565, the
// canvas's own depth), the same moves made with the mouse and, on a phone, by
// touch, the page's buttons, ?seed, ?play watching a line (the solver's the
// same as on this machine), a refused command line shown on the page, Escape
// leading to the closed page and back; the page as an app: installable,
// playing offline, a new build taken whole, return visits from the kept build;
// every move by keyboard focus, axe-core over every state, more contrast and
// reduced motion; and no page errors anywhere.
// Prints the site's sizes, the time from navigation to the first frame (on
// first and return visits) and the CPU time of an idle frame as figures, and
// writes them to FIGURES_JSON when given and every check ran and passed.
//
//   node browser_test.js SITE_FOLDER TAVREL_DEMO REPOSITORY_ROOT [FIGURES_JSON]
//
// TAVREL_BROWSER_TEST_ONLY=TEXT runs only the checks whose names hold TEXT (and
// fails when no name does), TAVREL_CHROMIUM=PROGRAM drives that Chromium and
// TAVREL_BROWSER_TEST_STACK=1 prints the stack of a failed check.
'use strict';

const childProcess = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { chromium } = require('playwright-core');

const [siteFolder, demoProgram, repositoryRoot, figuresFile] = process.argv.slice(2);
// When and under what load the figures were measured: the start of the run.
const startedAt = new Date().toISOString().replace(/\.\d+Z$/, '+00:00');
const loadAtStart = os.loadavg();
// Only the checks whose names hold this text, while working on them.
const only = process.env.TAVREL_BROWSER_TEST_ONLY || '';
if (!siteFolder || !demoProgram || !repositoryRoot) {
  console.error('usage: node browser_test.js SITE_FOLDER TAVREL_DEMO REPOSITORY_ROOT [FIGURES_JSON]');
  process.exit(2);
}

const boardWidth = 300;
const boardHeight = 450;
// Not the server's root: the page must find its files relative to itself.
const sitePath = '/games/tavrel/';
// Where a check puts a second copy of the site on the same host.
const copyPath = '/copy/tavrel/';
// The seed entry's field is drawn in this colour at this spot.
const entryField = { x: 81, y: 261, colour: 0x203050 };
// A seed and a line of moves that all change the board (feeds, pops, a
// merge, a push): every one must be seen exactly once.
const seed = '123';
const moves = ['2', '2', '2', '2', '9', '6', '3', '5', '7'];

const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// What the server serves: the site's folder, or another build of it, and
// under copyPath the folder of `copy` when a check sets one; or no answer at
// all, as with the network gone.
const served = { folder: siteFolder, copy: null, reachable: true, asked: [] };

function serveSite() {
  const server = http.createServer((request, response) => {
    if (!served.reachable) {
      request.socket.destroy();
      return;
    }
    const { pathname } = new URL(request.url, 'http://127.0.0.1');
    const [base, folder] = served.copy !== null && pathname.startsWith(copyPath)
      ? [copyPath, served.copy] : [sitePath, served.folder];
    const name = pathname === base ? 'index.html' : pathname.slice(base.length);
    const type = contentTypes[path.extname(name)];
    served.asked.push(name);
    if (!pathname.startsWith(base) || name.includes('/') || !type) {
      response.writeHead(404).end();
      return;
    }
    fs.readFile(path.join(folder, name), (error, body) => {
      if (error) {
        response.writeHead(404).end();
      } else {
        response.writeHead(200, { 'Content-Type': type }).end(body);
      }
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve(server));
  });
}

// 8-bit RGB or RGBA, not interlaced: what the headless runner's shot writes.
function decodePng(file) {
  const bytes = fs.readFileSync(file);
  if (bytes.readUInt32BE(0) !== 0x89504e47) throw new Error(`${file} is no PNG`);
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  for (let at = 8; at < bytes.length; ) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colourType, , , interlace] = body.subarray(8);
      channels = { 2: 3, 6: 4 }[colourType];
      if (depth !== 8 || !channels || interlace !== 0) {
        throw new Error(`${file}: depth ${depth}, colour type ${colourType} not read here`);
      }
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const upLeft = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const [a, b, c] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
        predicted = a <= b && a <= c ? left : b <= c ? up : upLeft;
      }
      pixels[y * stride + x] = (line[x] + predicted) & 0xff;
    }
  }
  const rgb565 = [];
  for (let at = 0; at < pixels.length; at += channels) {
    rgb565.push(((pixels[at] >> 3) << 11) | ((pixels[at + 1] >> 2) << 5) | (pixels[at + 2] >> 3));
  }
  return { width, height, rgb565 };
}

// The frame the headless runner draws for these script lines, in RGB565.
function headlessFrame(scriptLines, gamesLog = '') {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrel-browser-test-'));
  try {
    const shot = path.join(folder, 'frame.png');
    const script = path.join(folder, 'keys.txt');
    fs.writeFileSync(script, [...scriptLines, `shot ${shot}`, '-', ''].join('\n'));
    // A data folder of its own: a fresh start, whatever the player's folder holds.
    const env = { ...process.env, XDG_DATA_HOME: path.join(folder, 'data-home') };
    if (gamesLog) {
      fs.mkdirSync(path.join(folder, 'data-home', 'tavrel'), { recursive: true });
      fs.writeFileSync(path.join(folder, 'data-home', 'tavrel', 'games.log'), gamesLog);
    }
    childProcess.execFileSync(demoProgram, [script], { cwd: repositoryRoot, stdio: 'pipe', env });
    return decodePng(shot);
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// The canvas as the page shows it, in RGB565.
async function canvasFrame(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    const rgb565 = new Array(data.length / 4);
    for (let at = 0; at < data.length; at += 4) {
      rgb565[at / 4] = ((data[at] >> 3) << 11) | ((data[at + 1] >> 2) << 5) | (data[at + 2] >> 3);
    }
    return { width: canvas.width, height: canvas.height, rgb565 };
  });
}

function expectSameFrame(shown, expected) {
  if (shown.width !== expected.width || shown.height !== expected.height) {
    throw new Error(`the canvas is ${shown.width}x${shown.height}, the frame ` +
                    `${expected.width}x${expected.height}`);
  }
  let differing = 0;
  let first = -1;
  for (let at = 0; at < expected.rgb565.length; ++at) {
    if (shown.rgb565[at] !== expected.rgb565[at]) {
      differing += 1;
      if (first < 0) first = at;
    }
  }
  if (differing > 0) {
    const x = first % expected.width;
    const y = Math.floor(first / expected.width);
    throw new Error(`${differing} of ${expected.rgb565.length} pixels differ, the first at ` +
                    `(${x}, ${y}): 0x${shown.rgb565[first].toString(16)} shown, ` +
                    `0x${expected.rgb565[first].toString(16)} expected`);
  }
}

// For a frame the game reaches after work of its own (replaying a kept line, a
// page loading): the canvas is looked at again, a frame at a time, until it
// shows the expected frame or the limit passes.
async function waitForSameFrame(page, expected, timeout = 20000) {
  const until = Date.now() + timeout;
  for (;;) {
    try {
      expectSameFrame(await canvasFrame(page), expected);
      return;
    } catch (error) {
      if (Date.now() > until) throw error;
    }
    await waitForFrames(page, 1);
  }
}

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// Counts the frames the game presents (SDL puts each one on the canvas once)
// and notes when the first one came, from the navigation's start.
function countPresentedFrames() {
  window.presentedFrames = 0;
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function countedPut(...args) {
    if (window.presentedFrames === 0) window.firstFrameAt = performance.now();
    window.presentedFrames += 1;
    return put.apply(this, args);
  };
}

async function framesSoFar(page) {
  return page.evaluate(() => window.presentedFrames);
}

async function waitForFrames(page, count) {
  const target = (await framesSoFar(page)) + count;
  await page.waitForFunction((frames) => window.presentedFrames >= frames, target, {
    timeout: 20000,
  });
}

// The game reads which keys are held once a frame: a key is held until two
// frames went by, so one of them saw it, and is let go for as long.
async function pressForFrames(page, key) {
  await page.keyboard.down(key);
  await waitForFrames(page, 2);
  await page.keyboard.up(key);
  await waitForFrames(page, 2);
}

// The time from the navigation to the game's start and to its first frame.
async function waitForFirstFrame(page) {
  await page.waitForFunction(() => window.presentedFrames > 0, null, { timeout: 30000 });
  return page.evaluate(() => ({
    started: performance.getEntriesByName('tavrel-runtime-initialized')[0]?.startTime,
    drawn: window.firstFrameAt,
  }));
}

async function loadFirstFrame(page, query = '') {
  await page.goto(`${siteUrl}${query}`, { waitUntil: 'commit' });
  const times = await waitForFirstFrame(page);
  firstFrameTimes.push(times.drawn);
  gameStartTimes.push(times.started);
}

// Once the service worker serves the page, it has kept the whole site.
async function waitForServiceWorker(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                             { timeout: 30000 });
}

// The name of the cache of the build in a site folder, as its worker has it.
function buildName(folder) {
  const worker = fs.readFileSync(path.join(folder, 'service-worker.js'), 'latin1');
  return /name: '(tavrel-[0-9a-f]+)'/.exec(worker)[1];
}

function sha256Of(file) {
  return crypto.createHash('sha256').update(fs.readFileSync(file)).digest('hex');
}

// A copy of the site with one byte of page.js changed (in a comment), built as
// scripts/web.sh builds: a new service worker, with a new build's name.
function rebuiltSite() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrel-rebuilt-'));
  fs.cpSync(siteFolder, folder, { recursive: true });
  const script = path.join(folder, 'page.js');
  const text = fs.readFileSync(script, 'latin1');
  check(text.startsWith('// The page'), 'page.js no longer starts with the comment changed here');
  fs.writeFileSync(script, `// the page${text.slice('// The page'.length)}`, 'latin1');
  childProcess.execFileSync(path.join(repositoryRoot, 'web', 'write_service_worker.sh'), [folder]);
  return folder;
}

// What the page's service worker hands out for each file of a site folder
// that differs from that folder's file.
async function filesServedOtherThan(page, folder) {
  const names = fs.readdirSync(folder).filter((name) => name !== 'service-worker.js');
  const hashes = await page.evaluate(async (files) => {
    const hex = (digest) => Array.from(new Uint8Array(digest),
                                       (byte) => byte.toString(16).padStart(2, '0')).join('');
    const result = {};
    for (const name of files) {
      const response = await fetch(name);
      result[name] = hex(await crypto.subtle.digest('SHA-256', await response.arrayBuffer()));
    }
    return result;
  }, names);
  return names.filter((name) => hashes[name] !== sha256Of(path.join(folder, name)));
}

// The browser's own count of main-thread task time, over frames of a game
// that waits for a key: what an idle frame costs the page.
async function measureIdleFrames(page) {
  const devtools = await page.context().newCDPSession(page);
  await devtools.send('Performance.enable');
  const taskSeconds = async () => (await devtools.send('Performance.getMetrics')).metrics
    .find((metric) => metric.name === 'TaskDuration').value;
  const frames = 40;
  const before = { task: await taskSeconds(), frames: await framesSoFar(page) };
  await waitForFrames(page, frames);
  const counted = (await framesSoFar(page)) - before.frames;
  idleFrameCpuTimes.push(((await taskSeconds()) - before.task) * 1000 / counted);
  await devtools.detach();
}

async function typeSeed(page, digits) {
  await page.keyboard.down('KeyN');
  const { x, y, colour } = entryField;
  const fieldColour = ((colour >> 19) << 11) | (((colour >> 10) & 0x3f) << 5) | ((colour >> 3) & 0x1f);
  // The entry draws its field once it is open; keys typed before then are dropped.
  await page.waitForFunction(
    ([px, py, expected]) => {
      const [r, g, b] = document.getElementById('canvas').getContext('2d')
        .getImageData(px, py, 1, 1).data;
      return ((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)) === expected;
    },
    [x, y, fieldColour],
    { timeout: 20000 },
  );
  await page.keyboard.up('KeyN');
  await page.keyboard.type(digits);
  // The entry reads its keys as they come and forgets, once it has its answer,
  // any key pressed before it closed: a move waits until the game has started
  // the seed's game and said so.
  await page.evaluate(() => { delete window.gameNews.game; });
  await page.keyboard.press('Enter');
  await waitForNews(page, 'game', `seed=${Number(digits)}&moves=`);
  await waitForFrames(page, 1);
}

// Places on the board, in the game's pixels: the stream, anywhere on the
// stack's case, and the three registers.
const spots = {
  stream: [40, 20],
  stack: [40, 300],
  reg0: [220, 310],
  reg1: [220, 355],
  reg2: [220, 400],
};

// Where a place of the board lies on the page, whatever the board's factor.
async function onPage(page, [x, y]) {
  const box = await page.locator('#canvas').boundingBox();
  return [box.x + ((x + 0.5) * box.width) / boardWidth, box.y + ((y + 0.5) * box.height) / boardHeight];
}

// A drag with the mouse, or a click when both places are the same; each step
// is given frames for the game to see it.
async function mouseGesture(page, from, to = from) {
  await page.mouse.move(...(await onPage(page, spots[from])));
  await page.mouse.down();
  await waitForFrames(page, 2);
  if (to !== from) {
    await page.mouse.move(...(await onPage(page, spots[to])), { steps: 4 });
    await waitForFrames(page, 1);
  }
  await page.mouse.up();
  await waitForFrames(page, 2);
}

// The same by touch, through the browser's own touch events.
async function touchGesture(page, touch, from, to = from) {
  const [x, y] = await onPage(page, spots[from]);
  await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  await waitForFrames(page, 2);
  if (to !== from) {
    const [toX, toY] = await onPage(page, spots[to]);
    await touch.send('Input.dispatchTouchEvent',
                     { type: 'touchMove', touchPoints: [{ x: toX, y: toY }] });
    await waitForFrames(page, 1);
  }
  await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await waitForFrames(page, 2);
}

// Moves by pointer, each with the key of the move it makes: feeds by a tap
// and by a drag, pops, pushes by drags and by a tap on the tile and one on
// its place (the first right after a feed by a tap, which must not swallow
// it). Every one changes the board from seed 123's start.
const pointerMoves = [
  [['stream'], '2'],
  [['stack'], ['reg2'], '3'],
  [['reg2'], ['stack'], '1'],
  [['stream', 'stack'], '2'],
  [['stack', 'reg0'], '9'],
  [['stack'], ['reg1'], '6'],
  [['reg0', 'stack'], '7'],
  [['reg1'], ['stack'], '4'],
];

// The headless runner's script lines for seed 123 and these keys.
function seedAndKeys(keys) {
  const script = ['-', 'KEY_N', `input ${seed}`, '-', '-'];
  for (const key of keys) script.push(`KEY_NUMPAD${key}`, '-');
  return script;
}

let siteUrl = '';
const firstFrameTimes = [];
const returnFrameTimes = [];  // the same on a return visit, from the kept build
const gameStartTimes = [];  // the script, wasm and data loaded, main() called
const idleFrameCpuTimes = [];  // the page's main-thread task time per idle frame
const pageErrors = [];

const checks = [
  ['the first frame is drawn on a canvas of the board\'s size', async (page) => {
    await loadFirstFrame(page);
    const shown = await canvasFrame(page);
    check(shown.width === boardWidth && shown.height === boardHeight,
          `the canvas is ${shown.width}x${shown.height}`);
    check(shown.rgb565.some((pixel) => pixel !== 0), 'the first frame is all black');
    const box = await page.locator('#canvas').boundingBox();
    // 1280x720 holds the board once, centred.
    check(box.width === boardWidth && box.height === boardHeight, `shown ${box.width}x${box.height}`);
    check(Math.abs(box.x + box.width / 2 - 640) <= 1, `not centred across: x ${box.x}`);
    await measureIdleFrames(page);
  }],
  ['the board takes the largest whole factor that fits, and follows a resize', async (page) => {
    await loadFirstFrame(page);
    const sizes = [[1000, 1000, 2], [1920, 1400, 3], [299, 449, 1], [1280, 720, 1]];
    for (const [width, height, factor] of sizes) {
      await page.setViewportSize({ width, height });
      await page.waitForFunction(
        ([w, h]) => document.getElementById('canvas').getBoundingClientRect().width === w &&
                    document.getElementById('canvas').getBoundingClientRect().height === h,
        [boardWidth * factor, boardHeight * factor], { timeout: 5000 },
      ).catch(async () => {
        const box = await page.locator('#canvas').boundingBox();
        throw new Error(`${width}x${height}: the board is shown ${box.width}x${box.height}, ` +
                        `not at factor ${factor}`);
      });
      const shown = await canvasFrame(page);
      check(shown.width === boardWidth, `the canvas itself became ${shown.width} wide`);
    }
  }],
  ['without the focus the page asks for a click, and a click gives it the keys', async (page) => {
    await loadFirstFrame(page);
    check(await page.locator('#hint').isHidden(), 'the hint shows on a focused page');
    // Headless pages always have the focus: the page is told it lost it.
    await page.evaluate(() => {
      document.hasFocus = () => false;
      window.dispatchEvent(new Event('blur'));
    });
    const hint = page.locator('#hint');
    check(await hint.isVisible(), 'no hint on a page without the focus');
    check((await hint.textContent()).includes('Click or tap'), 'the hint does not say what to do');
    await page.evaluate(() => {
      delete document.hasFocus;
    });
    await hint.click();
    check(await hint.isHidden(), 'the hint stays after the click');
    // A feed, which the start of every game allows, changes the board.
    const before = await canvasFrame(page);
    await pressForFrames(page, 'Numpad2');
    const after = await canvasFrame(page);
    check(after.rgb565.some((pixel, at) => pixel !== before.rgb565[at]),
          'the key after the click did not reach the game');
  }],
  ['a typed seed and moves give the headless runner\'s frame, pixel for pixel', async (page) => {
    await loadFirstFrame(page);
    await typeSeed(page, seed);
    for (const move of moves) await pressForFrames(page, `Numpad${move}`);
    const script = ['-', 'KEY_N', `input ${seed}`, '-', '-'];
    for (const move of moves) script.push(`KEY_NUMPAD${move}`, '-');
    expectSameFrame(await canvasFrame(page), headlessFrame(script));
  }],
  ['Undo and Redo take a move back and make it again', async (page) => {
    await loadFirstFrame(page);
    await typeSeed(page, seed);
    for (const move of moves) await pressForFrames(page, `Numpad${move}`);
    const pressButton = async (key) => {
      await page.locator(`#controls button[data-key="${key}"]`).click();
      await waitForFrames(page, 2);
    };
    await pressButton('KEY_U');
    await pressButton('KEY_U');
    expectSameFrame(await canvasFrame(page), headlessFrame(seedAndKeys(moves.slice(0, -2))));
    await pressButton('KEY_Y');
    expectSameFrame(await canvasFrame(page), headlessFrame(seedAndKeys(moves.slice(0, -1))));
    await pressForFrames(page, 'Backspace');
    expectSameFrame(await canvasFrame(page), headlessFrame(seedAndKeys(moves.slice(0, -2))));
  }],
  ['a reload offers the game in play, Continue shows its frame, Share opens it anew', async (page) => {
    await loadFirstFrame(page);
    await typeSeed(page, seed);
    for (const move of moves) await pressForFrames(page, `Numpad${move}`);
    const expected = headlessFrame(seedAndKeys(moves));
    expectSameFrame(await canvasFrame(page), expected);
    check(new URL(page.url()).search === `?seed=${seed}`, `the address is ${page.url()}`);
    // Every write is in the browser's storage once no copy is under way.
    await page.waitForFunction(() => {
      const storage = window.Module.tavrelStorage;
      return storage && storage.copies > 0 && !storage.copying;
    }, null, { timeout: 20000 });
    await page.locator('#share').click();
    const link = await page.locator('#share-link').inputValue();
    check(link === `${siteUrl}?seed=${seed}&moves=${moves.join('')}`, `Share gave ${link}`);

    await page.reload({ waitUntil: 'commit' });
    await waitForFirstFrame(page);
    const resume = page.locator('#continue');
    await resume.waitFor({ state: 'visible', timeout: 20000 });
    check(await resume.textContent() === `Continue ${seed}, move ${moves.length}`,
          `the button says ${await resume.textContent()}`);
    await resume.click();
    await waitForSameFrame(page, expected);
    check(await resume.isHidden(), 'Continue stays after continuing');

    await page.goto(link, { waitUntil: 'commit' });
    await waitForFirstFrame(page);
    await waitForSameFrame(page, expected);
  }],
  ['storage the browser refuses is said on the page, and play goes on', async (page) => {
    // As in a private window that keeps nothing: no IndexedDB at all.
    await page.addInitScript(() => {
      Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true });
    });
    await loadFirstFrame(page);
    const note = page.locator('#storage-note');
    await note.waitFor({ state: 'visible', timeout: 20000 });
    check(/not kept/.test(await note.textContent()), `the note says ${await note.textContent()}`);
    await typeSeed(page, seed);
    for (const move of moves) await pressForFrames(page, `Numpad${move}`);
    expectSameFrame(await canvasFrame(page), headlessFrame(seedAndKeys(moves)));
  }],
  ['the same moves made with the mouse give the same frame', async (page) => {
    await loadFirstFrame(page);
    await typeSeed(page, seed);
    for (const [...gestures] of pointerMoves) {
      gestures.pop();
      for (const [from, to] of gestures) await mouseGesture(page, from, to);
    }
    expectSameFrame(await canvasFrame(page),
                    headlessFrame(seedAndKeys(pointerMoves.map((move) => move.at(-1)))));
  }],
  ['on a phone, touch plays: the seed field, New game, taps and drags', async (page) => {
    await loadFirstFrame(page);
    const box = await page.locator('#canvas').boundingBox();
    check(box.x >= 0 && box.x + box.width <= 390 && box.y >= 0, 'the board is off the screen');
    const button = await page.locator('#new-game').boundingBox();
    check(button.y >= box.y + box.height && button.y + button.height <= 844,
          'the buttons are not below the board on the screen');
    await page.locator('#seed').tap();
    await page.locator('#seed').fill(seed);
    await page.locator('#new-game').tap();
    await waitForFrames(page, 3);
    expectSameFrame(await canvasFrame(page), headlessFrame(seedAndKeys([])));
    const touch = await page.context().newCDPSession(page);
    for (const [...gestures] of pointerMoves) {
      gestures.pop();
      for (const [from, to] of gestures) await touchGesture(page, touch, from, to);
    }
    expectSameFrame(await canvasFrame(page),
                    headlessFrame(seedAndKeys(pointerMoves.map((move) => move.at(-1)))));
  }, { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true,
       hasTouch: true }],
  ['the buttons press the keys of their commands', async (page) => {
    await loadFirstFrame(page);
    const script = ['-'];
    // The help and the tutorial draw once and then wait: the frame is awaited.
    const showsScript = async (what) => {
      const expected = headlessFrame(script);
      let last = null;
      for (const deadline = Date.now() + 20000; Date.now() < deadline;) {
        try {
          return expectSameFrame(await canvasFrame(page), expected);
        } catch (error) {
          last = error;
        }
        await page.waitForTimeout(100);
      }
      throw new Error(`${what}: ${last.message}`);
    };
    const pressButton = (key) => page.locator(`#controls button[data-key="${key}"]`).click();
    // A click quicker than a frame still counts: presses and releases queue.
    const clickBoard = async ([x, y]) => {
      await page.mouse.move(...(await onPage(page, [x, y])));
      await page.mouse.down();
      await page.mouse.up();
    };
    await page.locator('#seed').fill(seed);
    await page.locator('#new-game').click();
    script.push('KEY_N', `input ${seed}`, '-', '-');
    await showsScript('New game with a seed');
    // The hint's search may end on time, not on a result: only its showing up is checked.
    const before = await canvasFrame(page);
    await pressButton('KEY_S');
    await page.waitForFunction((pixels) => {
      const canvas = document.getElementById('canvas');
      const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
      for (let at = 0; at < data.length; at += 4) {
        const pixel = ((data[at] >> 3) << 11) | ((data[at + 1] >> 2) << 5) | (data[at + 2] >> 3);
        if (pixel !== pixels[at / 4]) return true;
      }
      return false;
    }, before.rgb565, { timeout: 20000 }).catch(() => {
      throw new Error('Hint showed nothing');
    });
    await pressForFrames(page, 'Numpad2');
    script.push('KEY_NUMPAD2', '-');
    await pressButton('KEY_R');
    script.push('KEY_R', '-');
    await showsScript('Retry');
    await pressButton('KEY_H');
    script.push('KEY_H');
    await showsScript('Help');
    // A click closes the help, and in the tutorial turns the page, as Space does.
    await clickBoard(spots.reg2);
    script.push('-', 'press 220 400', 'release 220 400', '-');
    await showsScript('a click on the help');
    // The statistics of a page with no games kept yet, closed as the help is.
    await pressButton('KEY_I');
    script.push('KEY_I');
    await showsScript('Statistics');
    await clickBoard(spots.reg2);
    script.push('-', 'press 220 400', 'release 220 400', '-');
    await showsScript('a click on the statistics');
    await pressButton('KEY_T');
    script.push('KEY_T');
    await showsScript('Tutorial');
    await clickBoard(spots.reg2);
    script.push('-', 'press 220 400', 'release 220 400');
    await showsScript('a click on the tutorial');
  }],
  ['?seed=N&moves=... starts that game with the moves made', async (page) => {
    await loadFirstFrame(page, `?seed=${seed}&moves=${moves.join('')}`);
    await waitForFrames(page, 1);
    expectSameFrame(await canvasFrame(page), headlessFrame(seedAndKeys(moves)));
  }],
  ['the page keeps a log of 1,000 long games and shows their statistics as the runner does',
   async (page) => {
     // The solver's best-scoring lines of eight seeds, some 15,000 moves each.
     const solve = path.resolve(path.dirname(demoProgram), '..', 'solve', 'tavrel-solve');
     const solved = childProcess.execFileSync(solve, ['--range', '0', '7', '--goal', 'score'])
       .toString().trim().split('\n').map((row) => row.split('\t'));
     let gamesLog = '';
     for (let game = 0; game < 1000; ++game) {
       const [seedOf, won, score, count, line] = solved[game % solved.length];
       gamesLog += `game\tformat=1\tseed=${seedOf}\tscore=${score}\twon=${won}\tmoves=${count}` +
                   `\tundo=0\tdate=2026-12-17T22:33:45Z\tversion=1.0.0\tline=${line}\n`;
     }
     await loadFirstFrame(page, `?seed=${seed}`);
     // Into the browser's storage as the page's data folder keeps it, then a
     // fresh start reads it back.
     await page.evaluate(async (text) => {
       const database = await new Promise((resolve, reject) => {
         const request = indexedDB.open('/player-data');
         request.onsuccess = () => resolve(request.result);
         request.onerror = () => reject(request.error);
       });
       const store = database.transaction('FILE_DATA', 'readwrite');
       const files = store.objectStore('FILE_DATA');
       const now = new Date();
       files.put({ timestamp: now, mode: 0o40777 }, '/player-data/tavrel');
       files.put({ timestamp: now, mode: 0o100666, contents: new TextEncoder().encode(text) },
                 '/player-data/tavrel/games.log');
       await new Promise((resolve, reject) => {
         store.oncomplete = resolve;
         store.onerror = () => reject(store.error);
       });
       database.close();
     }, gamesLog);
     await page.reload({ waitUntil: 'commit' });
     await waitForFirstFrame(page);
     await page.locator('#controls button[data-key="KEY_I"]').click();
     const expected = headlessFrame(['-', 'KEY_N', `input ${seed}`, '-', '-', 'KEY_I'], gamesLog);
     let last = null;
     for (const deadline = Date.now() + 60000; Date.now() < deadline;) {
       try {
         return expectSameFrame(await canvasFrame(page), expected);
       } catch (error) {
         last = error;
       }
       await page.waitForTimeout(200);
     }
     throw new Error(`the statistics of 1,000 games: ${last.message}`);
   }],
  ['?seed=N starts that game, as typing it in does', async (page) => {
    await loadFirstFrame(page, `?seed=${seed}`);
    await waitForFrames(page, 1);
    expectSameFrame(await canvasFrame(page),
                    headlessFrame(['-', 'KEY_N', `input ${seed}`, '-', '-']));
  }],
  ['?play=N&moves=... watches the line, and R hands the seed\'s game to the player', async (page) => {
    // At this speed every move is due in the first frames.
    await loadFirstFrame(page, `?play=${seed}&moves=${moves.join('')}&speed=1000`);
    await waitForFrames(page, 4);
    const watched = await canvasFrame(page);
    const start = headlessFrame(seedAndKeys([]));
    const played = headlessFrame(seedAndKeys(moves));
    // The block over the board says a line is being watched; elsewhere, what
    // the moves changed shows as the keys' game has it.
    const changed = played.rgb565.map((pixel, at) => pixel !== start.rgb565[at]);
    const changedCount = changed.filter(Boolean).length;
    const shownCount = changed.filter((isChanged, at) => isChanged &&
                                       watched.rgb565[at] === played.rgb565[at]).length;
    check(changedCount > 0 && shownCount >= 0.9 * changedCount,
          `${shownCount} of the ${changedCount} pixels the moves change show their end`);
    await pressForFrames(page, 'KeyR');
    expectSameFrame(await canvasFrame(page), start);
  }],
  ['?play=N watches the line the solver finds on this machine, move for move', async (page) => {
    const solve = path.join(path.dirname(demoProgram), '..', 'solve', 'tavrel-solve');
    // SEED, goal, score, moves, line
    const line = childProcess.execFileSync(solve, ['3', '--goal', 'score'], { stdio: 'pipe' })
      .toString().trim().split('\t')[4];
    // The end of the line at the top speed: the board, the score and the count.
    const endOfLine = async (query) => {
      await loadFirstFrame(page, query);
      let last = await canvasFrame(page);
      for (const deadline = Date.now() + 90000; Date.now() < deadline;) {
        await waitForFrames(page, 4);
        const now = await canvasFrame(page);
        if (now.rgb565.every((pixel, at) => pixel === last.rgb565[at])) return now;
        last = now;
      }
      throw new Error(`${query}: the line never ended`);
    };
    const found = await endOfLine('?play=3&speed=1000');
    expectSameFrame(found, await endOfLine(`?play=3&moves=${line}&speed=1000`));
  }],
  ['a bad address says in the page\'s words what is wrong, and offers a fresh game', async (page) => {
    // Each with words the message must hold; none starts a game.
    const rows = [
      ['?seed=abc', ['"seed=abc"', 'no seed', '0 to 999999']],
      ['?seed=', ['"seed="', 'without a seed']],
      ['?seed=1000000', ['"seed=1000000"', 'no seed']],
      ['?seed=1%00junk', ['"seed=1%00junk"', 'control character']],
      ['?play=3&speed=0', ['"speed=0"', 'no speed', '1 to 1000']],
      ['?speed=5', ['"speed=5"', 'goes with "play=" only']],
      ['?seed=3&play=4', ['"seed=3"', '"play=4"', 'only one of them']],
      ['?seed=3&seed=4', ['"seed=" twice']],
      // Past the page's checks, the game's own reason.
      ['?play=3&moves=xyz', ['cannot take this address', 'no move to watch']],
      ['?seed=3&moves=xyz', ['cannot take this address', "'xyz'"]],
    ];
    const plainPage = new URL(siteUrl).pathname;
    for (const [query, words] of rows) {
      await page.goto(`${siteUrl}${query}`, { waitUntil: 'commit' });
      const panel = page.locator('#address');
      await panel.waitFor({ state: 'visible', timeout: 30000 }).catch(() => {
        throw new Error(`${query}: the page does not refuse it`);
      });
      const said = await page.locator('#address-problem').textContent();
      for (const word of words) check(said.includes(word), `${query}: the page says: ${said}`);
      // The desktop's usage is no help here.
      const shown = await panel.textContent();
      check(!/--seed|--play|--data-dir|usage/.test(shown), `${query}: the page shows ${shown}`);
      check(!(await page.locator('#canvas').isVisible()), `${query}: the board still shows`);
      const fresh = page.locator('#fresh-game');
      check(await fresh.isVisible() &&
            new URL(await fresh.evaluate((link) => link.href)).search === '' &&
            new URL(await fresh.evaluate((link) => link.href)).pathname === plainPage,
            `${query}: no way to the plain page`);
    }
    // The way out goes to the plain page and starts a game of its own there.
    const [opened] = await Promise.all([
      page.waitForRequest((request) => request.isNavigationRequest()),
      page.locator('#fresh-game').click(),
    ]);
    check(new URL(opened.url()).search === '', `the fresh game is at ${opened.url()}`);
    await page.waitForFunction(() => window.presentedFrames > 0, null, { timeout: 30000 });
  }],
  ['an address of over 5 MB is refused, not run out of the game\'s memory', async (page) => {
    // Chromium navigates to no address this long, but a page can be given one.
    await page.addInitScript(() => {
      if (window.location.search === '') {
        window.history.replaceState(null, '', `?play=3&moves=${'2'.repeat(5500000)}`);
      }
    });
    await page.goto(siteUrl, { waitUntil: 'commit' });
    await page.locator('#address').waitFor({ state: 'visible', timeout: 30000 }).catch(() => {
      throw new Error('the page does not refuse it');
    });
    const said = await page.locator('#address-problem').textContent();
    check(said.includes('5,500,014 characters long'), `the page says: ${said}`);
    check(await page.evaluate(() => window.presentedFrames === 0), 'the game started');
  }],
  ['a seed of seven digits typed in the field is refused, not cut short', async (page) => {
    await loadFirstFrame(page, `?seed=${seed}`);
    const field = page.locator('#seed');
    await ((await hasTouch(page)) ? field.tap() : field.click());
    await page.keyboard.type('1234567');
    check(await field.inputValue() === '1234567', `the field holds ${await field.inputValue()}`);
    await pressOnPage(page, '#new-game');
    await waitForFrames(page, 4);
    const message = await field.evaluate((input) => input.validationMessage);
    check(message.includes('0 to 999999') && message.includes('1234567'),
          `the field says: "${message}"`);
    // Still seed 123's game, untouched.
    expectSameFrame(await canvasFrame(page), headlessFrame(seedAndKeys([])));
  }, { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true,
       hasTouch: true }],
  ['a touch swipe beside the board does not leave the page', async (page) => {
    await page.goto(`${siteUrl}?seed=1`, { waitUntil: 'load' });
    await loadFirstFrame(page, `?seed=${seed}`);
    const board = await page.locator('#canvas').boundingBox();
    check(board.x >= 20, `no room beside the board (it starts at ${board.x})`);
    const touch = await page.context().newCDPSession(page);
    const y = board.y + board.height / 2;
    await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 3, y }] });
    for (let x = 30; x <= 380; x += 35) {
      await touch.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y }] });
    }
    await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    // The game's frames go on in the same page, as a page left behind would not.
    await waitForFrames(page, 10);
    check(new URL(page.url()).search === `?seed=${seed}`, `the swipe went to ${page.url()}`);
    check(await page.evaluate(() => window.presentedFrames) > 10, 'the page was loaded again');
  }, { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true,
       hasTouch: true }],
  ['the page passes Chromium\'s check of an installable app', async (page) => {
    await loadFirstFrame(page);
    await waitForServiceWorker(page);
    const devtools = await page.context().newCDPSession(page);
    const { errors } = await devtools.send('Page.getAppManifest');
    check(errors.length === 0, `the manifest: ${errors.map((error) => error.message).join('; ')}`);
    const { installabilityErrors } = await devtools.send('Page.getInstallabilityErrors');
    check(installabilityErrors.length === 0, `not installable: ${installabilityErrors.map(
      (error) => `${error.errorId} ${JSON.stringify(error.errorArguments)}`).join('; ')}`);
    // The icons are of the sizes the manifest gives, one of them for masks.
    const manifest = JSON.parse(fs.readFileSync(path.join(siteFolder, 'manifest.webmanifest')));
    for (const icon of manifest.icons) {
      const { width, height } = decodePng(path.join(siteFolder, icon.src));
      check(`${width}x${height}` === icon.sizes, `${icon.src} is ${width}x${height}`);
    }
    check(manifest.icons.some((icon) => icon.purpose === 'maskable'), 'no maskable icon');
    await devtools.detach();
    // Where the browser would install it, the page offers to.
    await page.locator('#install').waitFor({ state: 'visible', timeout: 20000 });
  }, { profile: true, viewport: { width: 1280, height: 720 } }],
  ['without an install prompt, Install says how to add the page to the home screen', async (page) => {
    // As Safari and Firefox are: no beforeinstallprompt at all.
    await page.addInitScript(() => {
      delete window.onbeforeinstallprompt;
    });
    await loadFirstFrame(page);
    await page.locator('#install').click();
    const note = page.locator('#app-note');
    await note.waitFor({ state: 'visible', timeout: 5000 });
    check((await note.textContent()).includes('Add to Home Screen'), 'the note does not say how');
  }],
  ['with the network cut after one visit, a reload plays moves', async (page) => {
    await loadFirstFrame(page);
    await waitForServiceWorker(page);
    served.reachable = false;
    await page.context().setOffline(true);
    try {
      await page.reload({ waitUntil: 'commit' });
      await waitForFirstFrame(page);
      await typeSeed(page, seed);
      for (const move of moves) await pressForFrames(page, `Numpad${move}`);
      expectSameFrame(await canvasFrame(page), headlessFrame(seedAndKeys(moves)));
    } finally {
      served.reachable = true;
    }
  }],
  ['two builds under two paths of one host both play offline, each its own version', async (page) => {
    const copy = rebuiltSite();
    const copyUrl = new URL(copyPath, siteUrl).href;
    served.copy = copy;
    // Each site's page, served by its own worker, telling of no new version.
    const visit = async (url, folder) => {
      await page.goto(url, { waitUntil: 'commit' });
      await waitForFirstFrame(page);
      await waitForServiceWorker(page);
      await page.waitForFunction((build) => document.documentElement.dataset.build === build,
                                 buildName(folder), { timeout: 30000 });
      const note = await page.locator('#app-note').textContent();
      check(!note.includes('new version'), `${url} says: ${note}`);
    };
    try {
      await visit(siteUrl, siteFolder);
      await visit(copyUrl, copy);
      const kept = await page.evaluate(() => caches.keys());
      check(kept.length === 2, `the caches kept: ${kept.join(', ')}`);
      served.reachable = false;
      await page.context().setOffline(true);
      await visit(siteUrl, siteFolder);
      await typeSeed(page, seed);
      await pressForFrames(page, 'Numpad2');
      expectSameFrame(await canvasFrame(page), headlessFrame(seedAndKeys(['2'])));
      await visit(copyUrl, copy);
    } finally {
      served.reachable = true;
      served.copy = null;
      fs.rmSync(copy, { recursive: true, force: true });
    }
  }],
  ['a rebuilt site is taken whole at the next start, and never in part', async (page) => {
    const context = page.context();
    const rebuilt = rebuiltSite();
    const half = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrel-half-'));
    try {
      await loadFirstFrame(page);
      await waitForServiceWorker(page);
      const old = buildName(siteFolder);
      await page.waitForFunction((name) => document.documentElement.dataset.build === name, old);
      // A host that has the new worker but still the old page.js: nothing is taken.
      fs.cpSync(siteFolder, half, { recursive: true });
      fs.copyFileSync(path.join(rebuilt, 'service-worker.js'), path.join(half, 'service-worker.js'));
      served.folder = half;
      const outcome = await page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        const found = new Promise((resolve) => registration.addEventListener(
          'updatefound', () => resolve(registration.installing), { once: true }));
        await registration.update().catch(() => {});
        const worker = await found;
        const settled = () => worker.state === 'redundant' || worker.state === 'installed';
        if (!settled()) {
          await new Promise((resolve) => worker.addEventListener('statechange', () => {
            if (settled()) resolve();
          }));
        }
        return worker.state;
      });
      check(outcome === 'redundant', `a half-swapped build was ${outcome}`);
      check((await filesServedOtherThan(page, siteFolder)).length === 0,
            'the old build is no longer served whole after a half-swapped one');
      // The whole new build: fetched while the old one plays, which says so.
      served.folder = rebuilt;
      await page.reload({ waitUntil: 'commit' });
      await waitForFirstFrame(page);
      await page.locator('#app-note').getByText('A new version of Tavrel is ready')
        .waitFor({ timeout: 30000 });
      check((await filesServedOtherThan(page, siteFolder)).length === 0,
            'the new build was served before the next start');
      // The next start: every file of the new build, its cache alone, and a word of it.
      await page.close();
      const next = await context.newPage();
      await next.goto(siteUrl, { waitUntil: 'commit' });
      await waitForFirstFrame(next);
      const name = buildName(rebuilt);
      await next.waitForFunction((build) => document.documentElement.dataset.build === build, name,
                                 { timeout: 30000 });
      const stale = await filesServedOtherThan(next, rebuilt);
      check(stale.length === 0, `the next start served the old ${stale.join(', ')}`);
      const kept = await next.evaluate(() => caches.keys());
      check(kept.length === 1 && kept[0] === `${siteUrl} ${name}`,
            `the caches kept: ${kept.join(', ')}`);
      check((await next.locator('#app-note').textContent()).includes('a new version'),
            'the page does not say that a new version started');
      const before = await canvasFrame(next);
      await pressForFrames(next, 'Numpad2');
      const after = await canvasFrame(next);
      check(after.rgb565.some((pixel, at) => pixel !== before.rgb565[at]),
            'the new build does not play');
    } finally {
      served.folder = siteFolder;
      fs.rmSync(rebuilt, { recursive: true, force: true });
      fs.rmSync(half, { recursive: true, force: true });
    }
  }],
  ['a return visit starts from the kept build, asking the server for its worker alone', async (page) => {
    await loadFirstFrame(page);
    await waitForServiceWorker(page);
    for (let visit = 0; visit < 3; ++visit) {
      served.asked = [];
      await page.goto(siteUrl, { waitUntil: 'commit' });
      returnFrameTimes.push((await waitForFirstFrame(page)).drawn);
      const others = served.asked.filter((name) => name !== 'service-worker.js');
      check(others.length === 0, `a return visit asked the server for ${others.join(', ')}`);
    }
  }],
  ['every move is made by keyboard focus alone, the focus ring in view', async (page) => {
    await loadFirstFrame(page);
    await typeSeed(page, seed);
    const keysOf = { 1: 'Enter', 0: 'Space' };
    // The line's moves, then a push of registers 2 and 1: all eight, each taking effect.
    const everyMove = [...moves, '1', '6', '4'];
    for (const [at, move] of everyMove.entries()) {
      await tabToMove(page, `KEY_NUMPAD${move}`);
      const focused = await page.evaluate(() => {
        const button = document.activeElement;
        const box = button.getBoundingClientRect();
        const style = getComputedStyle(button);
        return { name: button.textContent, width: box.width, height: box.height,
                 ring: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2 };
      });
      check(focused.width > 20 && focused.height > 10, `"${focused.name}" is not in view`);
      check(focused.ring, `"${focused.name}" shows no focus ring`);
      check(focused.name.includes(`(${move})`), `"${focused.name}" is not labelled with its key`);
      // Space is also a key of the game's (a feed, then a merge): only the
      // button may take it.
      await page.keyboard.down(keysOf[at % 2]);
      await waitForFrames(page, 2);
      await page.keyboard.up(keysOf[at % 2]);
      await waitForFrames(page, 2);
    }
    expectSameFrame(await canvasFrame(page), headlessFrame(seedAndKeys(everyMove)));
    // The game's own keys still work with the focus on a move.
    await pressForFrames(page, 'KeyR');
    expectSameFrame(await canvasFrame(page), headlessFrame(seedAndKeys([])));
  }],
  ['the live region says what each move did, the text board shows the board', async (page) => {
    await loadFirstFrame(page);
    await typeSeed(page, seed);
    // Seed 123's moves as tavrel-replay plays them: feeds, pops, a merge, a push.
    const expected = [
      'fed a 1 to the stack, score 5',
      'fed a 4 to the stack, score 10',
      'fed a 1 to the stack, score 15',
      'fed a 1 to the stack, score 20',
      'popped a 1 to register 0, score 18',
      'popped a 1 to register 1, score 16',
      'popped a 4 to register 2, score 14',
      'merged two 1s into 2, score 14',
      'pushed a 2 from register 0 onto the stack, score 12',
    ];
    const said = () => page.evaluate(() => document.getElementById('said').textContent.trim());
    check((await said()) === `new game, seed ${seed}`, `a new game is told as "${await said()}"`);
    for (const [at, move] of moves.entries()) {
      await pressForFrames(page, `Numpad${move}`);
      const words = await said();
      check(words === expected[at], `after ${move}, the page says "${words}", not "${expected[at]}"`);
    }
    // What a screen reader finds: the board as text, from the accessibility tree.
    const view = await page.locator('#board-text').ariaSnapshot();
    for (const wanted of ['Stream, next first: 1, 8, 1, 1, 2, 1, 4, 1, 2, 8',
                          'Stack, top first, 2 of 16: 2, 1', 'Register 0: empty',
                          'Register 1: empty', 'Register 2: 4', 'Score: 12', 'Seed: 123']) {
      check(view.includes(wanted), `the text board lacks "${wanted}":\n${view}`);
    }
    check(await page.locator('#said[role="status"]').count() === 1, 'the words are in no live region');
    // Undo and redo are told too: the redone push as the push was.
    await pressForFrames(page, 'KeyU');
    check((await said()) === 'took the last move back, score 14', `undo: "${await said()}"`);
    await pressForFrames(page, 'KeyY');
    check((await said()) === expected.at(-1), `redo: "${await said()}"`);
    // Seed 0 is stuck after sixteen feeds: its three top tiles differ.
    await typeSeed(page, '0');
    for (let feed = 0; feed < 16; ++feed) await pressForFrames(page, 'Numpad2');
    const words = await said();
    check(words.endsWith('score 80; no feed or merge left'), `the stuck game's last feed: "${words}"`);
    check((await page.locator('#board-text').ariaSnapshot()).includes('No feed or merge left'),
          'the text board does not say the game is stuck');
  }],
  ['axe-core finds nothing serious or critical in any state of the page', async (page) => {
    const problems = [];
    const look = async (state) => {
      for (const problem of await accessibilityProblems(page)) problems.push(`${state}: ${problem}`);
    };
    await loadFirstFrame(page);
    await look('first visit');
    await typeSeed(page, seed);
    for (const move of moves.slice(0, 5)) await pressForFrames(page, `Numpad${move}`);
    await look('playing');
    await tabToMove(page, 'KEY_NUMPAD2');
    await look('playing, the moves in view');
    await page.locator('#canvas').focus();
    // The help and the tutorial draw once and wait: their own pixels say they are open.
    await page.keyboard.down('KeyH');
    await waitForScreen(page, 'help');
    await page.keyboard.up('KeyH');
    await look('help');
    await pressForFrames(page, 'Escape');  // closes the help
    await page.keyboard.down('KeyT');
    await waitForScreen(page, 'tutorial');
    await page.keyboard.up('KeyT');
    await look('tutorial');
    await pressForFrames(page, 'Escape');  // closes the tutorial
    await page.keyboard.down('Escape');
    await page.locator('#closed').waitFor({ state: 'visible', timeout: 20000 });
    await page.keyboard.up('Escape');
    await look('game closed');
    check(problems.length === 0, problems.join('\n'));
  }],
  ['with more contrast asked for, the page\'s text has 7:1; reduced motion, no animation', async (page) => {
    await loadFirstFrame(page);
    const noteAnimations = async () => {
      await page.evaluate(() => {
        document.hasFocus = () => false;
        window.dispatchEvent(new Event('blur'));
      });
      await page.locator('#hint').waitFor({ state: 'visible' });
      const count = await page.evaluate(() => document.getAnimations().length);
      await page.evaluate(() => {
        delete document.hasFocus;
        window.dispatchEvent(new Event('focus'));
      });
      await page.locator('#hint').waitFor({ state: 'hidden' });
      return count;
    };
    check((await noteAnimations()) > 0, 'a note comes without its fade: the check below tells nothing');
    await page.emulateMedia({ reducedMotion: 'reduce', contrast: 'more' });
    check((await noteAnimations()) === 0, 'a note fades in though reduced motion is asked for');
    await page.evaluate(() => {
      document.hasFocus = () => false;
      window.dispatchEvent(new Event('blur'));
    });
    await tabToMove(page, 'KEY_NUMPAD5');
    const problems = await accessibilityProblems(page, ['minor', 'moderate', 'serious', 'critical'],
                                                 ['color-contrast-enhanced']);
    check(problems.length === 0, problems.join('\n'));
  }],
];

// A player who has been here: the page's How to play was seen.
function cameBefore() {
  window.localStorage.setItem('tavrel-how-to-play-seen', '1');
}

const axeSource = require('axe-core').source;

// What axe-core finds on the page as it stands, of the impacts given; with
// rules, only those rules.
async function accessibilityProblems(page, impacts = ['serious', 'critical'], rules = null) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ content: axeSource });
  const violations = await page.evaluate(async (ruleNames) => {
    // Colours are measured as they end, not halfway through a fade.
    await Promise.all(document.getAnimations().map((animation) => animation.finished));
    const options = { resultTypes: ['violations'] };
    if (ruleNames) options.runOnly = { type: 'rule', values: ruleNames };
    return (await window.axe.run(document, options)).violations.map((violation) => ({
      id: violation.id,
      impact: violation.impact,
      help: violation.help,
      targets: violation.nodes.map((node) => node.target.join(' ')),
    }));
  }, rules);
  return violations.filter((violation) => impacts.includes(violation.impact))
    .map((violation) => `${violation.impact} ${violation.id} (${violation.help}): ` +
                        violation.targets.join(', '));
}

// Tabs from where the focus is to the move button of a key, forwards or
// back: the keyboard alone, as a player without a pointer goes.
async function tabToMove(page, key) {
  const place = (selector) => page.evaluate((wanted) => {
    const all = [...document.querySelectorAll('#moves button')];
    return wanted ? all.findIndex((button) => button.dataset.key === wanted)
                  : all.indexOf(document.activeElement);
  }, selector);
  let at = await place(null);
  for (let steps = 0; at < 0 && steps < 20; ++steps) {
    await page.keyboard.press('Tab');
    at = await place(null);
  }
  check(at >= 0, 'Tab does not reach the moves');
  const target = await place(key);
  for (; at !== target; at = await place(null)) {
    await page.keyboard.press(at < target ? 'Tab' : 'Shift+Tab');
  }
}


// What the game tells the page, as the page hears it: the latest news of each kind.
function listenToTheGame() {
  window.gameNews = {};
  window.addEventListener('tavrel', (event) => {
    window.gameNews[event.detail.what] = event.detail.text;
  });
}

async function waitForNews(page, what, text) {
  await page.waitForFunction(([kind, expected]) => window.gameNews[kind] === expected,
                             [what, text], { timeout: 20000 }).catch(() => {
    throw new Error(`the game never told the page ${what} "${text}"`);
  });
}

const hasTouch = (page) => page.evaluate(() => navigator.maxTouchPoints > 0);

// A button pressed as the device presses it: a tap on a touch screen, else a click.
async function pressOnPage(page, selector) {
  const target = page.locator(selector);
  await ((await hasTouch(page)) ? target.tap() : target.click());
}

async function tapBoard(page, spot) {
  const [x, y] = await onPage(page, spot);
  await ((await hasTouch(page)) ? page.touchscreen.tap(x, y) : page.mouse.click(x, y));
}

// The help ends in "Press [5]" and the tutorial's title in "Press [6] ->", in
// yellows of their own: some pixel of that line shows the screen is open.
const screenLine = { y: 258, height: 20, help: 0xFFF000, tutorial: 0xFFFF00 };

async function waitForScreen(page, screen) {
  const colour = screenLine[screen];
  const wanted = ((colour >> 19) << 11) | (((colour >> 10) & 0x3f) << 5) | ((colour >> 3) & 0x1f);
  await page.waitForFunction(([top, height, expected]) => {
    const canvas = document.getElementById('canvas');
    const { data } = canvas.getContext('2d').getImageData(0, top, canvas.width, height);
    for (let at = 0; at < data.length; at += 4) {
      const [r, g, b] = data.subarray(at, at + 3);
      if ((((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)) === expected) return true;
    }
    return false;
  }, [screenLine.y, screenLine.height, wanted], { timeout: 20000 }).catch(() => {
    throw new Error(`the ${screen} did not open`);
  });
}

// After every one of the page's buttons, Escape still closes the game and the
// page says so; Play again starts a new game.
async function everyButtonThenEscape(page) {
  await loadFirstFrame(page);
  for (const key of ['KEY_S', 'KEY_R', 'KEY_H', 'KEY_T']) {
    await pressOnPage(page, `#controls button[data-key="${key}"]`);
    if (key === 'KEY_H' || key === 'KEY_T') {
      await waitForScreen(page, key === 'KEY_H' ? 'help' : 'tutorial');
      // Held until the board's frames come again: the screen took it, the board holds it.
      await pressForFrames(page, 'Escape');
    }
    await waitForFrames(page, 2);
  }
  await page.locator('#seed').fill(seed);
  await pressOnPage(page, '#new-game');
  await waitForFrames(page, 2);
  await pressOnPage(page, '#new-game');
  await waitForFrames(page, 1);
  // The seed entry that New game opened without a seed; a tap on the board cancels it.
  await tapBoard(page, spots.reg2);
  await waitForFrames(page, 2);
  await page.keyboard.down('Escape');
  await page.locator('#closed').waitFor({ state: 'visible', timeout: 20000 }).catch(() => {
    throw new Error('no "Game closed" after Escape');
  });
  await page.keyboard.up('Escape');
  const text = await page.locator('#closed').textContent();
  check(text.includes('Game closed'), `the page says: ${text}`);
  check(!(await page.locator('#canvas').isVisible()), 'the closed game\'s canvas still shows');
  await Promise.all([
    page.waitForEvent('load'),
    pressOnPage(page, '#closed button'),
  ]);
  await page.waitForFunction(() => window.presentedFrames > 0, null, { timeout: 30000 });
  check(await page.locator('#canvas').isVisible(), 'no new game after Play again');
}

const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true,
                hasTouch: true };
const tablet = { viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2, isMobile: true,
                 hasTouch: true };

// With the game's help open, a button closes it and does what it says: the
// tutorial opens, from there the statistics, and from there New game starts the
// seed typed in.
async function buttonsCloseTheScreens(page) {
  await loadFirstFrame(page);
  await pressOnPage(page, '#controls button[data-key="KEY_H"]');
  await waitForScreen(page, 'help');
  await pressOnPage(page, '#controls button[data-key="KEY_T"]');
  await waitForScreen(page, 'tutorial');
  await pressOnPage(page, '#controls button[data-key="KEY_I"]');
  await waitForNews(page, 'screen', 'statistics');
  await page.locator('#seed').fill(seed);
  await pressOnPage(page, '#new-game');
  await waitForSameFrame(page, headlessFrame(seedAndKeys([])));
  // And Escape still quits from the board, once.
  await pressOnPage(page, '#controls button[data-key="KEY_H"]');
  await waitForScreen(page, 'help');
  await pressOnPage(page, '#controls button[data-key="KEY_R"]');
  await pressOnPage(page, '#controls button[data-key="KEY_S"]');
  await waitForFrames(page, 6);
  check(await page.locator('#canvas').isVisible(), 'two buttons on the help closed the game');
}

// A first visit shows How to play before the board is played; closed, it
// stays closed on the next visit, and its button opens it again.
async function howToPlayOnFirstVisit(page) {
  await loadFirstFrame(page);
  const dialog = page.locator('#how-to-play');
  check(await dialog.isVisible(), 'no How to play on a first visit');
  const text = await dialog.textContent();
  for (const words of ['2048', 'stream', 'stack', 'registers', 'Feed', 'Pop', 'Push', 'Merge',
                       'tap', 'drag']) {
    check(text.includes(words), `How to play does not say "${words}"`);
  }
  // Keys in it are not the game's: Escape closes it, not the game.
  await page.keyboard.down('Escape');
  await waitForFrames(page, 2);
  await page.keyboard.up('Escape');
  check(await dialog.isHidden(), 'Escape left How to play open');
  check(await page.locator('#canvas').isVisible(), 'Escape in How to play closed the game');
  await page.reload({ waitUntil: 'commit' });
  await page.waitForFunction(() => window.presentedFrames > 0, null, { timeout: 30000 });
  check(await dialog.isHidden(), 'How to play shows again on the next visit');
  await pressOnPage(page, '#open-how-to-play');
  check(await dialog.isVisible(), 'its button does not open How to play');
  await pressOnPage(page, '#close-how-to-play');
  check(await dialog.isHidden(), 'Play does not close How to play');
  // Then the board plays.
  const before = await canvasFrame(page);
  await pressForFrames(page, 'Numpad2');
  const after = await canvasFrame(page);
  check(after.rgb565.some((pixel, at) => pixel !== before.rgb565[at]), 'the board does not play');
}

// Every target a finger taps on a phone 390 pixels wide, in CSS pixels: at
// least 40 across and high; the stream's a band 40 high around its tiles,
// tapped here below them.
async function tapTargetsOnAPhone(page) {
  await loadFirstFrame(page, `?seed=${seed}`);
  const targets = page.locator('#controls button:visible, #controls input:visible');
  check(await targets.count() >= 6, `only ${await targets.count()} buttons`);
  for (const target of await targets.all()) {
    const box = await target.boundingBox();
    const name = (await target.textContent()) || (await target.getAttribute('id'));
    check(box.width >= 40 && box.height >= 40, `${name} is ${box.width}x${box.height}`);
  }
  const board = await page.locator('#canvas').boundingBox();
  const streamBand = (40 * board.height) / boardHeight;
  check(streamBand >= 40, `the stream's band is ${streamBand} CSS pixels high`);
  await tapBoard(page, [150, 38]);
  await waitForFrames(page, 3);
  expectSameFrame(await canvasFrame(page), headlessFrame(seedAndKeys(['2'])));
}

checks.push(
  ['on a phone every tap target is 40 CSS pixels or more, the stream\'s too', tapTargetsOnAPhone,
   phone],
  ['on a phone held sideways the buttons stand beside the board, which has the height',
   async (page) => {
     await loadFirstFrame(page);
     const board = await page.locator('#canvas').boundingBox();
     const controls = await page.locator('#controls').boundingBox();
     // 390 CSS pixels of 3 device pixels hold the board at twice its size: 300 high.
     check(board.height === 300, `the board is ${board.height} high`);
     check(controls.x >= board.x + board.width || controls.x + controls.width <= board.x,
           'the buttons are not beside the board');
     check(controls.y >= 0 && controls.y + controls.height <= 390, 'the buttons are off the screen');
   }, { ...phone, viewport: { width: 844, height: 390 } }],
  ['the page may be pinch-zoomed', async (page) => {
    await loadFirstFrame(page);
    const viewport = await page.locator('meta[name="viewport"]').getAttribute('content');
    check(!/user-scalable\s*=\s*(no|0)|maximum-scale\s*=\s*1(\.0*)?\b/.test(viewport),
          `the viewport is ${viewport}`);
    const board = await page.locator('#canvas').boundingBox();
    const devtools = await page.context().newCDPSession(page);
    // Headless Chromium synthesizes no touch pinch; a touchpad's obeys the same viewport.
    await devtools.send('Input.synthesizePinchGesture', {
      x: 20, y: board.y + board.height / 2, scaleFactor: 2, gestureSourceType: 'mouse',
    });
    await page.waitForFunction(() => window.visualViewport.scale > 1.2, null, { timeout: 10000 })
      .catch(() => { throw new Error('a pinch does not zoom the page'); });
    // The board keeps its factor: a zoom is no resize.
    await waitForFrames(page, 2);
    const zoomed = await page.locator('#canvas').evaluate((element) => element.style.width);
    check(zoomed === `${board.width}px`, `the board became ${zoomed} wide`);
  }, phone],
  ['the buttons close the game\'s help, tutorial or statistics first, then act (mouse)',
   buttonsCloseTheScreens],
  ['the buttons close the game\'s help, tutorial or statistics first, then act (phone)',
   buttonsCloseTheScreens, phone],
  ['a first visit shows How to play; it is remembered and opens again (mouse)',
   howToPlayOnFirstVisit, { firstVisit: true, viewport: { width: 1280, height: 720 } }],
  ['a first visit shows How to play; it is remembered and opens again (phone)',
   howToPlayOnFirstVisit, { ...phone, firstVisit: true }],
  ['with the storage blocked, How to play shows and the game plays', async (page) => {
    await page.addInitScript(() => {
      Object.defineProperty(window, 'localStorage', {
        get() { throw new DOMException('The storage is blocked', 'SecurityError'); },
      });
    });
    await loadFirstFrame(page);
    const dialog = page.locator('#how-to-play');
    check(await dialog.isVisible(), 'no How to play with the storage blocked');
    await pressOnPage(page, '#close-how-to-play');
    const before = await canvasFrame(page);
    await pressForFrames(page, 'Numpad2');
    const after = await canvasFrame(page);
    check(after.rgb565.some((pixel, at) => pixel !== before.rgb565[at]), 'the board does not play');
  }, { firstVisit: true, viewport: { width: 1280, height: 720 } }],
  ['every button, then Escape, closes the game; Play again plays (mouse)', everyButtonThenEscape],
  ['every button, then Escape, closes the game; Play again plays (phone)', everyButtonThenEscape,
   phone],
  ['every button, then Escape, closes the game; Play again plays (tablet)', everyButtonThenEscape,
   tablet],
);

// The site's sizes and the page's times, printed and, for scripts/figures.sh
// to write into the docs, kept as JSON with when and where they were measured.
function figures() {
  const files = fs.readdirSync(siteFolder).sort().map((name) => {
    const bytes = fs.readFileSync(path.join(siteFolder, name));
    return { name, bytes: bytes.length, gzipped: zlib.gzipSync(bytes, { level: 9 }).length };
  });
  const sum = (key) => files.reduce((total, file) => total + file[key], 0);
  return {
    kind: 'browser figures',
    context: { date: startedAt, num_cpus: os.cpus().length, load_avg: loadAtStart },
    files,
    site: { bytes: sum('bytes'), gzipped: sum('gzipped') },
    game_start_ms: gameStartTimes,
    first_frame_ms: firstFrameTimes,
    return_first_frame_ms: returnFrameTimes,
    idle_frame_cpu_ms: idleFrameCpuTimes,
  };
}

function printedFigures(measured) {
  const lines = ['figures (measured, not checked):'];
  for (const file of measured.files) {
    lines.push(`  ${file.name}: ${file.bytes} bytes, ${file.gzipped} gzipped`);
  }
  lines.push(`  the whole site: ${measured.site.bytes} bytes, ${measured.site.gzipped} gzipped`);
  const rounded = (times) => times.map((time) => Math.round(time)).join(', ');
  lines.push(`  navigation to the game's start (ms): ${rounded(measured.game_start_ms)}`);
  lines.push(`  navigation to the first frame (ms): ${rounded(measured.first_frame_ms)}`);
  lines.push(`  navigation to the first frame on a return visit (ms): ${rounded(measured.return_first_frame_ms)}`);
  const hundredths = (times) => times.map((time) => time.toFixed(2)).join(', ');
  lines.push(`  main-thread CPU of an idle frame (ms): ${hundredths(measured.idle_frame_cpu_ms)}`);
  return lines.join('\n');
}

async function main() {
  const server = await serveSite();
  siteUrl = `http://127.0.0.1:${server.address().port}${sitePath}`;
  const launchOptions = {
    executablePath: process.env.TAVREL_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  };
  const browser = await chromium.launch(launchOptions);
  // A check with a profile of its own, as a player's browser has: Chromium
  // installs no app from a private window, which every other context is.
  const profiles = [];
  const newContext = async (options = { viewport: { width: 1280, height: 720 } }) => {
    if (!options.profile) return browser.newContext(options);
    const { profile, ...rest } = options;
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrel-profile-'));
    profiles.push(folder);
    return chromium.launchPersistentContext(folder, { ...launchOptions, ...rest });
  };
  let passed = 0;
  let failed = 0;
  try {
    for (const [name, run, options] of checks) {
      if (only && !name.includes(only)) continue;
      const { firstVisit, ...contextOptions } = options || {};
      const context = await newContext(options && contextOptions);
      // Every check but those of a first visit comes back to the page.
      if (!firstVisit) await context.addInitScript(cameBefore);
      await context.addInitScript(countPresentedFrames);
      await context.addInitScript(listenToTheGame);
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
      page.on('console', (message) => {
        if (message.type() === 'error') errors.push(`console error: ${message.text()}`);
      });
      try {
        await run(page);
        check(errors.length === 0, errors.join('\n'));
        passed += 1;
        console.log(`ok - ${name}`);
      } catch (error) {
        failed += 1;
        if (process.env.TAVREL_BROWSER_TEST_STACK) console.log(error.stack);
        console.log(`not ok - ${name}\n  ${String(error.message).split('\n').join('\n  ')}`);
      } finally {
        pageErrors.push(...errors);
        await context.close();
      }
    }
  } finally {
    await browser.close();
    server.close();
    for (const folder of profiles) fs.rmSync(folder, { recursive: true, force: true });
  }
  const measured = figures();
  console.log(printedFigures(measured));
  // Kept only from a whole run that passed: a failed or a partial one's times
  // would stand in the docs as the site's.
  if (figuresFile && failed === 0 && passed > 0 && !only) {
    fs.writeFileSync(figuresFile, `${JSON.stringify(measured, null, 2)}\n`);
  } else if (figuresFile) {
    console.log(`figures not kept in ${figuresFile}: not every check ran and passed`);
  }
  console.log(`browser: ${passed} passed, ${failed} failed`);
  if (passed + failed === 0) console.log(`no check's name holds "${only}"`);
  process.exitCode = failed === 0 && passed > 0 ? 0 : 1;
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
