#pragma once
// What the page's JS module (library.js) gives the wasm side: drawing on the
// canvas, measuring text with its font, sound through Web Audio, the
// browser's localStorage and the page's host object. Only
// engine/platform/web/ includes this.
#include <cstdint>

extern "C" {
// Drawing, in the canvas's backing pixels (device pixels).
void tt_js_begin(int barR, int barG, int barB, double clipX, double clipY, double clipW, double clipH);
// 1 drawn, 0 still loading (a redraw follows when it arrives), -1 cannot be drawn.
int tt_js_image(const char* file, double cx, double cy, double w, double h, double rotation, double fill, double r,
                double g, double b, double a);
// A sliced picture: rasterised at rasterW x rasterH, tinted, and drawn as
// `count` pieces (`pieces`: source x, y, w, h in the raster, then target x,
// y, w, h), all turned about (cx, cy). Answers as tt_js_image.
int tt_js_sliced(const char* file, double rasterW, double rasterH, double cx, double cy, double rotation, double r,
                 double g, double b, double a, const double* pieces, int count);
void tt_js_rect(double cx, double cy, double w, double h, double rotation, double fill, double r, double g, double b,
                double a);
// One line whose box starts at (x, y) (top left), turned about (pivotX, pivotY).
void tt_js_text(const char* line, double x, double y, int px, double r, double g, double b, double a, double rotation,
                double pivotX, double pivotY);
// Draw only inside `count` boxes (`boxes`: x, y, w, h each), each cleared to
// the canvas's black first; the rest of the canvas keeps its pixels.
void tt_js_begin_boxes(const double* boxes, int count);
void tt_js_end();
// After the canvas's picture is drawn: the window outside it gets the game's
// backdrop (a blurred, shaded copy of that picture, carried to the edges).
void tt_js_backdrop();
// What is drawn from here to tt_js_end may cover the whole window, not only the canvas.
void tt_js_unclip();
double tt_js_measure(const char* text, int px);
int tt_js_line_skip(int px);
// Something arrived since the last call (a picture, the font, the streamed
// files) or the canvas lost its pixels: draw it whole again.
int tt_js_take_redraw();
// 0 while `file` is one of the files streamed after the start and not here yet.
int tt_js_arrived(const char* file);

// Sound: decode a catalogue file now; play one; loop one as the music ("" silence).
void tt_js_sound_load(const char* file);
void tt_js_play(const char* file);
void tt_js_music(const char* file);
// 1: the game is held (hidden, or a phone turned sideways): the page's sound
// stands still until 0, which lets it go on where it was.
void tt_js_hold(int held);
// The gains of the effects, the voice and the music (0 silent, 1 as levelled).
void tt_js_volumes(double effects, double voice, double music);
// Buzz the device for `ms` milliseconds where the browser can.
void tt_js_vibrate(int ms);

// localStorage: the value (malloc'd, the caller frees) or null when absent.
char* tt_js_storage_get(const char* key);
// 0 when the browser refused (quota, storage switched off).
int tt_js_storage_set(const char* key, const char* value);
// Copy the value under `from` to `to` as it is (0 when the browser refused).
int tt_js_storage_copy(const char* from, const char* to);
// 1 when localStorage can be read at all (a full one can: nothing is written to ask).
int tt_js_storage_ok();

// The page's host object (window.tomatoHost).
void tt_js_host_call(const char* method);
void tt_js_host_call3(const char* method, const char* a, const char* b, const char* c);
}
