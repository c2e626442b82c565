// The web page in Debian's chromium, headless, as a phone: 390 x 844 CSS
// pixels at device scale 3, touch, mobile. Taps are real touches on the
// page; the test build's module (tomato-table-debug) only answers where
// things are and what they read.
//
//   node tests/web/browser_test.mjs SITE_DIR [--shots DIR]
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { chromium } from 'playwright-core';

const site = path.resolve(process.argv[2] || 'build/web/site');
const shotsAt = process.argv.indexOf('--shots');
const shots = shotsAt > 0 ? path.resolve(process.argv[shotsAt + 1]) : '';
// A phone set to Chinese, the game's first language (an English browser plays in English).
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true, locale: 'zh-CN' };
// The page's own colour, which the bars had before the backdrop covered them.
const BAR = [24, 18, 18];
// Game time runs with real time here: waits are long enough for a slow machine.
const LONG = 60000;

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css',
  '.json': 'application/json', '.svg': 'image/svg+xml', '.woff2': 'font/woff2', '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};
let server, base, browser;
// A file served changed (name -> text -> text): a new build of it, as a test says.
const changed = new Map();

before(async () => {
  server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    const file = path.join(site, name === '/' ? 'index.html' : name);
    if (!file.startsWith(site)) return res.writeHead(403).end();
    fs.readFile(file, (err, data) => {
      if (err) return res.writeHead(404).end();
      if (changed.has(name)) data = Buffer.from(changed.get(name)(data.toString()));
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' }).end(data);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  base = `http://127.0.0.1:${server.address().port}`;
  browser = await chromium.launch({ executablePath: process.env.TT_CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox'] });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A fresh phone context for one test, closed however the test ends (a failed
// assert too), so nothing of one test's pages lives on into the next.
async function onPhone(body, options = {}) {
  const context = await browser.newContext({ ...PHONE, ...options });
  try {
    return await body(context);
  } finally {
    await context.close();
  }
}

// A page of the game, started and drawn with every picture in, the
// streamed files among them.
async function open(context) {
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
  await page.goto(`${base}/index.html?debug`);
  await page.waitForFunction(() => window.tomato.page && window.tomato.page.streamedMs >= 0, null, { timeout: LONG });
  await settle(page);
  return page;
}

// Until every picture has arrived and been drawn.
async function settle(page) {
  await page.waitForFunction(() => window.tomato.module && window.tomato.page.draws > 0 && window.tomato.page.loading() === 0,
    null, { timeout: LONG });
  await frames(page, 2);
}

async function frames(page, n) {
  await page.evaluate((k) => new Promise((resolve) => {
    const step = () => (k-- <= 0 ? resolve() : requestAnimationFrame(step));
    step();
  }), n);
}

// Where the object at a scenario PATH is, in CSS pixels of the page.
async function find(page, where) {
  const j = await page.evaluate((p) => {
    const m = window.tomato.module;
    const got = JSON.parse(m.ccall('tt_debug_find', 'string', ['string'], [p]));
    if (got.error) return got;
    const canvas = document.getElementById('game');
    const r = canvas.getBoundingClientRect();
    got.css = [r.left + (got.backing[0] * r.width) / canvas.width, r.top + (got.backing[1] * r.height) / canvas.height];
    return got;
  }, where);
  assert.equal(j.error, undefined, `${where}: ${j.error}`);
  return j;
}

async function value(page, line) {
  return page.evaluate((l) => JSON.parse(window.tomato.module.ccall('tt_debug_value', 'string', ['string'], [l])), line);
}

// A finger on the object, as a player's.
async function tap(page, where) {
  const o = await find(page, where);
  assert.ok(o.shown, `${where} is not shown`);
  await page.touchscreen.tap(o.css[0], o.css[1]);
  return o;
}

async function until(page, what, check) {
  const deadline = Date.now() + LONG;
  let last;
  while (Date.now() < deadline) {
    last = await check();
    if (last === true) return;
    await frames(page, 3);
  }
  assert.fail(`${what}: still ${JSON.stringify(last)}`);
}

async function textOf(page, where) {
  return (await find(page, where)).text;
}

// What the canvas shows in a CSS rect: how many pixels, how many within
// `tolerance` of `ink` (r, g, b), how many colours, and the first pixel.
async function look(page, [x, y, w, h], ink = [0, 0, 0], tolerance = 40) {
  return page.evaluate(([x, y, w, h, ink, tolerance]) => {
    const canvas = document.getElementById('game');
    const s = canvas.width / canvas.getBoundingClientRect().width;
    const data = canvas.getContext('2d').getImageData(Math.round(x * s), Math.round(y * s), Math.max(1, Math.round(w * s)),
      Math.max(1, Math.round(h * s))).data;
    const colours = new Set();
    let inked = 0;
    for (let i = 0; i < data.length; i += 4) {
      const d = Math.abs(data[i] - ink[0]) + Math.abs(data[i + 1] - ink[1]) + Math.abs(data[i + 2] - ink[2]);
      if (d <= tolerance) ++inked;
      colours.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    }
    return { pixels: data.length / 4, inked, colours: colours.size, first: [data[0], data[1], data[2]] };
  }, [x, y, w, h, ink, tolerance]);
}

// The box (CSS pixels) of the pixels within `tolerance` of `ink` in a CSS
// rect, or null when there are none.
async function inkBox(page, [x, y, w, h], ink, tolerance = 30) {
  return page.evaluate(([x, y, w, h, ink, tolerance]) => {
    const canvas = document.getElementById('game');
    const s = canvas.width / canvas.getBoundingClientRect().width;
    const X = Math.round(x * s), Y = Math.round(y * s), W = Math.max(1, Math.round(w * s)), H = Math.max(1, Math.round(h * s));
    const data = canvas.getContext('2d').getImageData(X, Y, W, H).data;
    let box = null;
    for (let j = 0; j < H; ++j)
      for (let i = 0; i < W; ++i) {
        const k = (j * W + i) * 4;
        const d = Math.abs(data[k] - ink[0]) + Math.abs(data[k + 1] - ink[1]) + Math.abs(data[k + 2] - ink[2]);
        if (d > tolerance) continue;
        if (!box) box = { left: i, right: i, top: j, bottom: j };
        box.left = Math.min(box.left, i), box.right = Math.max(box.right, i);
        box.top = Math.min(box.top, j), box.bottom = Math.max(box.bottom, j);
      }
    if (!box) return null;
    return { left: (X + box.left) / s, right: (X + box.right + 1) / s, top: (Y + box.top) / s, bottom: (Y + box.bottom + 1) / s };
  }, [x, y, w, h, ink, tolerance]);
}

// An object's rect in CSS pixels.
async function rectOf(page, where) {
  const o = await find(page, where);
  const box = JSON.parse(await page.evaluate(() => window.tomato.module.ccall('tt_debug_frames', 'string', [], [])));
  const scale = box.box.scale / 3;
  const w = o.size[0] * scale, h = o.size[1] * scale;
  return { o, scale, left: o.css[0] - w / 2, top: o.css[1] - h / 2, w, h };
}

async function setText(page, where, fields) {
  const got = await page.evaluate(([p, f]) => JSON.parse(window.tomato.module.ccall('tt_debug_set_text', 'string',
    ['string', 'string'], [p, JSON.stringify(f)])), [where, fields]);
  assert.equal(got.error, undefined, `${where}: ${got.error}`);
  await settle(page);
}

// The window outside the canvas (a CSS rect of it) shows the game's
// backdrop: neither black nor the page's plain colour, and not one flat colour.
async function backdropShows(page, rect) {
  const bar = await look(page, rect, [0, 0, 0], 24);
  assert.ok(bar.inked < bar.pixels * 0.05, `black outside the canvas: ${JSON.stringify(bar)}`);
  const plain = await look(page, rect, BAR, 12);
  assert.ok(plain.inked < plain.pixels * 0.5 && plain.colours > 20, `a plain bar outside the canvas: ${JSON.stringify(plain)}`);
}

async function debugFrames(page) {
  return JSON.parse(await page.evaluate(() => window.tomato.module.ccall('tt_debug_frames', 'string', [], [])));
}

// A canvas pixel of the game as a CSS pixel of the page.
async function cssOf(page, [x, y]) {
  const box = (await debugFrames(page)).box;
  return page.evaluate(([bx, by]) => {
    const canvas = document.getElementById('game');
    const r = canvas.getBoundingClientRect();
    return [r.left + (bx * r.width) / canvas.width, r.top + (by * r.height) / canvas.height];
  }, [box.offsetX + x * box.scale, box.offsetY + y * box.scale]);
}

async function shot(page, name) {
  if (!shots) return;
  fs.mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, `${name}.png`), scale: 'css' });
}

describe('the web page on a phone', () => {
  test('draws the start screen, its title where the scene puts it, bars above and below', () => onPhone(async (context) => {
    const page = await open(context);
    const title = await find(page, 'Text_Title');
    assert.equal(title.text, '番茄餐桌');
    const box = JSON.parse(await page.evaluate(() => window.tomato.module.ccall('tt_debug_frames', 'string', [], [])));
    // 390 x 844 is taller than the canvas: whole width, bars above and below.
    assert.ok(box.box.offsetY > 0 && box.box.offsetX === 0, JSON.stringify(box));
    const scale = box.box.scale / 3;  // CSS pixels per canvas pixel
    const w = title.size[0] * scale, h = title.size[1] * scale;
    const ink = title.color.map((c) => Math.round(c * 255));
    const inTitle = await look(page, [title.css[0] - w / 2, title.css[1] - h / 2, w, h], ink);
    assert.ok(inTitle.inked > inTitle.pixels * 0.05, `only ${inTitle.inked} of ${inTitle.pixels} title pixels in its colour ${ink}`);
    // Not a blank screen, and the title's colour is where the title is, not all over.
    const whole = await look(page, [0, 0, 390, 844]);
    assert.ok(whole.colours > 200, `a blank-looking screen: ${whole.colours} colours`);
    const below = await look(page, [20, 844 * 0.55, 350, 40], ink);
    assert.ok(below.inked < below.pixels * 0.05, `title colour below the title: ${below.inked}`);
    await backdropShows(page, [0, 0, 390, box.box.offsetY / 3 - 1]);
    // The service label shows the sample account the program gives its
    // stand-in host (the page ships no values of its own).
    assert.equal(await textOf(page, 'Canvas/Panel_Main/Text_Email'), '客服邮箱：tomato.table.help@tomatotable.games');
    await shot(page, 'web');
  }));

  test("plays in English in a browser that asks for English, in Chinese in one that asks for Chinese", async () => {
    for (const [locale, play, shop] of [['en-US', 'Play', 'Shop'], ['zh-CN', '开始游戏', '商店']]) {
      await onPhone(async (context) => {
        const page = await open(context);
        assert.equal(await textOf(page, 'Canvas/Panel_Main/Enter/Text'), play, locale);
        assert.equal(await textOf(page, 'Canvas/Panel_Main/Shop/Text'), shop, locale);
        // The README's English start screen (the Chinese one is 'web').
        if (locale === 'en-US') await shot(page, 'web_en');
      }, { locale });
    }
  });

  test('draws a sliced picture in nine pieces: its corners as its art has them, its middle stretched', () => onPhone(async (context) => {
    const page = await open(context);
    await tap(page, 'Canvas/Panel_Main/Shop');
    await until(page, 'the shop', async () => (await find(page, 'Canvas/Panel_Shop')).shown || 'closed');
    // The shop's ad request puts up the stand-in's notice over a dimmed screen for a while.
    const overlay = () => page.evaluate(() => JSON.parse(window.tomato.module.ccall('tt_debug_overlay', 'string', [], [])));
    await until(page, 'the notice gone', async () => (await overlay()).length === 0 || (await overlay()));
    await settle(page);
    // The points badge: art 360 x 120 with borders 112, 55, 55, 55, drawn
    // 560 x 110 on the canvas. Stretched whole, its star's round backing
    // would be an ellipse half as wide again; sliced, the corners are the
    // art's own at the canvas's scale.
    const r = await rectOf(page, 'Canvas/Panel_Shop/Points');
    const art = '/assets/art/badge_points.svg';
    const cmp = await page.evaluate(async ([file, left, top, w, h, slice, artW, artH]) => {
      const canvas = document.getElementById('game');
      const s = canvas.width / canvas.getBoundingClientRect().width;
      const k = (h * s) / 110;  // device pixels per art pixel of the borders (the badge is 110 high)
      const W = Math.round(artW * k), H = Math.round(artH * k);
      const img = new Image();
      img.src = URL.createObjectURL(new Blob([window.tomato.module.FS.readFile(file)], { type: 'image/svg+xml' }));
      await img.decode();
      const ref = document.createElement('canvas');
      ref.width = W;
      ref.height = H;
      ref.getContext('2d').drawImage(img, 0, 0, W, H);
      const refData = ref.getContext('2d').getImageData(0, 0, W, H).data;
      const X = Math.round(left * s), Y = Math.round(top * s), RW = Math.round(w * s), RH = Math.round(h * s);
      const screen = canvas.getContext('2d').getImageData(X, Y, RW, RH).data;
      // Opaque art pixels of a corner block against the screen at the same
      // place in the rect's corner (give or take a pixel of rounding).
      const block = (ax, ay, sx, sy, bw, bh) => {
        let n = 0, off = 0;
        for (let j = 0; j < bh; ++j)
          for (let i = 0; i < bw; ++i) {
            const a = ((ay + j) * W + ax + i) * 4;
            if (refData[a + 3] < 255) continue;
            ++n;
            let best = Infinity;
            for (let dj = -1; dj <= 1; ++dj)
              for (let di = -1; di <= 1; ++di) {
                const x = sx + i + di, y = sy + j + dj;
                if (x < 0 || y < 0 || x >= RW || y >= RH) continue;
                const b = (y * RW + x) * 4;
                best = Math.min(best, Math.abs(refData[a] - screen[b]) + Math.abs(refData[a + 1] - screen[b + 1]) +
                  Math.abs(refData[a + 2] - screen[b + 2]));
              }
            if (best > 48) ++off;
          }
        return { n, off };
      };
      const L = Math.floor(slice[0] * k) - 2, T = Math.floor(slice[1] * k) - 2, R = Math.floor(slice[2] * k) - 2, B = Math.floor(slice[3] * k) - 2;
      // The middle piece just past the left border (the count's text lies further right).
      const mid = ((RH >> 1) * RW + Math.round(130 * k)) * 4, refMid = ((H >> 1) * W + (W >> 1)) * 4;
      return {
        topLeft: block(0, 0, 0, 0, L, T),
        bottomRight: block(W - R, H - B, RW - R, RH - B, R, B),
        middle: [screen[mid], screen[mid + 1], screen[mid + 2]],
        artMiddle: [refData[refMid], refData[refMid + 1], refData[refMid + 2]],
      };
    }, [art, r.left, r.top, r.w, r.h, [112, 55, 55, 55], 360, 120]);
    for (const corner of ['topLeft', 'bottomRight']) {
      const c = cmp[corner];
      assert.ok(c.n > 500 && c.off < c.n * 0.03, `${corner}: ${c.off} of ${c.n} pixels unlike the art's corner`);
    }
    // Past the left border is the art's middle stretched: the badge's white, not the star's yellow.
    assert.ok(cmp.middle.every((v, i) => Math.abs(v - cmp.artMiddle[i]) < 24), `middle ${cmp.middle} against ${cmp.artMiddle}`);
    await shot(page, 'web_shop');
  }));

  test('lays a text out inside its padding, and shrinks one to fit its room', () => onPhone(async (context) => {
    const page = await open(context);
    const where = 'Canvas/Panel_Main/Text_Email';
    const r = await rectOf(page, where);
    const ink = r.o.color.map((c) => Math.round(c * 255));
    // Around the label, clear of the buttons above (their dark outlines are not its colour).
    const around = [r.left - 10, r.top - 8, r.w + 20, r.h + 40];
    // Left aligned with 500 canvas pixels kept free at the left: the text starts there.
    await setText(page, where, { text: '客服邮箱', alignment: 3, padding: [500, 0, 0, 0] });
    const padded = await inkBox(page, around, ink);
    assert.ok(padded, 'no text drawn');
    const roomLeft = r.left + 500 * r.scale;
    assert.ok(padded.left >= roomLeft - 1 && padded.left < roomLeft + 12, `text starts at ${padded.left}, the room at ${roomLeft}`);
    // Too large for its rect: unshrunk it wraps and runs out above and below.
    const long = '客服邮箱：tomato.table.help@tomatotable.games';
    await setText(page, where, { text: long, fontSize: 120, alignment: 4, padding: [40, 0, 40, 0], shrinkToFit: false });
    const over = await inkBox(page, around, ink);
    assert.ok(over && (over.top < r.top - 2 || over.bottom > r.top + r.h + 2), `a 120 px text within its rect: ${JSON.stringify(over)}`);
    // Shrunk, the whole block fits inside the padding.
    await setText(page, where, { shrinkToFit: true, minFontSize: 10 });
    const fit = await inkBox(page, around, ink);
    assert.ok(fit, 'no text drawn');
    assert.ok(fit.top >= r.top - 1 && fit.bottom <= r.top + r.h + 1, `shrunk text runs out of its rect: ${JSON.stringify(fit)}`);
    assert.ok(fit.left >= r.left + 40 * r.scale - 1 && fit.right <= r.left + r.w - 40 * r.scale + 1,
      `shrunk text runs into its padding: ${JSON.stringify(fit)} in ${JSON.stringify(r)}`);
    await shot(page, 'web_text_fit');
    // A field of the wrong type is thrown in the module and caught there (the
    // module's own exceptions): an answer, and the page goes on drawing.
    const wrong = await page.evaluate((p) => JSON.parse(window.tomato.module.ccall('tt_debug_set_text', 'string',
      ['string', 'string'], [p, JSON.stringify({ fontSize: 'large' })])), where);
    assert.match(String(wrong.error), /type/, JSON.stringify(wrong));
    await setText(page, where, { text: '客服邮箱', alignment: 4, padding: [0, 0, 0, 0] });
    assert.ok(await inkBox(page, around, ink), 'no text drawn after a caught exception');
  }));

  test('plays by touch: Enter, the loading, a request, the wanted food to the tomato, one point', () => onPhone(async (context) => {
    const page = await open(context);
    await tap(page, 'Canvas/Panel_Main/Enter');
    // The first touch opens the page's audio, and its button's sound is heard.
    await until(page, 'a sound played', async () => (await page.evaluate(() => window.tomato.page.sound())).played > 0 ||
      (await page.evaluate(() => window.tomato.page.sound())));
    await until(page, 'the play scene', async () => {
      const points = await find(page, 'Canvas/Panel_Text/Image_Point/Text_Point').catch(() => null);
      return (points !== null && points.shown) || 'loading';
    });
    await until(page, 'a request typed', async () => (await value(page, '${GM.isCanDrag}')).value === 'true' || 'talking');
    const wanted = (await value(page, '${GM.eatFoodName}')).value;
    assert.ok(wanted, 'no wanted food');
    const food = await tap(page, `sprite:${wanted}`);
    assert.equal(food.sprite, wanted);
    await frames(page, 2);
    await tap(page, 'Canvas/Panel_GO/Tomato');
    await until(page, 'the points counter', async () => {
      const t = await textOf(page, 'Canvas/Panel_Text/Image_Point/Text_Point');
      return t === '积分:1' || t;
    });
    await settle(page);
    await shot(page, 'web_table');
  }));

  test('the shop video button: the pretend ad counts down, then one prop, kept after a reload', () => onPhone(async (context) => {
    let page = await open(context);
    await tap(page, 'Canvas/Panel_Main/Shop');
    await frames(page, 3);
    // Every countdown line the stand-in's overlay shows, frame by frame.
    await page.evaluate(() => {
      window.seen = [];
      const watch = () => {
        const texts = JSON.parse(window.tomato.module.ccall('tt_debug_overlay', 'string', [], []));
        for (const t of texts) if (t.includes('秒后获得奖励') && window.seen[window.seen.length - 1] !== t) window.seen.push(t);
        window.adShown = texts.some((t) => t.includes('广告'));
        requestAnimationFrame(watch);
      };
      watch();
    });
    await tap(page, 'Canvas/Panel_Shop/Shop/Slot0/Button_Video/Image');
    await page.waitForFunction(() => window.adShown, null, { timeout: LONG });
    await shot(page, 'web_ad');
    await page.waitForFunction(() => !window.adShown, null, { timeout: LONG });
    const counts = new Set(await page.evaluate(() => window.seen));
    assert.ok(counts.has('3 秒后获得奖励') && counts.has('1 秒后获得奖励'), [...counts].join(' / '));
    const stored = () => page.evaluate(() => window.localStorage.getItem('tomato-table/store') || '');
    await until(page, 'the prop in the store', async () => /\nprops0=1\n/.test(await stored()) || (await stored()));
    // Once: more frames bring no second prop.
    await frames(page, 60);
    assert.match(await stored(), /\nprops0=1\n/);
    assert.match(await stored(), /\ncheck [0-9a-f]{8}\nend\n$/);
    await page.reload();
    await settle(page);
    assert.equal((await value(page, '${Global.propsCount}')).value.replace(/\s/g, ''), '[1,0,0,0,0,0]');
  }));

  test("a host's callback is cut as it is sent, whatever its length, and the page goes on drawing", () => onPhone(async (context) => {
    const page = await open(context);
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    const email = (v) => `客服邮箱：${v}@tomatotable.games`;
    const cases = [
      ['two million characters', 'x'.repeat(2000000), 'x'.repeat(256), true],
      ['Chinese past the bound, cut between characters', '客'.repeat(300), '客'.repeat(85), true],
      ['a high half alone', 'a\uD800b', 'a\uFFFDb', false],
      ['a low half alone', '\uDC00z', '\uFFFDz', false],
      ['a pair kept whole', 'a\uD83D\uDE00b', 'a\uD83D\uDE00b', false],
      ['a pair cut by the bound', 'y'.repeat(255) + '\uD83D\uDE00', 'y'.repeat(255), true],
    ];
    for (const [what, sent, shown, cut] of cases) {
      const before = await page.evaluate(() => ({ frames: window.tomato.frames, log: window.tomato.log.length }));
      await page.evaluate((v) => window.tomato.send('Text_Email', 'setEmail', v), sent);
      await until(page, what, async () => {
        const t = await textOf(page, 'Canvas/Panel_Main/Text_Email');
        return t === email(shown) || t.slice(0, 80);
      });
      const after = await page.evaluate((n) => ({ frames: window.tomato.frames, log: window.tomato.log.slice(n) }), before.log);
      assert.ok(after.frames > before.frames, `${what}: the page stopped`);
      const line = `host value for Text_Email.setEmail cut to ${new TextEncoder().encode(shown).length} bytes (at most 256)`;
      assert.equal(after.log.includes(line), cut, `${what}: ${after.log.join(' / ')}`);
    }
    // Still drawing, still taking taps.
    await tap(page, 'Canvas/Panel_Main/Shop');
    await until(page, 'the shop', async () => (await find(page, 'Canvas/Panel_Shop')).shown || 'closed');
    assert.deepEqual(errors, []);
  }));

  test('a damaged store with no save before it is kept aside and its valid part read', () => onPhone(async (context) => {
    await context.addInitScript(() => {
      if (!sessionStorage.getItem('seeded')) {
        sessionStorage.setItem('seeded', '1');
        localStorage.setItem('tomato-table/store', 'tomato-table-store 1\nprops1=2\nprops2=x\n');
      }
    });
    const page = await open(context);
    const kept = await page.evaluate(() => localStorage.getItem('tomato-table/store.damaged-1'));
    assert.equal(kept, 'tomato-table-store 1\nprops1=2\nprops2=x\n');
    assert.match(await page.evaluate(() => localStorage.getItem('tomato-table/store')), /^tomato-table-store 1\nprops1=2\n/);
    assert.equal((await value(page, '${Global.propsCount}')).value.replace(/\s/g, ''), '[0,2,0,0,0,0]');
    assert.ok((await page.evaluate(() => window.tomato.log.join('\n'))).includes('is damaged (line 3: bad number)'));
  }));

  // Before the first load only (a reload keeps what the page stored): these
  // localStorage values, then, when `fill`, filler until not one more fits.
  async function seedStorage(context, items, fill) {
    await context.addInitScript(([items, fill]) => {
      if (sessionStorage.getItem('seeded')) return;
      sessionStorage.setItem('seeded', '1');
      for (const [k, v] of Object.entries(items)) localStorage.setItem(k, v);
      let piece = 'x'.repeat(1 << 20);
      for (let n = 0; fill && piece.length > 0; ++n) {
        try {
          localStorage.setItem(`filler-${n}`, piece);
        } catch (e) {
          piece = piece.slice(0, piece.length >> 1);
        }
      }
    }, [items, fill]);
  }
  const storageFull = (page) => page.evaluate(() => {
    try {
      localStorage.setItem('filler-check', 'x'.repeat(64));
      localStorage.removeItem('filler-check');
      return false;
    } catch (e) {
      return true;
    }
  });
  const freeStorage = (page) => page.evaluate(() => {
    for (const k of Object.keys(localStorage)) if (k.startsWith('filler-')) localStorage.removeItem(k);
  });
  const getItem = (page, key) => page.evaluate((k) => localStorage.getItem(k), key);
  const logText = (page) => page.evaluate(() => window.tomato.log.join('\n'));
  // Buy the first prop with points (20): a change the shop saves at once.
  async function buyFirstProp(page, pointsAfter) {
    if (!(await find(page, 'Canvas/Panel_Shop')).shown) {
      await tap(page, 'Canvas/Panel_Main/Shop');
      await until(page, 'the shop', async () => (await find(page, 'Canvas/Panel_Shop')).shown || 'closed');
    }
    await tap(page, 'Canvas/Panel_Shop/Shop/Slot0/Text');
    await until(page, 'the purchase', async () => (await value(page, '${Global.pointsAll}')).value === pointsAfter ||
      (await value(page, '${Global.pointsAll}')).value);
    await frames(page, 2);
  }
  const SAVED_500 = 'tomato-table-store 1\npoints=500\nprops1=2\nend\n';

  test('a full localStorage still shows the saved points, and saving goes on once there is room', () => onPhone(async (context) => {
    await seedStorage(context, { 'tomato-table/store': SAVED_500 }, true);
    const page = await open(context);
    assert.ok(await storageFull(page), 'the filler left room');
    assert.equal((await value(page, '${Global.pointsAll}')).value, '500');
    assert.equal((await value(page, '${Global.propsCount}')).value.replace(/\s/g, ''), '[0,2,0,0,0,0]');
    assert.ok(!(await logText(page)).includes('keeps no localStorage'), await logText(page));
    // Full: the purchase is refused by the browser, once in the log, and the stored text stays as it was.
    await buyFirstProp(page, '480');
    assert.equal(await getItem(page, 'tomato-table/store'), SAVED_500);
    assert.equal((await logText(page)).split('refused to save tomato-table/store').length - 1, 1, await logText(page));
    // With room again, the next change lands, the earlier save beside it.
    await freeStorage(page);
    await buyFirstProp(page, '460');
    assert.match(await getItem(page, 'tomato-table/store'), /\npoints=460\nprops0=2\nprops1=2\n/);
    assert.equal(await getItem(page, 'tomato-table/store.prev'), SAVED_500);
  }));

  test('a damaged newest save plays the save before it, whole', () => onPhone(async (context) => {
    // The newest save, one digit off: its check no longer holds.
    const flipped = 'tomato-table-store 1\npoints=620\nprops1=3\ncheck 00c0ffee\nend\n';
    await seedStorage(context, { 'tomato-table/store': flipped, 'tomato-table/store.prev': SAVED_500 }, false);
    const page = await open(context);
    assert.equal((await value(page, '${Global.pointsAll}')).value, '500');
    assert.equal((await value(page, '${Global.propsCount}')).value.replace(/\s/g, ''), '[0,2,0,0,0,0]');
    assert.equal(await getItem(page, 'tomato-table/store.damaged-1'), flipped);
    assert.ok((await logText(page)).includes('playing the save before it'), await logText(page));
    // Written back at once as the newest; the next save keeps that, never the damaged text, beside it.
    assert.match(await getItem(page, 'tomato-table/store'), /^tomato-table-store 1\npoints=500\nprops1=2\ncheck [0-9a-f]{8}\nend\n$/);
    await buyFirstProp(page, '480');
    assert.match(await getItem(page, 'tomato-table/store.prev'), /\npoints=500\nprops1=2\n/);
    await page.reload();
    await settle(page);
    assert.equal((await value(page, '${Global.pointsAll}')).value, '480');
  }));

  test('a damaged newest save with no room to keep it aside plays the save before and is saved over at the next change', () => onPhone(async (context) => {
    const cut = 'tomato-table-store 1\npoints=620\nprops1=3\n';
    await seedStorage(context, { 'tomato-table/store': cut, 'tomato-table/store.prev': SAVED_500 }, true);
    const page = await open(context);
    assert.equal((await value(page, '${Global.pointsAll}')).value, '500');
    const log = await logText(page);
    assert.ok(log.includes('could not keep it aside') && log.includes('the next change saves over it'), log);
    assert.equal(await getItem(page, 'tomato-table/store.damaged-1'), null);
    // Nothing is written over it before a change.
    assert.equal(await getItem(page, 'tomato-table/store'), cut);
    await freeStorage(page);
    await buyFirstProp(page, '480');
    assert.match(await getItem(page, 'tomato-table/store'), /\npoints=480\nprops0=1\nprops1=2\n/);
    assert.equal(await getItem(page, 'tomato-table/store.prev'), SAVED_500);
  }));

  // Every 2D call on the game's canvas while recording, frame by frame: the
  // kind of draw (whole or its boxes, as the page says at its start) and each
  // drawing call's box in backing pixels (its rect through the transform; a
  // line of text its advance and its font's size).
  const recordDraws = () => {
    const P = CanvasRenderingContext2D.prototype;
    window.drawn = [];
    window.recording = false;
    const boxOf = (ctx, x, y, w, h) => {
      const m = ctx.getTransform();
      const xs = [], ys = [];
      for (const [px, py] of [[x, y], [x + w, y], [x, y + h], [x + w, y + h]]) {
        xs.push(m.a * px + m.c * py + m.e);
        ys.push(m.b * px + m.d * py + m.f);
      }
      return [Math.min(...xs), Math.min(...ys), Math.max(...xs), Math.max(...ys)];
    };
    const wrap = (name, box) => {
      const was = P[name];
      P[name] = function (...a) {
        if (window.recording && this.canvas.id === 'game' && window.drawn.length)
          window.drawn[window.drawn.length - 1].calls.push({ name, box: box(this, a) });
        return was.apply(this, a);
      };
    };
    wrap('fillRect', (c, a) => boxOf(c, a[0], a[1], a[2], a[3]));
    wrap('drawImage', (c, a) => (a.length >= 9 ? boxOf(c, a[5], a[6], a[7], a[8]) : boxOf(c, a[1], a[2], a[3] ?? a[0].width, a[4] ?? a[0].height)));
    wrap('fillText', (c, a) => {
      const px = parseFloat(c.font);
      return boxOf(c, a[1], a[2] - px, c.measureText(a[0]).width, px * 1.3);
    });
    // A frame starts where the page sets its clip up.
    const clip = P.clip;
    P.clip = function (...a) {
      if (window.recording && this.canvas.id === 'game') window.drawn.push({ draw: window.tomato.page.lastDraw, calls: [] });
      return clip.apply(this, a);
    };
  };

  test('a typed character redraws only its damaged boxes, and the kept canvas is what a whole draw gives', () => onPhone(async (context) => {
    await context.addInitScript(recordDraws);
    const page = await open(context);
    await tap(page, 'Canvas/Panel_Main/Enter');
    await until(page, 'the play scene', async () => {
      const points = await find(page, 'Canvas/Panel_Text/Image_Point/Text_Point').catch(() => null);
      return (points !== null && points.shown) || 'loading';
    });
    await settle(page);
    // The tomato types its greeting: some frames drawn while it does.
    await page.evaluate(() => { window.drawn.length = 0; window.recording = true; });
    await until(page, 'characters typed', async () => (await page.evaluate(() =>
      window.drawn.filter((f) => !f.draw.whole && f.calls.some((c) => c.name === 'fillText')).length)) >= 4 ||
      (await page.evaluate(() => window.drawn.map((f) => f.calls.length))));
    const got = await page.evaluate(() => {
      window.recording = false;
      const c = document.getElementById('game');
      return { frames: window.drawn, w: c.width, h: c.height };
    });
    const typed = got.frames.filter((f) => !f.draw.whole);
    const meets = (b, [x, y, w, h]) => b[0] < x + w + 1 && x - 1 < b[2] && b[1] < y + h + 1 && y - 1 < b[3];
    for (const f of typed) {
      const area = f.draw.boxes.reduce((n, [, , w, h]) => n + w * h, 0);
      assert.ok(area < 0.2 * got.w * got.h, `a typed frame redrew ${area} of ${got.w * got.h} pixels: ${JSON.stringify(f.draw.boxes)}`);
      // Not one call reaches past the boxes.
      for (const call of f.calls)
        assert.ok(f.draw.boxes.some((b) => meets(call.box, b)), `${call.name} at ${call.box.map(Math.round)} outside ${JSON.stringify(f.draw.boxes)}`);
    }
    // The kept canvas against the same list drawn whole, at once (no frame between).
    const cmp = await page.evaluate(() => {
      const c = document.getElementById('game'), ctx = c.getContext('2d');
      const kept = window.tomato.page.lastDraw.whole;
      const before = ctx.getImageData(0, 0, c.width, c.height).data;
      window.drawn.length = 0;
      window.recording = true;
      window.tomato.module.ccall('tt_debug_draw_whole', null, [], []);
      window.recording = false;
      const after = ctx.getImageData(0, 0, c.width, c.height).data;
      let off = 0, worst = 0;
      for (let i = 0; i < before.length; ++i) {
        const d = Math.abs(before[i] - after[i]);
        if (d > 0) ++off, (worst = Math.max(worst, d));
      }
      return { keptWhole: kept, off, worst, wholeCalls: window.drawn[0].calls.length };
    });
    assert.equal(cmp.keptWhole, false, 'the last frame was drawn whole');
    assert.equal(cmp.off, 0, `${cmp.off} channel values differ from a whole draw (at most by ${cmp.worst})`);
    // A whole draw calls for every item; a typed character for a few.
    const most = Math.max(...typed.map((f) => f.calls.length));
    assert.ok(most * 3 < cmp.wholeCalls, `a typed frame made ${most} calls, a whole draw ${cmp.wholeCalls}`);
  }));

  test('a resting page asks for no frame until a touch, and a typed character still comes at its step', () => onPhone(async (context) => {
    const page = await open(context);
    // The start screen rests: nothing due until input. Read in the page only
    // (a call into the module is news that asks for a frame).
    await page.waitForFunction(() => window.tomato.beats.length && window.tomato.beats.at(-1).wait === Infinity, null, { timeout: LONG });
    const before = await page.evaluate(() => window.tomato.frames);
    await frames(page, 30);
    assert.equal(await page.evaluate(() => window.tomato.frames), before, 'the resting page ran frames');
    // A touch is news: the frames come again and the play scene opens.
    await tap(page, 'Canvas/Panel_Main/Enter');
    await until(page, 'the play scene', async () => {
      const points = await find(page, 'Canvas/Panel_Text/Image_Point/Text_Point').catch(() => null);
      return (points !== null && points.shown) || 'loading';
    });
    assert.ok(await page.evaluate(() => window.tomato.frames) > before, 'no frames after the touch');
    // While the tomato types it rests between characters, a timer set for the
    // next one; the frame that timer brings steps, and draws the character.
    await page.evaluate(() => { window.tomato.beats.length = 0; });
    const rests = (beats) => beats.slice(0, -1).flatMap((b, i) => (b.wait > 0.025 && b.wait < Infinity ? [[b, beats[i + 1]]] : []));
    await page.waitForFunction(`(${rests})(window.tomato.beats).length >= 4`, null, { timeout: LONG });
    const beats = await page.evaluate(() => window.tomato.beats);
    for (const [rest, next] of rests(beats)) {
      assert.ok(next.at >= rest.at + rest.wait - 0.002, `a frame ${next.at - rest.at} s after a rest of ${rest.wait} s`);
      assert.ok(next.drew, `the frame due after a rest of ${rest.wait} s drew nothing: ${JSON.stringify(beats)}`);
    }
  }));

  test('the first frame is drawn in the game\'s font, even when the font comes in after the program', () => onPhone(async (context) => {
    let release;
    const held = new Promise((resolve) => (release = resolve));
    await context.route('**/font.woff2', async (route) => {
      await held;
      await route.continue();
    });
    // Whether the game's font was in at the first text the canvas drew.
    await context.addInitScript(() => {
      const fill = CanvasRenderingContext2D.prototype.fillText;
      CanvasRenderingContext2D.prototype.fillText = function (...a) {
        if (this.canvas.id === 'game' && window.fontAtFirstText === undefined)
          window.fontAtFirstText = [...document.fonts].some((f) => f.family.replace(/"/g, '') === 'TomatoCJK' && f.status === 'loaded');
        return fill.apply(this, a);
      };
    });
    const page = await context.newPage();
    // Not to its load event: that waits for the font.
    await page.goto(`${base}/index.html?debug`, { waitUntil: 'domcontentloaded' });
    // The program is up and has nothing drawn; only then does the font come.
    await page.waitForFunction(() => window.Module && window.Module.calledRun, null, { timeout: LONG });
    assert.equal(await page.evaluate(() => window.tomato.page.draws), 0, 'drawn before the font came');
    release();
    await settle(page);
    assert.equal(await page.evaluate(() => window.fontAtFirstText), true, 'the first text was drawn in a stand-in font');
  }));

  test('a server that gives the wasm another type than application/wasm still starts the game', () => onPhone(async (context) => {
    let served = 0;
    await context.route('**/*.wasm', async (route) => {
      const response = await route.fetch();
      ++served;
      await route.fulfill({ response, headers: { ...response.headers(), 'content-type': 'application/octet-stream' } });
    });
    const page = await open(context);
    assert.ok(served > 0, 'the wasm was not asked for');
    assert.equal(await textOf(page, 'Text_Title'), '番茄餐桌');
    assert.ok((await look(page, [0, 0, 390, 844])).colours > 200, 'a blank-looking start screen');
  }));

  test('the start screen is drawn before the streamed files arrive, and the game plays once they are in', () => onPhone(async (context) => {
    let release;
    const held = new Promise((resolve) => (release = resolve));
    // The worker would fetch the file for its cache as well: this test counts the page's own fetch.
    let asked = 0;
    await context.route('**/streamed.data', async (route) => {
      ++asked;
      await held;
      await route.continue();
    });
    const page = await context.newPage();
    await page.goto(`${base}/index.html?debug`);
    // Every picture the start screen asks for is in the first package.
    await settle(page);
    assert.equal(asked, 1);
    assert.equal(await page.evaluate(() => window.tomato.page.streamedMs), -1, 'streamed before it was let through');
    const title = await rectOf(page, 'Text_Title');
    const ink = title.o.color.map((c) => Math.round(c * 255));
    const inTitle = await look(page, [title.left, title.top, title.w, title.h], ink);
    assert.ok(inTitle.inked > inTitle.pixels * 0.05, `title not drawn: ${JSON.stringify(inTitle)}`);
    const start = await rectOf(page, 'Canvas/Panel_Main/Enter');
    assert.ok((await look(page, [start.left, start.top, start.w, start.h])).colours > 50, 'the start button is not drawn');
    assert.ok((await look(page, [0, 0, 390, 844])).colours > 200, 'a blank-looking start screen');
    assert.equal((await page.evaluate(() => window.tomato.page.sound())).decoded, 0);
    await shot(page, 'web_before_streamed');
    release();
    await page.waitForFunction(() => window.tomato.page.streamedMs >= 0, null, { timeout: LONG });
    await until(page, 'the sounds decoded', async () => (await page.evaluate(() => window.tomato.page.sound())).decoded > 0 ||
      (await page.evaluate(() => window.tomato.page.sound())));
    await tap(page, 'Canvas/Panel_Main/Enter');
    await until(page, 'a sound played', async () => (await page.evaluate(() => window.tomato.page.sound())).played > 0 ||
      (await page.evaluate(() => window.tomato.page.sound())));
    await until(page, 'a request typed', async () => (await value(page, '${GM.isCanDrag}')).value === 'true' || 'talking');
    await settle(page);
    // The wanted food, a streamed picture, is drawn as its art (many colours), not a plain rect.
    const wanted = (await value(page, '${GM.eatFoodName}')).value;
    const food = await rectOf(page, `sprite:${wanted}`);
    assert.ok((await look(page, [food.left, food.top, food.w, food.h])).colours > 20, `${wanted} drawn as a plain rect`);
    await tap(page, `sprite:${wanted}`);
    await frames(page, 2);
    await tap(page, 'Canvas/Panel_GO/Tomato');
    await until(page, 'the points counter', async () => {
      const t = await textOf(page, 'Canvas/Panel_Text/Image_Point/Text_Point');
      return t === '积分:1' || t;
    });
    assert.equal(await page.evaluate(() => window.tomato.log.filter((l) => l.includes('cannot')).join('\n')), '');
  }, { serviceWorkers: 'block' }));

  test('without its streamed files the page still plays, their pictures plain rects', () => onPhone(async (context) => {
    await context.route('**/streamed.data', (route) => route.abort());
    const page = await open(context);
    assert.match(await logText(page), /streamed\.data cannot be loaded/);
    await tap(page, 'Canvas/Panel_Main/Enter');
    await until(page, 'the play scene', async () => {
      const points = await find(page, 'Canvas/Panel_Text/Image_Point/Text_Point').catch(() => null);
      return (points !== null && points.shown) || 'loading';
    });
    // Nothing left waiting: the missing pictures are reported, not awaited.
    await settle(page);
    assert.match(await logText(page), /sprite table: .* cannot be drawn/);
  }));

  // Into the play scene, its tomato talking: a game whose every frame steps.
  async function playing(page) {
    await tap(page, 'Canvas/Panel_Main/Enter');
    await until(page, 'the play scene', async () => {
      const points = await find(page, 'Canvas/Panel_Text/Image_Point/Text_Point').catch(() => null);
      return (points !== null && points.shown) || 'loading';
    });
    await until(page, 'the page sounding', async () => (await page.evaluate(() => window.tomato.page.sound())).state === 'running' ||
      (await page.evaluate(() => window.tomato.page.sound())));
  }

  // Held: frames come and nothing steps, the page's sound is suspended.
  async function heldStill(page, what) {
    await until(page, `${what}: held`, async () => (await debugFrames(page)).held || 'going');
    const before = (await debugFrames(page)).stepped;
    await frames(page, 30);
    assert.equal((await debugFrames(page)).stepped, before, `${what}: steps while held`);
    await until(page, `${what}: the sound suspended`, async () => (await page.evaluate(() => window.tomato.page.sound())).state === 'suspended' ||
      (await page.evaluate(() => window.tomato.page.sound())));
  }

  // Going again: it steps, and the sound runs.
  async function goingAgain(page, what) {
    const before = (await debugFrames(page)).stepped;
    await until(page, `${what}: stepping again`, async () => (await debugFrames(page)).stepped > before || 'still');
    await until(page, `${what}: the sound again`, async () => (await page.evaluate(() => window.tomato.page.sound())).state === 'running' ||
      (await page.evaluate(() => window.tomato.page.sound())));
  }

  test('a hidden page holds the game, no steps and no sound, and goes on when shown', () => onPhone(async (context) => {
    const page = await open(context);
    await playing(page);
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await heldStill(page, 'hidden');
    await setHidden(false);
    await goingAgain(page, 'shown');
  }));

  test('a phone turned sideways holds the game behind the turn card, in its language; upright it goes on', async () => {
    for (const [locale, words] of [['zh-CN', '请把手机竖过来'], ['en-US', 'Please turn your phone upright']]) {
      await onPhone(async (context) => {
        const page = await open(context);
        await playing(page);
        await page.setViewportSize({ width: 844, height: 390 });
        await until(page, 'the turn card', async () => (await debugFrames(page)).cards.includes(words) || (await debugFrames(page)).cards);
        await heldStill(page, 'sideways');
        await settle(page);
        // The card over the backdrop, its words in the card's dark ink across the window's middle.
        const ink = await look(page, [222, 150, 400, 90], [51, 31, 26], 60);
        assert.ok(ink.inked > 100, `no words on the turn card: ${JSON.stringify(ink)}`);
        await backdropShows(page, [0, 0, 60, 390]);
        await shot(page, `web_turn_${locale}`);
        await page.setViewportSize({ width: 390, height: 844 });
        await until(page, 'the turn card gone', async () => (await debugFrames(page)).cards.length === 0 || (await debugFrames(page)).cards);
        await goingAgain(page, 'upright');
      }, { locale });
    }
  });

  test('a desktop browser in landscape letterboxes the canvas at the sides with the backdrop, no card, and clicks land', () => onPhone(async (context) => {
    const page = await open(context);
    const box = (await debugFrames(page)).box;
    assert.ok(box.offsetX > 0 && box.offsetY === 0, JSON.stringify(box));
    const f = await debugFrames(page);
    assert.deepEqual([f.cards, f.held], [[], false]);
    await backdropShows(page, [0, 0, box.offsetX - 1, 390]);
    await backdropShows(page, [844 - box.offsetX + 1, 0, box.offsetX - 1, 390]);
    await shot(page, 'web_desktop_landscape');
    const shop = await find(page, 'Canvas/Panel_Main/Shop');
    await page.mouse.click(shop.css[0], shop.css[1]);
    await until(page, 'the shop', async () => (await find(page, 'Canvas/Panel_Shop')).shown || 'closed');
  }, { viewport: { width: 844, height: 390 }, deviceScaleFactor: 1, isMobile: false, hasTouch: false }));

  test("退出 then 是 shows the game's thanks card, whose button starts the game afresh at the start screen", async () => {
    for (const [locale, thanks, again] of [['zh-CN', '谢谢游玩', '再玩一次'], ['en-US', 'Thanks for playing', 'Play again']]) {
      await onPhone(async (context) => {
        const page = await open(context);
        await tap(page, 'Canvas/Panel_Main/EXIT');
        const overlay = () => page.evaluate(() => JSON.parse(window.tomato.module.ccall('tt_debug_overlay', 'string', [], [])));
        await until(page, 'the exit prompt', async () => (await overlay()).length > 0 || 'no prompt');
        await settle(page);
        // 是 on the stand-in's prompt (DesktopHost::kYesCenter).
        const yes = await cssOf(page, [360, 1060]);
        await page.touchscreen.tap(yes[0], yes[1]);
        await until(page, 'the thanks card', async () => (await debugFrames(page)).thanked || 'playing');
        await settle(page);
        assert.deepEqual((await debugFrames(page)).cards, [thanks, again]);
        // Drawn by the game on its canvas: no page text over it.
        assert.equal(await page.evaluate(() => document.body.innerText.trim()), '');
        // The button's words, white on the game's button, where the card puts them.
        const button = await cssOf(page, [540 - 150, 1050 - 40]), end = await cssOf(page, [540 + 150, 1050 + 40]);
        const white = await look(page, [button[0], button[1], end[0] - button[0], end[1] - button[1]], [255, 255, 255], 30);
        assert.ok(white.inked > 50, `no words on the button: ${JSON.stringify(white)}`);
        await shot(page, `web_thanks_${locale}`);
        // The frames go on, and nothing but the button is heard.
        await page.touchscreen.tap(195, 100);
        await frames(page, 5);
        assert.ok((await debugFrames(page)).thanked, 'a tap beside the button started again');
        const at = await cssOf(page, [540, 1050]);
        await page.touchscreen.tap(at[0], at[1]);
        await until(page, 'the start screen again', async () => {
          const f = await debugFrames(page).catch(() => null);
          return (f && !f.thanked && (await find(page, 'Canvas/Panel_Main/Enter')).shown) || 'waiting';
        });
        await settle(page);
        assert.equal((await debugFrames(page)).cards.length, 0);
        // A fresh run that plays: Enter leads on into the play scene.
        await playing(page);
      }, { locale });
    }
  });

  test('the manifest is linked and valid, and each of its icons loads at its declared size', () => onPhone(async (context) => {
    const page = await open(context);
    const href = await page.evaluate(() => document.querySelector('link[rel=manifest]')?.href);
    assert.ok(href, 'no manifest link');
    const res = await page.request.get(href);
    assert.equal(res.status(), 200);
    assert.match(res.headers()['content-type'], /manifest\+json|json/);
    const m = await res.json();
    for (const field of ['name', 'short_name', 'start_url', 'theme_color', 'background_color'])
      assert.ok(typeof m[field] === 'string' && m[field].length > 0, `manifest ${field}: ${m[field]}`);
    assert.ok(['fullscreen', 'standalone'].includes(m.display), m.display);
    assert.equal(m.orientation, 'portrait');
    for (const c of [m.theme_color, m.background_color]) assert.match(c, /^#[0-9a-f]{6}$/i);
    // The start page is the game's page, of this site.
    const start = new URL(m.start_url, href);
    assert.equal((await page.request.get(start.href)).status(), 200);
    assert.equal(start.origin, base);
    const sizes = [];
    for (const icon of m.icons) {
      const got = await page.evaluate(async (src) => {
        const img = new Image();
        img.src = src;
        await img.decode();
        return [img.naturalWidth, img.naturalHeight];
      }, new URL(icon.src, href).href);
      assert.equal(`${got[0]}x${got[1]}`, icon.sizes, icon.src);
      sizes.push(`${icon.sizes} ${icon.purpose || 'any'}`);
    }
    for (const want of ['192x192 any', '512x512 any', '512x512 maskable']) assert.ok(sizes.includes(want), `${want} in ${sizes}`);
  }));

  test('the service worker takes control, the game plays offline, and a new build replaces its cache', () => onPhone(async (context) => {
    const page = await open(context);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: LONG });
    const cacheNames = () => page.evaluate(() => caches.keys());
    const first = await cacheNames();
    assert.equal(first.length, 1, first.join(' '));
    // Every file of the site is in it.
    const cached = await page.evaluate(async (name) => (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname.slice(1)), first[0]);
    const files = fs.readdirSync(site).filter((f) => f !== 'sw.js');
    assert.deepEqual(cached.sort(), files.sort());

    // Offline: a reload starts the game, and a food is fed.
    const offlinePlay = async () => {
      await context.setOffline(true);
      try {
        await page.reload();
        await settle(page);
        await playing(page);
        await until(page, 'a request typed', async () => (await value(page, '${GM.isCanDrag}')).value === 'true' || 'talking');
        const wanted = (await value(page, '${GM.eatFoodName}')).value;
        await tap(page, `sprite:${wanted}`);
        await frames(page, 2);
        await tap(page, 'Canvas/Panel_GO/Tomato');
        await until(page, 'the points counter', async () => {
          const t = await textOf(page, 'Canvas/Panel_Text/Image_Point/Text_Point');
          return /积分:[1-9]/.test(t) || t;
        });
      } finally {
        await context.setOffline(false);
      }
    };
    await offlinePlay();

    // A new build (its worker names another build): its own cache, the old one gone.
    changed.set('/sw.js', (text) => text.replace(/const BUILD = '[^']*'/, "const BUILD = 'next-build'"));
    try {
      await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
      await until(page, 'the new cache alone', async () => {
        const names = await cacheNames();
        return (names.length === 1 && names[0] === 'tomato-table-next-build') || names;
      });
      await page.reload();
      await settle(page);
      // Offline the new cache, the only one, serves the game.
      await offlinePlay();
    } finally {
      changed.clear();
    }
  }));
});
