// The kept canvas: drawing only the damaged boxes over the last picture gives
// the very pixels a whole draw gives, frame after frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/common/DesktopHost.h"
#include "engine/platform/common/FrontendCore.h"
#include "engine/platform/common/PausePanel.h"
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

using Steps = std::vector<std::pair<std::string, std::function<void(DrawList&)>>>;

// Draws `list` through `steps` on one kept canvas, with `overlay` over it,
// and after each step compares every pixel with a whole draw of its own.
// Gives the kept renderer's counts of whole and boxed draws.
std::pair<size_t, size_t> ExpectBoxesGiveTheWholeDraw(const SpriteCatalogue& cat, DrawList list, const Steps& steps,
                                                      const std::vector<DrawItem>& overlay) {
    const std::string font = FindFont("");
    Target kept;
    EXPECT_NE(kept.renderer, nullptr);
    if (!kept.renderer) return {0, 0};
    SdlRenderer keptDraws(kept.renderer, cat, font);
    keptDraws.SetCanvas({1080, 1920});
    for (auto& [what, change] : steps) {
        SCOPED_TRACE(what);
        change(list);
        keptDraws.Draw(list, overlay);
        // A renderer of its own on a surface of its own draws the list whole.
        Target whole;
        SdlRenderer wholeDraws(whole.renderer, cat, font);
        wholeDraws.SetCanvas({1080, 1920});
        wholeDraws.Draw(list, overlay);
        EXPECT_EQ(wholeDraws.FullDraws(), 1u);
        const long at = kept.FirstDifference(whole);
        EXPECT_EQ(at, -1) << "first different pixel at " << at % 540 << ", " << at / 540;
    }
    return {keptDraws.FullDraws(), keptDraws.PartialDraws()};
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
    const Steps steps = {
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
    const auto [fullDraws, partialDraws] = ExpectBoxesGiveTheWholeDraw(cat, list, steps, {});
    // Frames were drawn in boxes, not only whole (the first, the ground's
    // changes and the turned paragraph's wide reach are drawn whole).
    EXPECT_GE(partialDraws, 5u);
    EXPECT_LT(fullDraws, steps.size() - 4);
}

// A sliced slot as the draw list gives it at `scale` (a hover, a pop): its
// rect and its borders grow together.
DrawItem SlicedSlot(Vec2 center, float scale) {
    DrawItem d = Picture("slot", center, {400 * scale, 320 * scale});
    d.slice = {40, 40, 40, 40};
    d.sliceScale = {scale, scale};
    return d;
}

DrawItem Tinted(DrawItem d, Color c) {
    d.color = c;
    return d;
}

TEST(PartialRedraw, OverlaysAndPopsAreRedrawnInTheirBoxes) {
    SpriteCatalogue cat;
    cat.entries["background"] = {kArt + "art/background.svg"};
    cat.entries["slot"] = {kArt + "art/shop_slot.svg"};
    cat.entries["card"] = {kArt + "art/notice_card.svg"};
    DrawList list;
    list.items = {Picture("background", {540, 960}, {1080, 1920}), SlicedSlot({320, 580}, 1),
                  SlicedSlot({760, 580}, 1), Label("拥有:0", {238, 456}, {196, 56}, 40)};

    // A notice over the shop, as the host's stand-in draws it: a dim over
    // the whole canvas, a card and its words, while the slots below change.
    const std::vector<DrawItem> notice = {Tinted(Picture("", {540, 960}, {1080, 1920}), {0, 0, 0, 0.45f}),
                                          Picture("card", {540, 960}, {800, 300}),
                                          Tinted(Label("商店的广告", {540, 960}, {720, 260}, 44), {0.2f, 0.1f, 0.1f, 1})};
    const Steps underTheDim = {
        {"the first draw", [](DrawList&) {}},
        {"a slot hovered", [](DrawList& l) { l.items[1] = SlicedSlot({320, 580}, 1.04f); }},
        {"the other slot hovered", [](DrawList& l) {
             l.items[1] = SlicedSlot({320, 580}, 1);
             l.items[2] = SlicedSlot({760, 580}, 1.04f);
         }},
        {"a count raised", [](DrawList& l) { l.items[3].text = "拥有:1"; }},
        {"a slot gone", [](DrawList& l) { l.items.erase(l.items.begin() + 2); }},
    };
    const auto dimmed = ExpectBoxesGiveTheWholeDraw(cat, list, underTheDim, notice);
    EXPECT_GE(dimmed.second, 3u);
    // The front end's own overlay as it comes: the stand-in's notice with the
    // pause panel over it, in plain rects (no look given).
    DesktopHost host;
    host.Call("ShowShopAD");
    PausePanel pause({0});
    InputFrame escape;
    escape.keysDown = {Key::Escape};
    pause.Take(escape, true);
    const std::vector<DrawItem> panels = FrontendCore::Overlay(&host, &pause);
    EXPECT_GT(panels.size(), notice.size());
    const auto paused = ExpectBoxesGiveTheWholeDraw(cat, list, underTheDim, panels);
    EXPECT_GE(paused.second, 3u);

    // A pop swells a sliced picture to its peak and back, a frame at a time
    // as the jolt plays it: a slot, and a card smaller than its borders at
    // a place between pixels.
    cat.entries["note"] = {kArt + "art/notice_card.svg"};
    list.items.push_back(Picture("note", {701.3f, 1333.7f}, {330, 96}));
    list.items.back().slice = {60, 60, 60, 60};
    list.items.back().rotation = 8;
    const DrawItem note = list.items.back();
    const size_t noteAt = list.items.size() - 1;
    cat.entries["caption"] = {kArt + "art/caption_bg.svg"};
    list.items.push_back(Picture("caption", {540.4f, 300.6f}, {560, 120}));
    list.items.back().slice = {60, 60, 60, 60};
    const DrawItem caption = list.items.back();
    const size_t captionAt = list.items.size() - 1;
    Steps pop = {{"the first draw", [](DrawList&) {}}};
    for (int frame = 1; frame <= 20; ++frame) {
        const float s = 1 + 0.25f * std::sin(std::min(1.0f, float(frame) / 19.2f) * 3.14159265f);
        pop.push_back({"the pop's frame " + std::to_string(frame), [=](DrawList& l) {
                           l.items[1] = SlicedSlot({320, 580}, s);
                           for (const auto& [at, d] : {std::pair{noteAt, note}, std::pair{captionAt, caption}}) {
                               l.items[at] = d;
                               l.items[at].size = {d.size.x * s, d.size.y * s};
                               l.items[at].sliceScale = {s, s};
                           }
                       }});
    }
    // A hovered dish (drawn at 1.04, between whole pixels) and a sliced card
    // under a hand that pops over them: each frame's box cuts their pictures.
    cat.entries["dish"] = {kArt + "art/dish.svg"};
    cat.entries["hand"] = {kArt + "art/tip_hand.svg"};
    list.items.push_back(Picture("dish", {200, 1455}, {301.6f, 301.6f}));
    list.items.push_back(Picture("note", {210.5f, 1640.3f}, {330, 96}));
    list.items.back().slice = {60, 60, 60, 60};
    list.items.push_back(Picture("hand", {270, 1535}, {150, 150}));
    for (int frame = 1; frame <= 20; ++frame) {
        const float s = 1 + 0.25f * std::sin(std::min(1.0f, float(frame) / 19.2f) * 3.14159265f);
        pop.push_back({"the hand's pop, frame " + std::to_string(frame),
                       [s](DrawList& l) { l.items.back().size = {150 * s, 150 * s}; }});
    }
    const auto popped = ExpectBoxesGiveTheWholeDraw(cat, list, pop, {});
    EXPECT_GE(popped.second, 30u);
}

}  // namespace
}  // namespace eng
