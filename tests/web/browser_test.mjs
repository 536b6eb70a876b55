// The browser build played as a phone player plays it: headless Chromium
// with a touch screen loads the page, the auto-player plans level 1 inside
// the page (?bot=1) and every tap and drag it makes comes back to the game
// as a real touch event sent through the browser's input (DevTools
// protocol). The test checks the success screen on a screenshot, reloads the
// page and finds level 2 stored; then it opens ?bench and prints the page's
// median frame time of level 3.
//
//   node tests/web/browser_test.mjs BUILD_WEB_DIR [--shots DIR]
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { PNG } from 'pngjs';

const root = path.resolve(process.argv[2] || 'build-web');
const shotsAt = process.argv.indexOf('--shots');
const shots = shotsAt > 0 ? path.resolve(process.argv[shotsAt + 1]) : fs.mkdtempSync('/tmp/tidynest-web-');
fs.mkdirSync(shots, { recursive: true });
const VIEW = { width: 360, height: 720 };
const PLAY_MS = (Number(process.env.TN_WEB_PLAY_MINUTES) || 8) * 60 * 1000;

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.cfg': 'application/json',
};

function fail(message) {
  console.error('browser test: FAILED: ' + message);
  process.exitCode = 1;
  throw new Error(message);
}

// The build folder over loopback, as any static web server would send it.
function serve() {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    const file = path.normalize(path.join(root, decodeURIComponent(url.pathname === '/' ? '/index.html' : url.pathname)));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function waitForGame(page) {
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun === true, null, { timeout: 120000 });
}

const call = (page, name, ret, types, args) =>
  page.evaluate(([n, r, t, a]) => Module.ccall(n, r, t, a), [name, ret, types, args]);

// Share of a region's pixels close to a colour.
function share(png, region, test) {
  let hits = 0, all = 0;
  for (let y = region.y; y < region.y + region.h; ++y) {
    for (let x = region.x; x < region.x + region.w; ++x) {
      const i = (png.width * y + x) * 4;
      if (test(png.data[i], png.data[i + 1], png.data[i + 2])) ++hits;
      ++all;
    }
  }
  return hits / all;
}

async function playLevel1(page, cdp, log) {
  const deadline = Date.now() + PLAY_MS;
  let touches = 0;
  let rowChecked = false;
  let nextNote = Date.now() + 15000;
  let successShot = null;
  for (;;) {
    if (Date.now() > deadline) {
      console.error(log.slice(-40).join('\n'));
      fail('level 1 did not end within ' + PLAY_MS / 60000 + ' minutes');
    }
    if (Date.now() > nextNote) {
      nextNote = Date.now() + 15000;
      console.log(`browser test: ${touches} touch events so far; page: ${log.slice(-1)[0] || ''}`);
    }
    const exit = await call(page, 'tn_web_bot_exit', 'number', [], []);
    if (exit >= 0) {
      if (exit !== 0) fail('the auto-player ended with ' + exit);
      break;
    }
    if (!successShot && (await call(page, 'tn_web_object_active', 'number', ['string'], ['RvCash']))) {
      // The gauge fills and the stars light; once the auto-player has settled
      // on its next tap the game holds for it, and the screen stands still.
      const settle = Date.now() + 120000;
      while (!(await call(page, 'tn_web_touches_waiting', 'number', [], []))) {
        if (Date.now() > settle) fail('the auto-player never tapped the success screen');
        await page.waitForTimeout(50);
      }
      successShot = path.join(shots, 'web-success.png');
      await page.screenshot({ path: successShot });
    }
    // Mid-level, the basket row is drawn in the bottom quarter (it was once
    // lost to a code-generation fault of the size-optimised build).
    if (!rowChecked && touches >= 30 && (await call(page, 'tn_web_touches_waiting', 'number', [], []))) {
      rowChecked = true;
      const rowShot = path.join(shots, 'web-row.png');
      await page.screenshot({ path: rowShot });
      const png = PNG.sync.read(fs.readFileSync(rowShot));
      const black = share(png, { x: 0, y: 560, w: VIEW.width, h: 150 }, (R, G, B) => R + G + B < 30);
      if (black > 0.2) fail(`the basket row is not drawn (${(black * 100).toFixed(0)} % of its band is black)`);
    }
    const queued = JSON.parse(await call(page, 'tn_web_take_touches', 'string', [], []));
    for (const t of queued) {
      await cdp.send('Input.dispatchTouchEvent', {
        type: t.type,
        touchPoints: t.type === 'touchEnd' ? [] : [{ x: t.x, y: t.y, id: 0, radiusX: 4, radiusY: 4, force: 1 }],
      });
      ++touches;
    }
    if (queued.length) await call(page, 'tn_web_touches_delivered', null, [], []);
    else await page.waitForTimeout(5);
  }
  return { touches, successShot, rowChecked };
}

