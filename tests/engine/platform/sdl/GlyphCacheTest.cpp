// Text is drawn from glyphs rasterised once per size: typing a line character
// by character makes no texture per string.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/common/FrontendError.h"
#include "engine/platform/common/OverlayItems.h"
#include "engine/platform/sdl/SdlFontLookup.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/platform/sdl/SdlTexts.h"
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
        DrawItem text = overlay::Label("", {540, 960}, {1000, 400}, 48, {1, 1, 1, 1});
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


// Typed character by character, over pictures, drawn in the boxes typing
// damages: the very pixels a fresh renderer draws of the whole text, for
// centred and left-aligned bubbles, lines wrapping and running past the rect.
TEST(GlyphCache, TypingDrawsWhatAFreshRenderGives) {
    SpriteCatalogue cat;
    cat.entries["background"] = {sdltest::kArt + "art/background.svg"};
    const std::string font = FindFont("");
    const std::string line = "今天想吃一个苹果呀，tomato! 再来一杯牛奶～看完这个广告。Hello there, 番茄。真的吗？好的好的好的好的。";
    for (const TextAlign align : {TextAlign::MiddleCenter, TextAlign::UpperLeft, TextAlign::LowerRight}) {
        SCOPED_TRACE(int(align));
        DrawList list;
        list.items = {sdltest::Picture("background", {540, 960}, {1080, 1920})};
        DrawItem text = overlay::Label("", {540, 1000}, {840, 150}, 48, {0.2f, 0.1f, 0.1f, 1});
        text.align = align;
        list.items.push_back(text);
        sdltest::SoftwareTarget kept;
        ASSERT_NE(kept.renderer, nullptr);
        SdlRenderer typing(kept.renderer, cat, font);
        typing.SetCanvas({1080, 1920});
        const auto chars = SplitCodePoints(line);
        // Left-aligned, a character that does not wrap redraws about itself
        // only, not the text's lines (the rect is 420 x 75 window pixels).
        size_t small = 0;
        for (size_t i = 0; i < chars.size(); ++i) {
            list.items[1].text += chars[i];
            typing.Draw(list, {});
            small += i > 0 && typing.RedrawnArea() < 420 * 75 / 10;
            if (i % 9 != 8 && i + 1 != chars.size()) continue;
            sdltest::SoftwareTarget whole;
            SdlRenderer fresh(whole.renderer, cat, font);
            fresh.SetCanvas({1080, 1920});
            fresh.Draw(list, {});
            const long at = kept.FirstDifference(whole);
            ASSERT_EQ(at, -1) << i + 1 << " characters: first different pixel at " << at % 540 << ", " << at / 540;
        }
        EXPECT_GT(typing.PartialDraws(), chars.size() / 2);
        if (align == TextAlign::UpperLeft) {
            EXPECT_GT(small, chars.size() * 4 / 5);
        }
    }
}

// The font file is read in blocks kept once read: typing characters already
// seen, at the size seen or at new sizes, reads nothing more of it.
TEST(GlyphCache, TheFontFileIsNotReadAgainWhileTyping) {
    sdltest::SoftwareTarget target;
    ASSERT_NE(target.renderer, nullptr);
    SdlTexts texts(target.renderer, FindFont(""));
    EXPECT_GT(texts.FontFileReads(), 0u);
    const Letterbox box = Letterbox::Fit({1080, 1920}, 540, 960);
    DrawItem d = overlay::Label("", {540, 960}, {900, 600}, 0, {1, 1, 1, 1});
    const std::string line = "番茄想吃巧克力和苹果，再来一杯牛奶～ Hello tomato, 谢谢！";
    const auto type = [&](int size) {
        d.fontSize = size;
        d.text.clear();
        for (const std::string& ch : SplitCodePoints(line)) {
            d.text += ch;
            texts.StartFrame();
            texts.Draw(d, box);
            texts.Evict();
        }
    };
    type(40);
    const size_t afterFirst = texts.FontFileReads(), glyphs = texts.CachedGlyphs();
    for (const int size : {40, 48, 56}) type(size);
    EXPECT_EQ(texts.CachedGlyphs(), glyphs * 3) << "each size rasterises its own glyphs";
    EXPECT_EQ(texts.FontFileReads(), afterFirst);
}

// The window reads its font file in kept blocks; what it draws is what the
// font read whole draws, and a file that is no font is named at the start.
TEST(GlyphCache, TheFontInBlocksDrawsAsTheFontReadWhole) {
    const Letterbox box = Letterbox::Fit({1080, 1920}, 540, 960);
    const DrawItem d = overlay::Label("番茄想吃巧克力和苹果 Hello tomato", {540, 960}, {900, 600}, 48, {1, 1, 1, 1});
    sdltest::SoftwareTarget inBlocks, read;
    ASSERT_NE(inBlocks.renderer, nullptr);
    ASSERT_NE(read.renderer, nullptr);
    {
        SdlTexts texts(inBlocks.renderer, FindFont(""));
        texts.StartFrame();
        texts.Draw(d, box);
    }
    {
        SdlTexts texts(read.renderer, SDL_RWFromFile(FindFont("").c_str(), "rb"), "the font");
        texts.StartFrame();
        texts.Draw(d, box);
    }
    const sdltest::SoftwareTarget blank;
    EXPECT_NE(inBlocks.FirstDifference(blank), -1) << "nothing drawn";
    EXPECT_EQ(inBlocks.FirstDifference(read), -1);

    const auto dir = std::filesystem::temp_directory_path() / ("tt_font_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "empty.ttf").close();
    std::ofstream(dir / "words.ttf") << "not a font at all, only words";
    for (const char* name : {"empty.ttf", "words.ttf", "missing.ttf"}) {
        const std::string file = (dir / name).string();
        try {
            SdlTexts texts(inBlocks.renderer, file);
            ADD_FAILURE() << name << ": opened";
        } catch (const FrontendError& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace eng
