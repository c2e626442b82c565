// The window reads and rasterises a picture only when it is first drawn: one
// that first shows frames after the start looks exactly as if it had been
// there from the first frame, and one whose file is missing is named once
// then (not at start) and drawn as a plain rect while the rest draw on.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/platform/sdl/SdlFontLookup.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/render/DrawList.h"
#include "tests/engine/platform/sdl/SoftwareTarget.h"

namespace eng {
namespace {

using sdltest::kArt;
using sdltest::Picture;
using Target = sdltest::SoftwareTarget;

SpriteCatalogue Catalogue() {
    SpriteCatalogue cat;
    cat.entries["background"] = {kArt + "art/background.svg"};
    cat.entries["tomato"] = {kArt + "art/tomato_smile.svg"};
    cat.entries["apple"] = {kArt + "emoji/1f34e.svg"};
    cat.entries["table"] = {kArt + "art/table.svg"};
    cat.entries["gone"] = {kArt + "emoji/no-such-picture.svg"};
    return cat;
}

TEST(LazyPicture, APictureFirstDrawnLaterLooksAsIfDrawnFromTheStart) {
    const std::string font = FindFont("");
    DrawList before, after;
    before.items = {Picture("background", {540, 960}, {1080, 1920}), Picture("tomato", {540, 700}, {500, 500})};
    after.items = before.items;
    after.items.push_back(Picture("apple", {300, 1400}, {200, 200}));
    // Fitted in its art's proportion, which is read from its file when it first shows.
    after.items.push_back(Picture("table", {540, 1500}, {1000, 1000}));
    after.items.back().keepAspect = true;

    Target later, fromStart;
    ASSERT_NE(later.renderer, nullptr);
    SdlRenderer laterDraws(later.renderer, Catalogue(), font);
    laterDraws.SetCanvas({1080, 1920});
    for (int frame = 0; frame < 3; ++frame) laterDraws.Draw(before, {});
    EXPECT_EQ(laterDraws.CachedPictures(), 2u) << "only what was drawn is rasterised";
    laterDraws.Draw(after, {});
    EXPECT_EQ(laterDraws.CachedPictures(), 4u) << "the apple and the table";

    SdlRenderer fromStartDraws(fromStart.renderer, Catalogue(), font);
    fromStartDraws.SetCanvas({1080, 1920});
    fromStartDraws.Draw(after, {});
    EXPECT_EQ(later.FirstDifference(fromStart), -1);
}

TEST(LazyPicture, AMissingPictureIsNamedOnceWhenFirstDrawnAndTheRestDraw) {
    Log::Clear();
    Target target;
    ASSERT_NE(target.renderer, nullptr);
    SdlRenderer r(target.renderer, Catalogue(), FindFont(""));
    r.SetCanvas({1080, 1920});
    EXPECT_TRUE(Log::Lines().empty()) << "nothing is read before it is drawn";
    DrawList list;
    list.items = {Picture("tomato", {540, 500}, {400, 400}), Picture("gone", {540, 1500}, {200, 200})};
    r.Draw(list, {});
    list.items[1].center.x += 10;
    r.Draw(list, {});
    ASSERT_EQ(Log::Lines().size(), 1u);
    const std::string& line = Log::Lines()[0];
    EXPECT_NE(line.find("sprite gone"), std::string::npos) << line;
    EXPECT_NE(line.find("emoji/no-such-picture.svg"), std::string::npos) << line;
    EXPECT_NE(line.find("tools/copy_emoji.sh"), std::string::npos) << line;
    // The missing one is its white rect; the tomato is drawn.
    EXPECT_EQ(target.At(275, 750) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(r.CachedPictures(), 1u);
    EXPECT_NE(target.At(270, 250) & 0xFFFFFF, 0u);
}

}  // namespace
}  // namespace eng
