// The web page's figures in headless chromium as a phone (390 x 844, device
// scale 3): the files' sizes, navigation to the first drawn frame, the time
// of one frame (the step and its drawing, performance.now around the page's
// call) while the tomato types its greeting, and the main thread's time per
// typed character as the browser counts it (DevTools' Performance.getMetrics,
// TaskDuration and ScriptDuration over a window of the typing).
//
//   node bench/web_page.mjs [SITE_DIR] [RUNS]   (run from tests/web's npm packages:
//   NODE_PATH=tests/web/node_modules node bench/web_page.mjs build/web/site 5)
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';

const require = createRequire(path.resolve('tests/web/package.json'));
const { chromium } = require('playwright-core');
const site = path.resolve(process.argv[2] || 'build/web/site');
const runs = Number(process.argv[3] || 5);

const kb = (n) => (n / 1024).toFixed(0);
console.log('| file | KB | gzip KB |\n|---|---:|---:|');
for (const f of ['tomato-table.wasm', 'tomato-table.js', 'assets.data', 'assets.js', 'streamed.data', 'font.woff2', 'frontend.js', 'host.js']) {
  if (!fs.existsSync(path.join(site, f))) continue;
  const data = fs.readFileSync(path.join(site, f));
  console.log(`| ${f} | ${kb(data.length)} | ${kb(zlib.gzipSync(data, { level: 9 }).length)} |`);
}

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css',
  '.json': 'application/json', '.svg': 'image/svg+xml', '.woff2': 'font/woff2' };
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
  const file = path.join(site, name === '/' ? 'index.html' : name);
  fs.readFile(file, (err, data) => {
    if (err) return res.writeHead(404).end();
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' }).end(data);
  });
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const mean = (xs) => (xs.length ? xs.reduce((a, b) => a + b, 0) / xs.length : 0);

const first = [], settled = [], streamed = [], typing = [], idle = [], perChar = [];
const GREETING = 'Canvas/Panel_Text/Image_TextBG/Text';
const textNow = (page) => page.evaluate((p) => JSON.parse(window.tomato.module.ccall('tt_debug_find', 'string', ['string'], [p])).text || '', GREETING);
const metrics = async (cdp) => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
for (let i = 0; i < runs; ++i) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable', { timeDomain: 'timeTicks' });
  await page.goto(`${base}/index.html?debug`);
  await page.waitForFunction(() => window.tomato.page && window.tomato.page.draws > 0 && window.tomato.page.loading() === 0,
    null, { timeout: 60000 });
  first.push(await page.evaluate(() => window.tomato.page.firstDrawMs));
  settled.push(await page.evaluate(() => performance.now()));
  // (A page that streams nothing has no such time.)
  await page.waitForFunction(() => !(window.tomato.page.streamedMs < 0), null, { timeout: 60000 });
  streamed.push(await page.evaluate(() => window.tomato.page.streamedMs ?? NaN));
  // The start screen at rest: a step and no drawing.
  await page.evaluate(() => { window.tomato.stepMs.length = 0; });
  await page.waitForTimeout(2000);
  idle.push(mean(await page.evaluate(() => window.tomato.stepMs)));
  // Into the play scene; the greeting is typed character by character.
  const enter = await page.evaluate(() => {
    const j = JSON.parse(window.tomato.module.ccall('tt_debug_find', 'string', ['string'], ['Canvas/Panel_Main/Enter']));
    const c = document.getElementById('game'), r = c.getBoundingClientRect();
    return [r.left + (j.backing[0] * r.width) / c.width, r.top + (j.backing[1] * r.height) / c.height];
  });
  await page.touchscreen.tap(enter[0], enter[1]);
  await page.waitForFunction(() => window.tomato.module.ccall('tt_debug_find', 'string', ['string'],
    ['Canvas/Panel_Text/Image_Point/Text_Point']).includes('"shown":true'), null, { timeout: 60000 });
  // The main thread over a window of the typing, nothing of ours polling in it.
  await page.waitForFunction((p) => JSON.parse(window.tomato.module.ccall('tt_debug_find', 'string', ['string'], [p])).text,
    GREETING, { timeout: 60000, polling: 'raf' });
  const typedBefore = [...(await textNow(page))].length, m0 = await metrics(cdp);
  await page.waitForTimeout(1000);
  const m1 = await metrics(cdp), typedAfter = [...(await textNow(page))].length;
  const chars = typedAfter - typedBefore;
  perChar.push({ chars, task: ((m1.TaskDuration - m0.TaskDuration) * 1000) / chars, script: ((m1.ScriptDuration - m0.ScriptDuration) * 1000) / chars });
  await page.evaluate(() => { window.tomato.stepMs.length = 0; window.tomato.stepDrew.length = 0; });
  await page.waitForTimeout(3000);
  const t = await page.evaluate(() => ({ ms: window.tomato.stepMs.slice(), drew: window.tomato.stepDrew.slice() }));
  const drawn = t.ms.filter((_, i) => t.drew[i]), still = t.ms.filter((_, i) => !t.drew[i]);
  typing.push({ mean: mean(t.ms), drawn: mean(drawn), still: mean(still), frames: t.ms.length, draws: drawn.length });
  await context.close();
}
await browser.close();
server.close();
console.log(`\nruns: ${runs}`);
console.log(`navigation to first drawn frame (ms, median): ${median(first).toFixed(1)}  [${first.map((x) => x.toFixed(0)).join(', ')}]`);
console.log(`navigation to the start screen's pictures drawn (ms, median): ${median(settled).toFixed(1)}`);
console.log(`navigation to the streamed files in (ms, median): ${median(streamed).toFixed(1)}`);
console.log(`main thread per typed character (ms, median of runs): task ${median(perChar.map((c) => c.task)).toFixed(2)}, ` +
  `script ${median(perChar.map((c) => c.script)).toFixed(2)}  [chars a window: ${perChar.map((c) => c.chars).join(', ')}]`);
console.log(`start screen at rest, one frame (ms, mean; median of runs): ${median(idle).toFixed(3)}`);
for (const t of typing)
  console.log(`typing: ${t.frames} frames in 3 s, ${t.draws} drawn; mean ${t.mean.toFixed(3)} ms a frame, ` +
    `${t.drawn.toFixed(3)} ms drawn, ${t.still.toFixed(3)} ms not drawn`);