const server = await serve();
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--autoplay-policy=user-gesture-required'],
});
let errors = [];
try {
  const context = await browser.newContext({ viewport: VIEW, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => errors.push(String(e)));

  // Level 1 through touches.
  await page.goto(base + '?bot=1&seed=1');
  await waitForGame(page);
  const cdp = await context.newCDPSession(page);
  const started = Date.now();
  const { touches, successShot, rowChecked } = await playLevel1(page, cdp, log);
  if (!rowChecked) fail('the level ended before the basket row could be checked');
  console.log('browser test: the basket row is drawn during the level');
  console.log(`browser test: level 1 played with ${touches} touch events in ${((Date.now() - started) / 1000).toFixed(1)} s`);
  if (!successShot) fail('the success screen never showed');
  // The success screen (360x720 CSS pixels): the pink ribbon, three lit gold
  // stars, the gauge filled pink, the yellow reward button, the cream card.
  const png = PNG.sync.read(fs.readFileSync(successShot));
  const near = (rgb) => (R, G, B) => Math.abs(R - rgb[0]) < 30 && Math.abs(G - rgb[1]) < 30 && Math.abs(B - rgb[2]) < 30;
  const regions = [
    { what: 'the ribbon', x: 130, y: 128, w: 100, h: 14, rgb: [244, 186, 200], min: 0.5 },
    { what: 'star 1', x: 104, y: 216, w: 12, h: 12, rgb: [245, 191, 71], min: 0.6 },
    { what: 'star 2', x: 174, y: 201, w: 12, h: 12, rgb: [245, 191, 71], min: 0.6 },
    { what: 'star 3', x: 244, y: 216, w: 12, h: 12, rgb: [245, 191, 71], min: 0.6 },
    { what: 'the full gauge', x: 140, y: 345, w: 80, h: 30, rgb: [246, 145, 170], min: 0.6 },
    { what: 'the reward button', x: 140, y: 466, w: 20, h: 10, rgb: [250, 225, 150], min: 0.6 },
    { what: 'the card below the reward button', x: 50, y: 508, w: 260, h: 30, rgb: [255, 251, 244], min: 0.8 },
  ];
  for (const r of regions) {
    const s = share(png, r, near(r.rgb));
    if (s < r.min) fail(`success screen: ${r.what} matches in only ${(s * 100).toFixed(0)} % of its region`);
  }
  console.log('browser test: the success screen shows the ribbon, three lit stars and the full gauge');

  // A reload finds level 2 stored.
  await page.goto(base);
  await waitForGame(page);
  await page.waitForTimeout(1000);
  const level = await call(page, 'tn_web_stored_int', 'number', ['string', 'number'], ['TidyNest_PlayerLevel', 0]);
  await page.screenshot({ path: path.join(shots, 'web-reload.png') });
  if (level !== 2) fail('after the reload the stored level is ' + level + ', not 2');
  console.log('browser test: after the reload the stored level is 2');

  // Turned to landscape: the portrait play area stays whole in the middle,
  // with the calm bands beside it.
  await page.setViewportSize({ width: VIEW.height, height: VIEW.width });
  await page.waitForTimeout(1500);
  const turnedShot = path.join(shots, 'web-landscape.png');
  await page.screenshot({ path: turnedShot });
  const turned = PNG.sync.read(fs.readFileSync(turnedShot));
  const band = (x) => { const i = (turned.width * 180 + x) * 4; return [turned.data[i], turned.data[i + 1], turned.data[i + 2]]; };
  const left = band(40), right = band(680);
  const same = (a, b) => a.every((v, k) => Math.abs(v - b[k]) < 8);
  if (!same(left, right)) fail(`landscape: the bands differ (${left} and ${right})`);
  const plain = share(turned, { x: 0, y: 0, w: 180, h: 360 }, (R, G, B) => same([R, G, B], left));
  if (plain < 0.95) fail('landscape: the left band is not plain (' + (plain * 100).toFixed(0) + ' %)');
  const middle = share(turned, { x: 270, y: 0, w: 180, h: 360 }, (R, G, B) => same([R, G, B], left));
  if (middle > 0.9) fail('landscape: nothing drawn in the middle');
  await page.setViewportSize(VIEW);
  console.log('browser test: in landscape the play area keeps its shape between plain bands');

  // The page's own frame time over 300 frames of level 3.
  await page.goto(base + '?bench');
  await waitForGame(page);
  const median = await page.waitForFunction(() => {
    const m = Module.ccall('tn_web_median_frame_ms', 'number', [], []);
    return m >= 0 ? m : false;
  }, null, { timeout: 180000, polling: 250 });
  console.log(`browser test: level 3 median frame ${(await median.jsonValue()).toFixed(2)} ms over 300 frames`);
  // A returning player whose rest of the content fails to arrive: the notice
  // offers a retry, and the retry starts the game.
  await page.route('**/tidynest-later.data', (route) => route.fulfill({ status: 503, body: 'busy' }));
  await page.goto(base);
  await waitForGame(page);
  const notice = page.locator('#notice');
  await notice.waitFor({ state: 'visible', timeout: 30000 });
  if (!/could not be downloaded/.test(await notice.textContent())) fail('no retry notice after a failed fetch');
  if (await call(page, 'tn_web_started', 'number', [], [])) fail('the game started without its content');
  await page.unroute('**/tidynest-later.data');
  await notice.tap();
  await page.waitForFunction(() => Module.ccall('tn_web_started', 'number', [], []) === 1, null, { timeout: 60000 });
  console.log('browser test: a failed content fetch shows the retry notice; the retry starts the game');

  // A browser whose storage refuses every write: one notice, the game plays on.
  const refusing = await browser.newContext({ viewport: VIEW, isMobile: true, hasTouch: true });
  await refusing.addInitScript(() => {
    Storage.prototype.setItem = function () { throw new DOMException('full', 'QuotaExceededError'); };
  });
  const refused = await refusing.newPage();
  refused.on('pageerror', (e) => errors.push(String(e)));
  await refused.goto(base);
  await waitForGame(refused);
  const saving = refused.locator('#notice');
  await saving.waitFor({ state: 'visible', timeout: 30000 });
  if (!/does not let the game save/.test(await saving.textContent())) fail('no notice when the storage refuses');
  if (!(await call(refused, 'tn_web_started', 'number', [], []))) fail('the game did not start without storage');
  await refusing.close();
  console.log('browser test: refused storage shows one notice and the game runs');

  if (errors.length) fail('page errors: ' + errors.join('; '));
  console.log('browser test: passed (screenshots in ' + shots + ')');
} finally {
  await browser.close();
  server.close();
}
