#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/app/App.h"
#include "engine/assets/Resources.h"
#include "engine/platform/sdl/Letterbox.h"
#include "engine/render/DrawList.h"

namespace eng {

// The game in a browser page: the page calls Frame once per animation frame
// and hands over pointer events as they come; the draw list is drawn on the
// page's canvas (library.js) at the device's pixel ratio, letterboxed, and
// only when it changed, the canvas was resized or a picture arrived.
class WebFrontend {
public:
    static constexpr float kMaxFrameSeconds = 0.1f;
    static constexpr uint64_t kEvictAfterDraws = 180;

    enum class PointerType { Move, Down, Up };

    WebFrontend(App& app, SpriteCatalogue sprites);

    // A pointer event at a backing pixel of the canvas. Only the first
    // pointer down counts until it lifts (the page passes one pointer).
    void Pointer(PointerType type, float x, float y);
    void KeyDown(Key key);
    // One animation frame: `now` in seconds of the page's clock, the canvas's
    // backing size in device pixels. False once the run has ended.
    bool Frame(double now, int width, int height);
    // The page was hidden: the next frame starts a fresh clock, and what
    // arrived meanwhile is dropped.
    void Resume();

    long FramesDrawn() const { return framesDrawn_; }
    long FramesStepped() const { return framesStepped_; }
    Letterbox Box() const { return box_; }
    bool Ended() const { return ended_; }

private:
    struct PointerEvent {
        PointerType type;
        Vec2 at;
    };
    struct Block {
        std::vector<std::string> lines;
        std::vector<int> widths;
        int width = 0, skip = 0;
        uint64_t lastUsed = 0;
    };
    InputFrame NextInput();
    void Draw();
    void DrawImage(const DrawItem& d);
    void DrawText(const DrawItem& d);
    const Block& Layout(const std::string& text, int px, int wrapWidth);
    float Aspect(const std::string& sprite);
    bool SizeAllowed(const std::string& sprite, const std::string& file);
    void Report(const std::string& sprite, const std::string& what);

    App& app_;
    SpriteCatalogue sprites_;
    std::deque<PointerEvent> pointerQueue_;
    std::vector<Key> keys_;
    Vec2 pointerAt_;
    bool held_ = false;
    double last_ = -1;
    int width_ = 0, height_ = 0;
    Letterbox box_;
    bool dirty_ = true;
    bool ended_ = false;
    long framesDrawn_ = 0, framesStepped_ = 0;
    uint64_t draws_ = 0;
    std::map<std::tuple<std::string, int, int>, Block> blocks_;
    std::map<std::string, float> aspects_;
    std::set<std::string> reported_;
};

}  // namespace eng
