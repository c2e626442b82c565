// The page side of the web front end: the canvas at the device's pixel
// ratio, pointer and keys, the animation frame, pictures, text, sound,
// localStorage and the host object. The wasm side (WebFrontend) decides
// what to draw and where; this file only carries it out.
'use strict';
(function () {
  const FONT = 'TomatoCJK';
  const EVICT_AFTER_DRAWS = 180;
  // The engine's Key: Escape, Space, Return, A..Z, Other.
  const KEY_OTHER = 29;
  // A wait no longer than this (seconds) is the next animation frame's.
  const BEAT_WAIT = 0.025;

  function keyCode(e) {
    if (e.key === 'Escape') return 0;
    if (e.key === ' ') return 1;
    if (e.key === 'Enter') return 2;
    if (/^[a-zA-Z]$/.test(e.key)) return 3 + e.key.toUpperCase().charCodeAt(0) - 65;
    return KEY_OTHER;
  }

  function colour(r, g, b, a) {
    const c = (v) => Math.round(Math.min(1, Math.max(0, v)) * 255);
    return `rgba(${c(r)},${c(g)},${c(b)},${Math.min(1, Math.max(0, a))})`;
  }

  // The page's mix, as the window's mixer (engine/audio/Mixer.h): each sound
  // levelled to its bus when decoded (an effect's or a blip's loudest 50 ms,
  // the music's whole loop), a gain per volume, the music dipped 4 dB while
  // the tomato talks, -3 dB of headroom and a compressor set as a limiter
  // before the output.
  function makeMix(audio) {
    const db = (x) => Math.pow(10, x / 20);
    const target = { effects: -14, voice: -21, music: -21 }, peakCap = db(-4);
    const busOf = (file) => (/(^|\/)music_/.test(file) ? 'music' : /(^|\/)voice_/.test(file) ? 'voice' : 'effects');
    const levels = new Map();  // file -> gain
    if (!audio) return { level() {}, connect() {}, volumes() {} };
    const limiter = audio.createDynamicsCompressor();
    limiter.threshold.value = -3;
    limiter.knee.value = 2;
    limiter.ratio.value = 20;
    limiter.attack.value = 0.002;
    limiter.release.value = 0.08;
    limiter.connect(audio.destination);
    const master = audio.createGain();
    master.gain.value = db(-3);
    master.connect(limiter);
    const buses = {};
    for (const b of ['effects', 'voice', 'music']) {
      buses[b] = audio.createGain();
      buses[b].connect(master);
    }
    const duck = audio.createGain();
    duck.connect(buses.music);
    let talkEnds = 0, talkTimer = 0;
    return {
      level(file, buf) {
        const s = buf.getChannelData(0), bus = busOf(file);
        let peak = 0, sum = 0;
        for (let i = 0; i < s.length; ++i) {
          peak = Math.max(peak, Math.abs(s[i]));
          sum += s[i] * s[i];
        }
        if (!peak) return;
        let loud = Math.sqrt(sum / s.length);
        if (bus !== 'music') {
          const w = Math.floor(buf.sampleRate / 20);
          for (let at = 0; at + w <= s.length; at += w >> 2) {
            let e = 0;
            for (let i = at; i < at + w; ++i) e += s[i] * s[i];
            loud = Math.max(loud, Math.sqrt(e / w));
          }
        }
        levels.set(file, Math.min(db(target[bus]) / loud, peakCap / peak));
      },
      connect(src, file, through) {
        const bus = busOf(file), g = audio.createGain();
        g.gain.value = levels.get(file) || 1;
        (through ? src.connect(through) : src).connect(g).connect(bus === 'music' ? duck : buses[bus]);
        if (bus !== 'voice') return;
        // Down while blips come, back up 0.4 s after the last.
        const now = audio.currentTime;
        duck.gain.setTargetAtTime(db(-4), now, 0.05);
        talkEnds = now + 0.4;
        clearTimeout(talkTimer);
        talkTimer = setTimeout(() => duck.gain.setTargetAtTime(1, Math.max(audio.currentTime, talkEnds), 0.15), 400);
      },
      volumes(effects, voice, music) {
        const now = audio.currentTime;
        buses.effects.gain.setTargetAtTime(effects, now, 0.02);
        buses.voice.gain.setTargetAtTime(voice, now, 0.02);
        buses.music.gain.setTargetAtTime(music, now, 0.02);
      },
    };
  }

  // What the wasm side calls (library.js), for one canvas.
  function makePage(canvas, Module) {
    // Opaque (every draw covers what it changes) and desynchronized: the
    // browser shows the canvas without copying it into each frame it
    // composites, which was most of the main thread's time for a typed character.
    const ctx = canvas.getContext('2d', { alpha: false, desynchronized: true });
    const measurer = document.createElement('canvas').getContext('2d');
    const small = document.createElement('canvas');  // the backdrop's copy
    const pictures = new Map();  // file -> {img, state: 0 loading, 1 ready, -1 broken}
    const rasters = new Map();   // file|w|h|tint -> {canvas, used}
    const metrics = new Map();   // px -> {ascent, skip}
    const sounds = new Map();    // file -> AudioBuffer (once decoded)
    const audio = window.AudioContext ? new AudioContext() : null;
    // The boxes the frame being drawn is clipped to (null: the whole canvas).
    let clipBoxes = null;
    // Whether a rect in backing pixels (not turned) meets the frame's boxes.
    const meets = (x, y, w, h) => !clipBoxes ||
      clipBoxes.some(([bx, by, bw, bh]) => x < bx + bw && bx < x + w && y < by + bh && by < y + h);
    let draws = 0, redraw = false, wantedMusic = '', musicNode = null, musicFile = '', played = 0;
    let unlocking = false, held = false, heldRunning = false;
    // A picture of the draw under way was still on its way.
    let waitedInDraw = false;
    const waiting = [];  // sounds asked for while the audio opens
    // The files streamed after the start that are not here yet, and those of
    // them a frame has asked for.
    const pending = new Set(), asked = new Set();
    // A 2D context that was lost and given back has lost its pixels.
    canvas.addEventListener('contextrestored', () => { redraw = true; page.wake(); });
    let scene = { x: 0, y: 0, w: 0, h: 0 };  // the canvas's rect in the window, this draw
    const mix = makeMix(audio);

    const page = {
      firstDrawMs: -1,
      draws: 0,
      log: [],
      // The last draw: whole, or only inside its boxes (x, y, w, h in backing pixels).
      lastDraw: null,
      streamedMs: -1,
      // Asks for a frame (start() sets it): what changes the picture outside a frame calls it.
      wake() {},

      begin(r, g, b, x, y, w, h) {
        page.lastDraw = { whole: true, boxes: [[x, y, w, h]] };
        waitedInDraw = false;
        clipBoxes = null;
        scene = { x, y, w, h };
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.globalAlpha = 1;
        ctx.fillStyle = `rgb(${r},${g},${b})`;
        ctx.fillRect(0, 0, canvas.width, canvas.height);
        ctx.save();
        // Nothing of the scene may spill into the bars.
        ctx.beginPath();
        ctx.rect(x, y, w, h);
        ctx.clip();
        ctx.fillStyle = '#000';
        ctx.fillRect(x, y, w, h);
      },
      // Only inside the boxes: the canvas keeps the rest of its pixels.
      beginBoxes(boxes) {
        const list = [];
        for (let i = 0; i + 4 <= boxes.length; i += 4) list.push([boxes[i], boxes[i + 1], boxes[i + 2], boxes[i + 3]]);
        page.lastDraw = { whole: false, boxes: list };
        clipBoxes = list;
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.globalAlpha = 1;
        ctx.save();
        ctx.beginPath();
        for (const [x, y, w, h] of list) ctx.rect(x, y, w, h);
        ctx.clip();
        ctx.fillStyle = '#000';
        for (const [x, y, w, h] of list) ctx.fillRect(x, y, w, h);
      },
      // The window outside the canvas: the game's wallpaper and tablecloth
      // carried on to the screen's edges. Each bar is the canvas's strip
      // beside it stretched across it, over a blurred copy of the whole
      // picture (which fills the corners a notch's insets leave), shaded a
      // little. Made from small copies: cheap on a phone, and blurred by
      // being small.
      backdrop() {
        const W = canvas.width, H = canvas.height, s = scene;
        if (s.x <= 0 && s.y <= 0 && s.w >= W && s.h >= H) return;
        // A whole draw still waiting for pictures (the first) leaves the bars
        // plain: the whole draw their arrival brings makes them.
        if (page.lastDraw.whole && waitedInDraw) return;
        ctx.restore();
        const sc = small.getContext('2d');
        const copy = (sx, sy, sw, sh, shrink, dx, dy, dw, dh) => {
          if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
          const w = Math.max(1, Math.round(sw / shrink)), h = Math.max(1, Math.round(sh / shrink));
          if (small.width !== w || small.height !== h) small.width = w, small.height = h;
          else sc.clearRect(0, 0, w, h);
          sc.filter = 'blur(1px)';
          sc.drawImage(canvas, sx, sy, sw, sh, 0, 0, w, h);
          ctx.drawImage(small, 0, 0, w, h, dx, dy, dw, dh);
        };
        ctx.save();
        ctx.beginPath();
        ctx.rect(0, 0, W, H);
        ctx.rect(s.x, s.y, s.w, s.h);
        ctx.clip('evenodd');
        ctx.imageSmoothingEnabled = true;
        ctx.imageSmoothingQuality = 'high';
        // The bars start from their plain colour every time: a draw of only
        // some boxes may make them again over what they showed.
        ctx.fillStyle = 'rgb(24,18,18)';
        ctx.fillRect(0, 0, W, H);
        // Corners are left only where bars meet on two sides (a notch's insets).
        if (page.barsMeet()) {
          const k = Math.max(W / s.w, H / s.h);
          copy(s.x, s.y, s.w, s.h, 24, (W - s.w * k) / 2, (H - s.h * k) / 2, s.w * k, s.h * k);
        }
        const t = Math.max(2, Math.round(s.h * 0.01)), l = Math.max(2, Math.round(s.w * 0.01));
        copy(s.x, s.y, s.w, t, 8, s.x, 0, s.w, s.y);
        copy(s.x, s.y + s.h - t, s.w, t, 8, s.x, s.y + s.h, s.w, H - s.y - s.h);
        copy(s.x, s.y, l, s.h, 8, 0, s.y, s.x, s.h);
        copy(s.x + s.w - l, s.y, l, s.h, 8, s.x + s.w, s.y, W - s.x - s.w, s.h);
        ctx.fillStyle = 'rgba(24,18,18,0.3)';
        ctx.fillRect(0, 0, W, H);
        ctx.restore();
        // Back inside the canvas's clip for whatever the draw still has.
        ctx.save();
        ctx.beginPath();
        ctx.rect(s.x, s.y, s.w, s.h);
        ctx.clip();
      },
      // Whether bars lie both above or below the canvas and beside it.
      barsMeet() {
        const W = canvas.width, H = canvas.height, s = scene;
        return (s.y > 0 || s.y + s.h < H) && (s.x > 0 || s.x + s.w < W);
      },
      // The rest of the draw may cover the whole window.
      unclip() {
        ctx.restore();
        ctx.save();
      },
      end() {
        ctx.restore();
        ++draws;
        page.draws = draws;
        if (page.firstDrawMs < 0) page.firstDrawMs = performance.now();
        if (draws % 60 === 0)
          for (const [k, v] of rasters) if (draws - v.used >= EVICT_AFTER_DRAWS) rasters.delete(k);
      },
      picture(file) {
        let p = pictures.get(file);
        if (p) return p;
        p = { img: new Image(), state: 0 };
        pictures.set(file, p);
        let bytes;
        try {
          bytes = Module.FS.readFile(file);
        } catch (e) {
          p.state = -1;
          return p;
        }
        const type = file.endsWith('.svg') ? 'image/svg+xml' : file.endsWith('.png') ? 'image/png' : '';
        p.img.onload = () => { p.state = 1; redraw = true; page.wake(); };
        p.img.onerror = () => { p.state = -1; redraw = true; page.wake(); };
        p.img.src = URL.createObjectURL(new Blob([bytes], { type }));
        return p;
      },
      // The picture rasterised at the size it is drawn, tinted, cached.
      raster(file, p, w, h, r, g, b) {
        const W = Math.max(1, Math.round(w)), H = Math.max(1, Math.round(h));
        const tinted = r < 1 || g < 1 || b < 1;
        const key = `${file}|${W}|${H}|${tinted ? [r, g, b].join(',') : ''}`;
        let e = rasters.get(key);
        if (!e) {
          const c = document.createElement('canvas');
          c.width = W;
          c.height = H;
          const x = c.getContext('2d');
          x.drawImage(p.img, 0, 0, W, H);
          if (tinted) {
            // Colour modulates the picture, as on the desktop; its alpha stays.
            x.globalCompositeOperation = 'multiply';
            x.fillStyle = colour(r, g, b, 1);
            x.fillRect(0, 0, W, H);
            x.globalCompositeOperation = 'destination-in';
            x.drawImage(p.img, 0, 0, W, H);
          }
          e = { canvas: c, used: draws };
          rasters.set(key, e);
        }
        e.used = draws;
        return e.canvas;
      },
      image(file, cx, cy, w, h, rot, fill, r, g, b, a) {
        // One piece: a fill cuts from the right; the picture still turns about its whole rect's centre.
        const W = Math.max(1, Math.round(w)), H = Math.max(1, Math.round(h));
        return page.sliced(file, w, h, cx, cy, rot, r, g, b, a,
          [0, 0, Math.max(1, Math.round(W * fill)), H, cx - w / 2, cy - h / 2, w * fill, h]);
      },
      // The picture rasterised at rw x rh and tinted, drawn as pieces (eight
      // numbers each: the source rect in the raster, then the target rect),
      // every piece turned about the whole rect's centre (cx, cy). A sliced
      // picture's nine are the wasm side's (NineSlice).
      sliced(file, rw, rh, cx, cy, rot, r, g, b, a, pieces) {
        const p = page.picture(file);
        if (p.state < 0) return -1;
        if (p.state === 0) return (waitedInDraw = true), 0;
        const src = page.raster(file, p, rw, rh, r, g, b);
        ctx.save();
        ctx.translate(cx, cy);
        if (rot) ctx.rotate((rot * Math.PI) / 180);
        ctx.globalAlpha = Math.min(1, a);
        for (let i = 0; i + 8 <= pieces.length; i += 8)
          // A piece wholly outside the frame's boxes would change nothing.
          if (rot || meets(pieces[i + 4], pieces[i + 5], pieces[i + 6], pieces[i + 7]))
            ctx.drawImage(src, pieces[i], pieces[i + 1], pieces[i + 2], pieces[i + 3],
            pieces[i + 4] - cx, pieces[i + 5] - cy, pieces[i + 6], pieces[i + 7]);
        ctx.restore();
        return 1;
      },
      rect(cx, cy, w, h, rot, fill, r, g, b, a) {
        ctx.save();
        ctx.translate(cx, cy);
        if (rot) ctx.rotate((rot * Math.PI) / 180);
        ctx.fillStyle = colour(r, g, b, a);
        ctx.fillRect(-w / 2, -h / 2, w * fill, h);
        ctx.restore();
      },
      metrics(px) {
        let m = metrics.get(px);
        if (!m) {
          measurer.font = `${px}px ${FONT}, sans-serif`;
          const t = measurer.measureText('中');
          const ascent = t.fontBoundingBoxAscent || px * 0.88;
          const descent = t.fontBoundingBoxDescent || px * 0.12;
          m = { ascent, skip: Math.max(1, Math.ceil(ascent + descent)) };
          metrics.set(px, m);
        }
        return m;
      },
      text(line, x, y, px, r, g, b, a, rot, pivotX, pivotY) {
        const m = page.metrics(px);
        // A line whose height lies outside the frame's boxes would change nothing.
        if (!rot && !meets(-1e9, y - px / 4, 2e9, m.skip + px / 2)) return;
        ctx.save();
        ctx.translate(pivotX, pivotY);
        if (rot) ctx.rotate((rot * Math.PI) / 180);
        ctx.font = `${px}px ${FONT}, sans-serif`;
        ctx.textBaseline = 'alphabetic';
        ctx.fillStyle = colour(r, g, b, 1);
        ctx.globalAlpha = Math.min(1, a);
        ctx.fillText(line, x - pivotX, y - pivotY + m.ascent);
        ctx.restore();
      },
      measure(text, px) {
        measurer.font = `${px}px ${FONT}, sans-serif`;
        return measurer.measureText(text).width;
      },
      lineSkip(px) { return page.metrics(px).skip; },
      // Pictures still on their way (tests wait for none), streamed ones a frame wanted among them.
      loading() {
        let n = asked.size;
        for (const p of pictures.values()) n += p.state === 0 ? 1 : 0;
        return n + (redraw ? 1 : 0);
      },
      // False while `file` is still to be streamed in (a frame wanting it is drawn again once it is here).
      arrived(file) {
        if (!pending.has(file)) return true;
        asked.add(file);
        return false;
      },
      // The files to be streamed after the start: the package's list of them.
      expect(list) {
        for (const f of list.files) pending.add(f.path);
      },
      // The streamed files' bytes: into the module's files, then everything drawn again.
      streamed(list, bytes) {
        for (const f of list.files) {
          Module.FS.mkdirTree(f.path.slice(0, f.path.lastIndexOf('/')));
          Module.FS.writeFile(f.path, bytes.subarray(f.start, f.end));
        }
        pending.clear();
        asked.clear();
        redraw = true;
        page.streamedMs = performance.now();
      },
      takeRedraw() {
        const r = redraw;
        redraw = false;
        return r;
      },

      // Sound: decoded at start, heard once the player has touched the page.
      loadSound(file) {
        if (!audio) return;
        let bytes;
        try {
          bytes = Module.FS.readFile(file);
        } catch (e) {
          return;
        }
        audio.decodeAudioData(bytes.slice().buffer).then(
          (buf) => {
            mix.level(file, buf);
            sounds.set(file, buf);
            if (file === wantedMusic) page.startMusic();
          },
          () => page.log.push(`audio: ${file} cannot be decoded`));
      },
      // What the page's sound is doing (tests): the audio context's state, sounds decoded and played.
      sound() {
        return { state: audio ? audio.state : 'none', decoded: sounds.size, played };
      },
      play(file) {
        if (!audio) return;
        // The touch that opens the audio is heard too: sounds asked for while
        // it opens play as soon as it is open.
        if (audio.state !== 'running') {
          if (unlocking) waiting.push(file);
          return;
        }
        const buf = sounds.get(file);
        if (!buf) return;
        ++played;
        const src = audio.createBufferSource();
        src.buffer = buf;
        mix.connect(src, file);
        src.start();
      },
      // The three volumes as gains; the mutes arrive as 0.
      volumes(effects, voice, music) { mix.volumes(effects, voice, music); },
      vibrate(ms) {
        if (navigator.vibrate) navigator.vibrate(ms);
      },
      music(file) {
        wantedMusic = file;
        page.startMusic();
      },
      startMusic() {
        if (!audio || audio.state !== 'running' || musicFile === wantedMusic) return;
        const now = audio.currentTime;
        if (musicNode) {
          const old = musicNode;
          old.gain.gain.setTargetAtTime(0, now, 0.1);
          old.src.stop(now + 0.5);
        }
        musicNode = null;
        musicFile = '';
        const buf = sounds.get(wantedMusic);
        if (!buf) return;
        const src = audio.createBufferSource();
        src.buffer = buf;
        src.loop = true;
        const gain = audio.createGain();
        gain.gain.setValueAtTime(0, now);
        gain.gain.linearRampToValueAtTime(1, now + 0.4);
        mix.connect(src, wantedMusic, gain);
        src.start();
        musicNode = { src, gain };
        musicFile = wantedMusic;
      },
      // Held (hidden, turned sideways): the sound stands still, and goes on as it was.
      hold(h) {
        held = h;
        if (!audio) return;
        if (h && audio.state === 'running') {
          heldRunning = true;
          audio.suspend();
        } else if (!h && heldRunning) {
          heldRunning = false;
          audio.resume().then(() => page.startMusic(), () => {});
        }
      },
      unlockAudio() {
        if (!audio || audio.state === 'running' || unlocking || held) return;
        unlocking = true;
        audio.resume().then(() => {
          unlocking = false;
          for (const f of waiting.splice(0)) page.play(f);
          page.startMusic();
        }, () => { unlocking = false; waiting.length = 0; });
      },

      // Whether the page may see localStorage at all. Only a read: a full
      // storage still holds the saves, and refusing a write must not hide them.
      storageOk() {
        try {
          window.localStorage.getItem('tomato-table/store');
          return true;
        } catch (e) {
          return false;
        }
      },
      storageGet(key) {
        try {
          return window.localStorage.getItem(key);
        } catch (e) {
          return null;
        }
      },
      storageSet(key, value) {
        try {
          window.localStorage.setItem(key, value);
          return true;
        } catch (e) {
          return false;
        }
      },

      storageCopy(from, to) {
        const v = page.storageGet(from);
        return v !== null && page.storageSet(to, v);
      },

      // A request to the host object; one that is missing or throws ends quietly.
      hostCall(method, args) {
        const host = window.tomatoHost;
        if (!host || typeof host.call !== 'function') return;
        try {
          host.call(method, ...args);
        } catch (e) {
          /* the game never hears of a host's failure */
        }
      },
    };
    return page;
  }

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const s = document.createElement('script');
      s.src = src;
      s.async = false;
      s.onload = resolve;
      s.onerror = () => reject(new Error(`${src} cannot be loaded`));
      document.body.appendChild(s);
    });
  }

  // Start the game on `canvas`: options.module (the wasm's loader),
  // options.data (the first screen's assets package's loader), options.font,
  // options.streamed (the files streamed in after the start).
  async function start(canvas, options) {
    const tomato = window.tomato;
    // The canvas fills the viewport whatever the page's style sheet says: its
    // backing size follows its laid-out size, which must not follow the backing.
    Object.assign(canvas.style, { position: 'fixed', left: '0', top: '0', width: '100vw', height: '100vh', touchAction: 'none' });
    const Module = (window.Module = {
      noInitialRun: true,
      print: (s) => tomato.log.push(s),
      printErr: (s) => { tomato.log.push(s); console.log(s); },
    });
    // The wasm is compiled while it comes in, from the start (index.html
    // has asked for it already), not once the module's script has run.
    const wasmFile = options.module.replace(/\.js$/, '.wasm');
    const compiled = (async () => {
      const response = fetch(wasmFile, { credentials: 'same-origin' });
      try {
        return await WebAssembly.compileStreaming(response);
      } catch (e) {
        // Served with another type than application/wasm: compiled from its bytes.
        return WebAssembly.compile(await (await fetch(wasmFile, { credentials: 'same-origin' })).arrayBuffer());
      }
    })();
    Module.instantiateWasm = (imports, receive) => {
      compiled.then((m) => WebAssembly.instantiate(m, imports).then((instance) => receive(instance, m)))
        .catch((e) => {
          tomato.log.push(`${wasmFile} cannot be started: ${e}`);
          tomato.failed = true;
        });
      return {};
    };
    const page = makePage(canvas, Module);
    Module.page = page;
    tomato.page = page;
    const ready = new Promise((resolve) => (Module.onRuntimeInitialized = resolve));
    // The font comes in beside the program (index.html preloads it).
    const font = new FontFace(FONT, `url(${options.font})`);
    const fontReady = font.load().then((f) => document.fonts.add(f), () => tomato.log.push(`font ${options.font} cannot be loaded`));
    // A publisher's service values for the stand-in host, beside the page when the site has them
    // (none is shipped: the program's own are used then).
    const services = fetch('host.json').then((r) => (r.ok ? r.text() : null), () => null);
    // The first screen's package and the program come together (run in this order).
    await Promise.all([loadScript(options.data), loadScript(options.module)]);
    await Promise.all([ready, fontReady]);
    // The rest (the other scenes' pictures, the sounds) is streamed in once the first screen's are here.
    let list = { files: [] };
    try {
      list = JSON.parse(Module.FS.readFile('/page/streamed.json', { encoding: 'utf8' }));
    } catch (e) {
      /* a package without a streamed part */
    }
    page.expect(list);
    const streamedBytes = list.files.length && options.streamed
      ? fetch(options.streamed).then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error(`${r.status}`))))
      : null;
    const servicesText = await services;
    if (servicesText !== null) {
      Module.FS.mkdirTree('/page');
      Module.FS.writeFile('/page/host.json', servicesText);
    }
    // The module is the page's before the run begins: the start screen's
    // first requests (its service values) reach the stand-in while it starts.
    tomato.module = Module;
    if (!Module._tt_start()) {
      tomato.module = null;
      tomato.failed = true;
      return;
    }
    // Without them, their pictures are drawn as plain rects and their sounds stay silent.
    if (streamedBytes)
      streamedBytes.then((b) => page.streamed(list, new Uint8Array(b)), (e) => {
        tomato.log.push(`${options.streamed} cannot be loaded (${e.message}): its pictures and sounds stay out`);
        page.streamed({ files: [] }, null);
      }).then(() => { Module._tt_streamed(); page.wake(); });

    // Pointer events, touch and mouse alike, go to the front end as they
    // come (it keeps the first finger down and one press per step). A touch's
    // compatibility mouse events are not listened to.
    const send = (e, action) => {
      const r = canvas.getBoundingClientRect();
      // The mouse is 0; a touch or a pen carries its pointer id (never 0 then).
      const finger = e.pointerType === 'mouse' ? 0 : e.pointerId + 1;
      Module._tt_pointer(finger, action, e.clientX - r.left, e.clientY - r.top);
      page.wake();
    };
    canvas.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      page.unlockAudio();
      if (e.pointerType === 'mouse' && e.button !== 0) return;
      if (canvas.setPointerCapture) canvas.setPointerCapture(e.pointerId);
      send(e, 1);
    });
    canvas.addEventListener('pointermove', (e) => send(e, 0));
    const lift = (e) => {
      if (e.pointerType === 'mouse' && e.button !== 0) return;
      send(e, 2);
    };
    canvas.addEventListener('pointerup', lift);
    canvas.addEventListener('pointercancel', (e) => send(e, 2));
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    window.addEventListener('keydown', (e) => {
      if (e.repeat) return;
      page.unlockAudio();
      Module._tt_key(keyCode(e));
      page.wake();
    });
    // Hidden, the game holds: nothing steps, nothing sounds.
    const visibility = () => {
      Module._tt_hidden(document.visibilityState === 'hidden' ? 1 : 0);
      page.wake();
    };
    document.addEventListener('visibilitychange', visibility);
    visibility();
    // A phone (a touch screen, a coarse pointer) held sideways holds the game
    // behind the turn card; a desktop browser's wide window only letterboxes.
    const sideways = window.matchMedia('(orientation: landscape) and (pointer: coarse)');
    let turned = null;
    const turn = () => {
      const t = navigator.maxTouchPoints > 0 && sideways.matches;
      if (t !== turned) Module._tt_turned((turned = t) ? 1 : 0);
    };
    // The safe area's insets (a notch, round corners), read off a hidden probe.
    const probe = document.createElement('div');
    probe.style.cssText = 'position:fixed;left:0;top:0;visibility:hidden;pointer-events:none;padding:' +
      ['top', 'right', 'bottom', 'left'].map((e) => `env(safe-area-inset-${e},0px)`).join(' ');
    document.body.appendChild(probe);
    const safeArea = () => {
      const st = getComputedStyle(probe), k = canvas.width / Math.max(1, canvas.clientWidth);
      const v = [st.paddingTop, st.paddingRight, st.paddingBottom, st.paddingLeft].map((p) => (parseFloat(p) || 0) * k);
      Module._tt_safe_area(...v);
    };

    const resize = () => {
      const dpr = window.devicePixelRatio || 1;
      const w = Math.max(1, Math.round(canvas.clientWidth * dpr));
      const h = Math.max(1, Math.round(canvas.clientHeight * dpr));
      const changed = canvas.width !== w || canvas.height !== h;
      if (canvas.width !== w) canvas.width = w;
      if (canvas.height !== h) canvas.height = h;
      return changed;
    };
    // The canvas's size, the safe area and the turn are read again only
    // after the window said it changed (reading them makes the browser lay
    // the page out): a frame reads what the last reading found.
    let stale = true, dpr = 0, cssW = 0, cssH = 0;
    const measure = () => {
      if (!stale && dpr === window.devicePixelRatio) return;
      stale = false;
      dpr = window.devicePixelRatio;
      resize();
      cssW = canvas.clientWidth;
      cssH = canvas.clientHeight;
      safeArea();
      turn();
    };
    // The frame loop: an animation frame while anything runs; while the game
    // rests, none, only a timer for the moment it names (the next typed
    // character), or nothing until the page's news (input, a picture, a
    // resize, a host's message): an idle page costs nothing.
    // A frame the timer asked for begins no earlier than the moment it was
    // asked for (the animation frame's own time may be a little before the
    // timer fired), and the clock never goes back.
    let frameAsked = 0, timer = 0, notBefore = 0;
    const ask = () => {
      if (timer) clearTimeout(timer), (timer = 0);
      if (!frameAsked && !tomato.ended) frameAsked = requestAnimationFrame(tick);
    };
    page.wake = ask;
    tomato.wake = ask;
    const tick = (t) => {
      frameAsked = 0;
      measure();
      const t0 = performance.now(), drawsBefore = page.draws;
      const now = Math.max(t / 1000, notBefore);
      notBefore = now;
      const going = Module._tt_frame(now, cssW, cssH, canvas.width, canvas.height);
      const t1 = performance.now();
      // The last frames' times (benchmarks), and whether each drew.
      tomato.frames += 1;
      tomato.stepMs.push(t1 - t0);
      tomato.stepDrew.push(page.draws !== drawsBefore);
      if (tomato.stepMs.length > 1200) tomato.stepMs.shift(), tomato.stepDrew.shift();
      // Only a game that could not go on stops (the log says why); one that
      // was left shows its own thanks card.
      if (!going) {
        tomato.ended = true;
        return;
      }
      const wait = Module._tt_wait(t1 / 1000);
      // What each frame began at and how long it let the page rest (tests).
      tomato.beats.push({ at: now, drew: page.draws !== drawsBefore, wait });
      if (tomato.beats.length > 1200) tomato.beats.shift();
      if (wait <= BEAT_WAIT) {
        // A frame that drew nothing (the few the core lets pass before it
        // rests) is followed by a timer's, not an animation frame: it needs
        // none of the browser's rendering. A beat at most, so that nothing
        // runs faster than the beat.
        if (page.draws !== drawsBefore) ask();
        else timer = setTimeout(() => { timer = 0; if (!frameAsked) tick(performance.now()); }, Math.ceil(Math.max(wait, 1 / 60) * 1000));
      } else if (wait < Infinity) {
        const due = t1 / 1000 + wait;
        timer = setTimeout(() => {
          timer = 0;
          notBefore = Math.max(notBefore, due);
          ask();
        }, Math.ceil(wait * 1000));
      }
    };
    // News that may change the picture while no frame is asked for.
    const changed = () => { stale = true; ask(); };
    window.addEventListener('resize', changed);
    sideways.addEventListener('change', changed);
    // A call into the module from outside a frame (a test's hook) may have changed what it shows.
    const call = Module.ccall;
    Module.ccall = (...a) => {
      try {
        return call(...a);
      } finally {
        ask();
      }
    };
    // The first frame at once, not at the next animation frame.
    tick(performance.now());
  }

  // A host's strings are read no further than this many UTF-16 units: each
  // unit is at least one byte of UTF-8, so one unit past the engine's bound
  // (HostMessages::kMaxValueBytes and kMaxNameBytes, 256 bytes) is enough for
  // it to cut where it would cut the whole string, and to know that it cut.
  const HOST_UNITS = 257;
  const utf8 = new TextEncoder();

  // The start of `s` as UTF-8 with a NUL after it, copied onto the module's
  // heap (the caller frees it), never its stack: a host's string may be of
  // any length. A half of a surrogate pair without its other half becomes
  // U+FFFD, as the JVM's bridge reads it.
  function hostString(m, s) {
    const text = s.slice(0, HOST_UNITS);
    const room = text.length * 3;
    const p = m._malloc(room + 1);
    const { written } = utf8.encodeInto(text, m.HEAPU8.subarray(p, p + room));
    m.HEAPU8[p + written] = 0;
    return p;
  }

  // The page's handle on the game. send() is the one way back in for a host:
  // (object name, method name, one string), delivered at the next frame's start.
  window.tomato = {
    log: [],
    frames: 0,
    stepMs: [],
    stepDrew: [],
    beats: [],
    ended: false,
    wake() {},
    start,
    send(object, method, value) {
      const m = window.tomato.module;
      if (!m) return;
      const copies = [object, method, value === undefined ? '' : value].map((s) => hostString(m, String(s)));
      try {
        m._tt_host_send(...copies);
      } finally {
        copies.forEach((p) => m._free(p));
        window.tomato.wake();
      }
    },
    // The page's own stand-in for a publisher's host: ads, the exit prompt,
    // notices and service values, drawn over the game (the default
    // window.tomatoHost passes every request here).
    standIn(method, ...args) {
      const m = window.tomato.module;
      if (!m) return;
      const a = args.map((x) => String(x === undefined ? '' : x));
      m.ccall('tt_stand_in', null, ['string', 'number', 'string', 'string', 'string'],
        [String(method), a.length >= 3 ? 3 : 0, a[0] || '', a[1] || '', a[2] || '']);
    },
  };
})();
