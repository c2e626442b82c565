// Click to first changed pixel, from outside the program: a synthetic press
// and release sent together (XTest), then the window's pixels read until any
// of them differs from before the click.
//   click_latency NAME X Y    (NAME: part of the window's title; X Y: window pixels)
// prints "latency_ms=..." or "latency_ms=-1" when nothing changed within 2 s.
// Built by sdl_window.sh, not by CMake (it has its own main).
#ifdef TT_CLICK_LATENCY_PROGRAM
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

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

std::vector<char> Pixels(Display* d, Window w, int width, int height) {
    XImage* img = XGetImage(d, w, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!img) return {};
    std::vector<char> out(img->data, img->data + size_t(img->bytes_per_line) * size_t(height));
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
    int rx = 0, ry = 0;
    Window child = 0;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), std::atoi(argv[2]), std::atoi(argv[3]), &rx, &ry, &child);
    // The pointer goes there first and the picture settles (hover), then the click.
    XTestFakeMotionEvent(d, -1, rx, ry, 0);
    XSync(d, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    const std::vector<char> before = Pixels(d, w, a.width, a.height);
    const auto start = std::chrono::steady_clock::now();
    XTestFakeButtonEvent(d, 1, True, 0);
    XTestFakeButtonEvent(d, 1, False, 0);
    XFlush(d);
    double ms = -1;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(2)) {
        if (Pixels(d, w, a.width, a.height) != before) {
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            break;
        }
    }
    std::printf("latency_ms=%.2f\n", ms);
    XCloseDisplay(d);
    return 0;
}
#endif
