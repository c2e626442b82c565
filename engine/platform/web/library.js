// The wasm side's view of the page (WebPage.h): each call goes to the page
// object that frontend.js sets up as Module.page before the module starts.
mergeInto(LibraryManager.library, {
  tt_js_begin: function (r, g, b, x, y, w, h) { Module.page.begin(r, g, b, x, y, w, h); },
  tt_js_image: function (file, cx, cy, w, h, rot, fill, r, g, b, a) {
    return Module.page.image(UTF8ToString(file), cx, cy, w, h, rot, fill, r, g, b, a);
  },
  tt_js_sliced: function (file, rw, rh, cx, cy, rot, r, g, b, a, pieces, count) {
    return Module.page.sliced(UTF8ToString(file), rw, rh, cx, cy, rot, r, g, b, a, HEAPF64.subarray(pieces >> 3, (pieces >> 3) + count * 8));
  },
  tt_js_rect: function (cx, cy, w, h, rot, fill, r, g, b, a) { Module.page.rect(cx, cy, w, h, rot, fill, r, g, b, a); },
  tt_js_text: function (line, x, y, px, r, g, b, a, rot, pivotX, pivotY) {
    Module.page.text(UTF8ToString(line), x, y, px, r, g, b, a, rot, pivotX, pivotY);
  },
  tt_js_begin_boxes: function (boxes, count) { Module.page.beginBoxes(HEAPF64.subarray(boxes >> 3, (boxes >> 3) + count * 4)); },
  tt_js_end: function () { Module.page.end(); },
  tt_js_arrived: function (file) { return Module.page.arrived(UTF8ToString(file)) ? 1 : 0; },
  tt_js_backdrop: function () { Module.page.backdrop(); },
  tt_js_unclip: function () { Module.page.unclip(); },
  tt_js_hold: function (held) { Module.page.hold(held !== 0); },
  tt_js_measure: function (text, px) { return Module.page.measure(UTF8ToString(text), px); },
  tt_js_line_skip: function (px) { return Module.page.lineSkip(px); },
  tt_js_take_redraw: function () { return Module.page.takeRedraw() ? 1 : 0; },
  tt_js_sound_load: function (file) { Module.page.loadSound(UTF8ToString(file)); },
  tt_js_play: function (file) { Module.page.play(UTF8ToString(file)); },
  tt_js_music: function (file) { Module.page.music(UTF8ToString(file)); },
  tt_js_volumes: function (effects, voice, music) { Module.page.volumes(effects, voice, music); },
  tt_js_vibrate: function (ms) { Module.page.vibrate(ms); },
  tt_js_storage_ok: function () { return Module.page.storageOk() ? 1 : 0; },
  tt_js_storage_get: function (key) {
    var v = Module.page.storageGet(UTF8ToString(key));
    if (v === null) return 0;
    var n = lengthBytesUTF8(v) + 1;
    var p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
  },
  tt_js_storage_set: function (key, value) {
    return Module.page.storageSet(UTF8ToString(key), UTF8ToString(value)) ? 1 : 0;
  },
  tt_js_storage_copy: function (from, to) {
    return Module.page.storageCopy(UTF8ToString(from), UTF8ToString(to)) ? 1 : 0;
  },
  tt_js_host_call: function (method) { Module.page.hostCall(UTF8ToString(method), []); },
  tt_js_host_call3: function (method, a, b, c) {
    Module.page.hostCall(UTF8ToString(method), [UTF8ToString(a), UTF8ToString(b), UTF8ToString(c)]);
  },
});
