// Text is drawn from glyphs rasterised once per size: typing a line character
// by character makes no texture per string.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/sdl/SdlFontLookup.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/platform/common/TextLayout.h"
#include "engine/render/DrawList.h"
#include "tests/engine/platform/sdl/SoftwareTarget.h"

namespace eng {
namespace {

TEST(GlyphCache, TypingRasterisesEachCharacterOncePerSize) {
    sdltest::SoftwareTarget target;
    ASSERT_NE(target.renderer, nullptr);
    {
        SdlRenderer r(target.renderer, SpriteCatalogue{}, FindFont(""));
        r.SetCanvas({1080, 1920});
        const std::string line = "番茄番茄 tomato, 番茄!";
        DrawList list;
        DrawItem text;
        text.kind = DrawItem::Kind::Text;
        text.center = {540, 960};
        text.size = {1000, 400};
        text.color = {1, 1, 1, 1};
        text.fontSize = 48;
        list.items.push_back(text);
        std::string typed;
        for (const std::string& ch : SplitCodePoints(line)) {
            typed += ch;
            list.items[0].text = typed;
            r.Draw(list, {});
        }
        // 番 茄 space t o m a , ! : nine characters, each once.
        EXPECT_EQ(r.CachedGlyphs(), 9u);
        EXPECT_EQ(r.CachedTexts(), 0u);
        // The same line at another size: its glyphs again, once.
        list.items[0].fontSize = 60;
        r.Draw(list, {});
        EXPECT_EQ(r.CachedGlyphs(), 18u);
        // Ink where the text is.
        long lit = 0;
        for (int y = 0; y < 960; ++y)
            for (int x = 0; x < 540; ++x) lit += (target.At(x, y) & 0xFFFFFF) != 0;
        EXPECT_GT(lit, 500);
    }
}

}  // namespace
}  // namespace eng
