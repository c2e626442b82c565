// The web page's figures in headless chromium as a phone (390 x 844, device
// scale 3), beside a bare Canvas2D page of our own (bench/bare_page.html:
// the same font, the game's paragraph, drawn only when a character is added):
// - the files' sizes;
// - navigation to the first drawn frame, for both;
// - the browser's main-thread time per typed character while the tomato
//   types (CDP Performance.getMetrics TaskDuration over a 3 s window: the
//   step, the Canvas2D calls, and the browser's own layout, paint and
//   compositing work on that thread), for both.
// Rounds are paired and interleaved: each round opens both pages, the order
// flipping every round; the load average is read at each round's start.
//
//   node bench/web_page.mjs [SITE_DIR] [RUNS] [DRAWLIST]
//     (tests/web's npm packages installed; DRAWLIST: the play scene's draw
//      list that bench/sdl_window.sh dumps, for the bare page's paragraph)
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';

const here = path.dirname(new URL(import.meta.url).pathname);
const repo = path.resolve(here, '..');
const require = createRequire(path.join(repo, 'tests/web/package.json'));
const { chromium } = require('playwright-core');
const site = path.resolve(process.argv[2] || path.join(repo, 'build/web/site'));
const runs = Number(process.argv[3] || 5);
const drawlist = process.argv[4] || path.join(repo, 'build/bench-release/drawlist.json');
const CHAR_MS = Number(process.env.CHAR_MS || 130);
const WINDOW_MS = 3000;

const kb = (n) => (n / 1024).toFixed(0);
console.log('| file | KB | gzip KB |\n|---|---:|---:|');
for (const f of ['tomato-table.wasm', 'tomato-table.js', 'assets.data', 'assets.js', 'font.woff2', 'frontend.js', 'host.js']) {
  const data = fs.readFileSync(path.join(site, f));
  console.log(`| ${f} | ${kb(data.length)} | ${kb(zlib.gzipSync(data, { level: 9 }).length)} |`);
}

// The bare page's paragraph: the longest text of the play scene.
const typed = JSON.parse(fs.readFileSync(drawlist, 'utf8')).filter((d) => d.text)
  .reduce((a, b) => ([...b.string].length > [...a.string].length ? b : a));
const bareQuery = new URLSearchParams({ text: typed.string, size: typed.fontSize, x: typed.center[0], y: typed.center[1],
  w: typed.size[0], h: typed.size[1], ms: CHAR_MS });

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css',
  '.json': 'application/json', '.svg': 'image/svg+xml', '.woff2': 'font/woff2' };
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
  const file = name === '/bare_page.html' ? path.join(here, 'bare_page.html') : path.join(site, name === '/' ? 'index.html' : name);
  fs.readFile(file, (err, data) => {
    if (err) return res.writeHead(404).end();
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' }).end(data);
  });
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const loadavg = () => Number(fs.readFileSync('/proc/loadavg', 'utf8').split(' ')[0]);

// Main-thread seconds (TaskDuration) and a count, over WINDOW_MS.
async function mainThread(page, count) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const task = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const own = () => (window.tomato && window.tomato.stepMs ? window.tomato.stepMs.reduce((a, b) => a + b, 0) : 0);
  const t0 = await task(), n0 = await page.evaluate(count), o0 = await page.evaluate(own);
  await page.waitForTimeout(WINDOW_MS);
  const t1 = await task(), n1 = await page.evaluate(count), o1 = await page.evaluate(own);
  return { ms: (t1 - t0) * 1000, chars: n1 - n0, own: o1 - o0 };
}

// Where the start screen's Enter button lies and how long after its tap the
// tomato is typing: asked once of the test build (?debug, the same module
// with the tests' questions answered); the rounds open the page a player gets.
async function calibrate() {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(`${base}/index.html?debug`);
  await page.waitForFunction(() => window.tomato.page && window.tomato.page.draws > 0 && window.tomato.page.loading() === 0,
    null, { timeout: 60000 });
  const enter = await page.evaluate(() => {
    const j = JSON.parse(window.tomato.module.ccall('tt_debug_find', 'string', ['string'], ['Canvas/Panel_Main/Enter']));
    const c = document.getElementById('game'), r = c.getBoundingClientRect();
    return [r.left + (j.backing[0] * r.width) / c.width, r.top + (j.backing[1] * r.height) / c.height];
  });
  const tapped = Date.now();
  await page.touchscreen.tap(enter[0], enter[1]);
  await page.waitForFunction(() => window.tomato.module.ccall('tt_debug_find', 'string', ['string'],
    ['Canvas/Panel_Text/Image_Point/Text_Point']).includes('"shown":true'), null, { timeout: 60000 });
  const typing = Date.now() - tapped;
  await context.close();
  return { enter, typing };
}
const where = await calibrate();

