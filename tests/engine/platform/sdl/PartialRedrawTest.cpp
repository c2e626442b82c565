// The kept canvas: drawing only the damaged boxes over the last picture gives
// the very pixels a whole draw gives, frame after frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/sdl/SdlFontLookup.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/render/DrawList.h"
#include "tests/engine/platform/sdl/SoftwareTarget.h"

namespace eng {
namespace {

using sdltest::kArt;
using sdltest::Picture;
using Target = sdltest::SoftwareTarget;

DrawItem Label(const std::string& text, Vec2 center, Vec2 size, int fontSize) {
    DrawItem d;
    d.kind = DrawItem::Kind::Text;
    d.text = text;
    d.center = center;
    d.size = size;
    d.fontSize = fontSize;
    return d;
}

TEST(PartialRedraw, BoxesOverTheKeptCanvasGiveTheWholeDrawsPixels) {
    SpriteCatalogue cat;
    cat.entries["background"] = {kArt + "art/background.svg"};
    cat.entries["tomato"] = {kArt + "art/tomato_smile.svg"};
    cat.entries["apple"] = {kArt + "emoji/1f34e.svg"};
    cat.entries["bar"] = {kArt + "art/blood_bar.svg"};
    const std::string font = FindFont("");

    DrawList list;
    list.items = {Picture("background", {540, 960}, {1080, 1920}), Picture("tomato", {540, 700}, {500, 500}),
                  Picture("apple", {200, 1500}, {160, 160}), Picture("bar", {540, 200}, {800, 60}),
                  Label("", {540, 1100}, {900, 300}, 48)};
    // Each step changes the list as a frame of play would.
    const std::vector<std::pair<const char*, std::function<void(DrawList&)>>> steps = {
        {"the first draw", [](DrawList&) {}},
        {"nothing changed", [](DrawList&) {}},
        {"a character typed", [](DrawList& l) { l.items[4].text = "番"; }},
        {"a line that wraps past its rect",
         [](DrawList& l) { l.items[4].text = "番茄番茄番茄番茄番茄番茄番茄番茄番茄番茄番茄番茄番茄番茄番茄番茄番茄番茄"; }},
        {"the food dragged", [](DrawList& l) { l.items[2].center = {420, 1250}; }},
        {"the food turned and faded", [](DrawList& l) {
             l.items[2].rotation = 30;
             l.items[2].color.a = 0.5f;
         }},
        {"the bar drains", [](DrawList& l) { l.items[3].fill = 0.37f; }},
        {"the paragraph turned, then a character more", [](DrawList& l) {
             l.items[4].rotation = 8;
             l.items[4].text += "茄";
         }},
        {"a plain rect on top, then the food gone", [](DrawList& l) {
             DrawItem dim;
             dim.center = {540, 960};
             dim.size = {300, 200};
             dim.color = {0, 0, 0, 0.5f};
             l.items.push_back(dim);
             l.items.erase(l.items.begin() + 2);
         }},
        {"the ground changes: the whole canvas", [](DrawList& l) { l.items[0].color = {0.5f, 0.5f, 1, 1}; }},
        {"the background gone: the black ground shows", [](DrawList& l) { l.items.erase(l.items.begin()); }},
    };
    Target kept;
    ASSERT_NE(kept.renderer, nullptr);
    SdlRenderer keptDraws(kept.renderer, cat, font);
    keptDraws.SetCanvas({1080, 1920});
    for (auto& [what, change] : steps) {
        SCOPED_TRACE(what);
        change(list);
        keptDraws.Draw(list, {});
        // A renderer of its own on a surface of its own draws the list whole.
        Target whole;
        SdlRenderer wholeDraws(whole.renderer, cat, font);
        wholeDraws.SetCanvas({1080, 1920});
        wholeDraws.Draw(list, {});
        EXPECT_EQ(wholeDraws.FullDraws(), 1u);
        const long at = kept.FirstDifference(whole);
        EXPECT_EQ(at, -1) << "first different pixel at " << at % 540 << ", " << at / 540;
    }
    // Frames were drawn in boxes, not only whole (the first, the ground's
    // changes and the turned paragraph's wide reach are drawn whole).
    EXPECT_GE(keptDraws.PartialDraws(), 5u);
    EXPECT_LT(keptDraws.FullDraws(), steps.size() - 4);
}

}  // namespace
}  // namespace eng
