// Click to first changed pixel, from outside the program: a synthetic press
// and release sent together (XTest), then the pixels around the click read
// until any of them differs from before it.
//   click_latency NAME X Y [CLICKS]   (NAME: part of the window's title; X Y:
//                                      window pixels; CLICKS: default 1)
// prints "latency_ms=..." for each click, or "latency_ms=-1" when nothing
// changed within 2 s. It reads a square of kAround pixels each side of the
// click, where both the game and the peers answer it: reading the whole
// window took about 3 ms a time, as much as what it measured.
// Built by sdl_window.sh, not by CMake (it has its own main).
#ifdef TT_CLICK_LATENCY_PROGRAM
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {
Window Find(Display* d, Window w, const std::string& name) {
    char* title = nullptr;
    if (XFetchName(d, w, &title) && title) {
        const bool match = std::string(title).find(name) != std::string::npos;
        XFree(title);
        if (match) return w;
    }
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, w, &root, &parent, &kids, &n)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < n && !found; ++i) found = Find(d, kids[i], name);
    if (kids) XFree(kids);
    return found;
}

constexpr int kAround = 80;

struct Box {
    int x, y, w, h;
};

std::vector<char> Pixels(Display* d, Window w, Box b) {
    XImage* img = XGetImage(d, w, b.x, b.y, unsigned(b.w), unsigned(b.h), AllPlanes, ZPixmap);
    if (!img) return {};
    std::vector<char> out(img->data, img->data + size_t(img->bytes_per_line) * size_t(b.h));
    XDestroyImage(img);
    return out;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 1;
    Window w = 0;
    for (int tries = 0; tries < 100 && !w; ++tries) {
        w = Find(d, DefaultRootWindow(d), argv[1]);
        if (!w) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!w) {
        std::fprintf(stderr, "no window called %s\n", argv[1]);
        return 1;
    }
    XWindowAttributes a{};
    XGetWindowAttributes(d, w, &a);
    const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
    const int clicks = argc > 4 ? std::max(1, std::atoi(argv[4])) : 1;
    Box around{std::max(0, x - kAround), std::max(0, y - kAround), 0, 0};
    around.w = std::min(a.width, x + kAround) - around.x;
    around.h = std::min(a.height, y + kAround) - around.y;
    int rx = 0, ry = 0;
    Window child = 0;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), x, y, &rx, &ry, &child);
    // The pointer goes there first and the picture settles (hover), then the click.
    XTestFakeMotionEvent(d, -1, rx, ry, 0);
    XSync(d, False);
    for (int i = 0; i < clicks; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        const std::vector<char> before = Pixels(d, w, around);
        const auto start = std::chrono::steady_clock::now();
        XTestFakeButtonEvent(d, 1, True, 0);
        XTestFakeButtonEvent(d, 1, False, 0);
        XFlush(d);
        double ms = -1;
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(2)) {
            if (Pixels(d, w, around) != before) {
                ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                break;
            }
        }
        std::printf("latency_ms=%.2f\n", ms);
        std::fflush(stdout);
    }
    XCloseDisplay(d);
    return 0;
}
#endif