async function game() {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(`${base}/index.html`);
  await page.waitForFunction(() => window.tomato.page && window.tomato.page.draws > 0 && window.tomato.page.loading() === 0,
    null, { timeout: 60000 });
  const first = await page.evaluate(() => window.tomato.page.firstDrawMs);
  // The other scenes' pictures and the sounds are streamed in after the start.
  await page.waitForFunction(() => !(window.tomato.page.streamedMs < 0), null, { timeout: 60000 });
  const streamed = await page.evaluate(() => window.tomato.page.streamedMs ?? NaN);
  const fetched = await page.evaluate(() => Math.max(...performance.getEntriesByType('resource').map((e) => e.responseEnd)));
  // The page's own step and draw time (performance.now around its call of
  // tt_frame) is kept for its last 1200 frames: begin the count afresh.
  await page.evaluate(() => { window.tomato.stepMs.length = 0; window.tomato.stepDrew.length = 0; });
  // Into the play scene; the greeting is typed character by character.
  await page.touchscreen.tap(where.enter[0], where.enter[1]);
  await page.waitForTimeout(where.typing + 500);
  // The page draws a frame only when its draw list changed: while the tomato
  // types, one frame a typed character.
  const m = await mainThread(page, () => window.tomato.page.draws);
  await context.close();
  return { first, fetched, streamed, ...m };
}

async function bare() {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(`${base}/bare_page.html?${bareQuery}`);
  await page.waitForFunction(() => window.bare && window.bare.draws > 0, null, { timeout: 60000 });
  const first = await page.evaluate(() => window.bare.firstDrawMs);
  await page.evaluate(() => window.bare.type());
  await page.waitForTimeout(500);
  const m = await mainThread(page, () => window.bare.chars);
  await context.close();
  return { first, ...m };
}

const rounds = [];
for (let i = 0; i < runs; ++i) {
  const load = loadavg();
  let g, b;
  if (i % 2 === 0) g = await game(), b = await bare();
  else b = await bare(), g = await game();
  rounds.push({ load, g, b });
}
await browser.close();
server.close();

const median = (xs) => { const s = [...xs].sort((a, b) => a - b), n = s.length; return n % 2 ? s[(n - 1) / 2] : (s[n / 2 - 1] + s[n / 2]) / 2; };
const cell = (xs, d = 3) => `${median(xs).toPrecision(d)} (${Math.min(...xs).toPrecision(d)}–${Math.max(...xs).toPrecision(d)})`;
const perChar = (x) => x.ms / Math.max(1, x.chars);
const loads = rounds.map((r) => r.load);
console.log(`\nRounds: ${runs}, paired (game and bare page in turn, the order flipping); load average at their starts ` +
  `${Math.min(...loads).toFixed(1)}–${Math.max(...loads).toFixed(1)} (median ${median(loads).toFixed(1)}).\n`);
console.log('| figure | page | bare page | page / bare |\n|---|---:|---:|---:|');
const row = (title, f) => console.log(`| ${title} | ${cell(rounds.map((r) => f(r.g)))} | ${cell(rounds.map((r) => f(r.b)))} | ` +
  `${cell(rounds.map((r) => f(r.g) / f(r.b)))} |`);
row('navigation to first drawn frame (ms)', (x) => x.first);
row('main thread per typed character (ms)', perChar);
row(`main thread over ${WINDOW_MS / 1000} s of typing (ms)`, (x) => x.ms);
console.log(`| the page's own calls (tt_frame: step and Canvas2D) per typed character (ms) | ` +
  `${cell(rounds.map((r) => r.g.own / Math.max(1, r.g.chars)))} | | |`);
console.log(`| navigation to the last of its files fetched (ms) | ${cell(rounds.map((r) => r.g.fetched))} | | |`);
console.log(`| navigation to the streamed files in (ms) | ${cell(rounds.map((r) => r.g.streamed))} | | |`);
row(`characters typed in those ${WINDOW_MS / 1000} s`, (x) => x.chars);
const q = (f) => median(rounds.map((r) => f(r.g) / f(r.b)));
console.log('\n| goal | page / bare, median | goal | |\n|---|---:|---:|---|');
for (const [title, f, limit] of [['page main thread per typed character vs the bare page', perChar, 1.2],
  ['page navigation to first drawn frame vs the bare page', (x) => x.first, 2]])
  console.log(`| ${title} | ${q(f).toPrecision(3)} × | ≤ ${limit} × | ${q(f) <= limit ? 'met' : 'missed'} |`);
