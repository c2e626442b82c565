// Every text the player reads fits its box in every language: the game's
// screens are played headless, and each text of each screen is laid out at
// the canvas's own size with the real font's measures, as the window lays it
// out, then checked: its lines stay within the room inside its padding, a
// shrinking text fits before it reaches its smallest size, and no line ends
// inside a word.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/common/Letterbox.h"
#include "engine/platform/common/TextBreaks.h"
#include "engine/platform/common/TextLayout.h"
#include "engine/platform/sdl/SdlFontLookup.h"
#include "engine/render/DrawList.h"
#include "tests/engine/platform/sdl/ScreenTour.h"

namespace eng {
namespace {

constexpr Vec2 kCanvas{1080, 1920};

// The game's font, measured as the window measures it.
struct Font {
    TTF_Font* face = nullptr;
    Font() {
        if (!TTF_WasInit()) TTF_Init();
        face = TTF_OpenFont(FindFont("").c_str(), 24);
        if (face) TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
    }
    ~Font() {
        if (face) TTF_CloseFont(face);
    }
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    void Size(int px) { TTF_SetFontSize(face, px); }
    int Width(const std::string& s) const {
        int w = 0, h = 0;
        if (s.empty() || TTF_SizeUTF8(face, s.c_str(), &w, &h) != 0) return 0;
        return w;
    }
    int LineSkip() const { return TTF_FontLineSkip(face); }
};

// A text's lines at one size, and the block they make.
struct Laid {
    std::vector<std::string> lines;
    std::vector<int> widths;
    int w = 0, h = 0;
};

Laid LayOut(Font& font, const std::string& text, int px, int wrap) {
    font.Size(px);
    Laid l;
    l.lines = WrapText(text, wrap, [&](const std::string& s) { return font.Width(s); });
    for (const std::string& line : l.lines) {
        l.widths.push_back(font.Width(line));
        l.w = std::max(l.w, l.widths.back());
    }
    l.h = font.LineSkip() * int(l.lines.size());
    return l;
}

std::u32string Decode(const std::string& s) {
    std::u32string out;
    for (const std::string& ch : SplitCodePoints(s)) {
        const auto* b = reinterpret_cast<const unsigned char*>(ch.data());
        const size_t n = ch.size();
        char32_t cp = n == 1 ? b[0] : b[0] & (0x7F >> n);
        for (size_t k = 1; k < n; ++k) cp = cp << 6 | (b[k] & 0x3F);
        out.push_back(cp);
    }
    return out;
}

// The lines of one paragraph (no "\n") that start where the line-breaking
// rules of `language` allow no break: inside a word.
std::vector<std::string> BreaksInsideWords(const std::string& para, const std::vector<std::string>& lines,
                                           const std::string& language) {
    const TextBreaks breaks = FindTextBreaks(Decode(para), language.c_str());
    std::vector<std::string> bad;
    size_t at = 0;  // bytes into the paragraph
    for (size_t i = 0; i < lines.size(); ++i) {
        const size_t found = para.find(lines[i], at);
        if (found == std::string::npos) {
            bad.push_back(lines[i] + " (not in the text)");
            break;
        }
        if (i > 0 && !breaks.lineBreak[Decode(para.substr(0, found)).size()]) bad.push_back(lines[i]);
        at = found + lines[i].size();
    }
    return bad;
}

// The paragraphs of `text`, as WrapText reads them.
std::vector<std::string> Paragraphs(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        out.push_back(para);
        if (nl == std::string::npos) return out;
        start = nl + 1;
    }
}

class TextFit : public testing::TestWithParam<std::string> {};

TEST_P(TextFit, EveryTextOnEveryScreenFitsItsBoxAndBreaksBetweenWords) {
    const std::string language = GetParam();
    Font font;
    ASSERT_NE(font.face, nullptr) << TTF_GetError();
    const Letterbox box = Letterbox::Fit(kCanvas, int(kCanvas.x), int(kCanvas.y));

    std::map<std::string, int> perScreen;
    screens::Tour(language, [&](App& app, const std::string& screen) {
        for (const DrawItem& d : app.LastDrawList().items) {
            if (d.kind != DrawItem::Kind::Text || d.text.empty() || d.fontSize <= 0) continue;
            ++perScreen[screen];
            const std::string where = screen + ": " + screens::PathOf(d.object) + " \"" + d.text + "\"";
            const TextRoom room = TextRoomOf(d, box);
            const int px = TextSizeIn(room, [&](int p) {
                const Laid l = LayOut(font, d.text, p, room.wrap);
                return Vec2{float(l.w), float(l.h)};
            });
            const Laid laid = LayOut(font, d.text, px, room.wrap);
            const bool fits = laid.w <= room.wrap && laid.h <= room.height;
            if (room.shrink)
                EXPECT_TRUE(fits) << where << " does not fit its " << room.wrap << " x " << room.height
                                  << " room even at its smallest size " << px << " px: " << laid.lines.size()
                                  << " lines make " << laid.w << " x " << laid.h;
            else
                EXPECT_LE(laid.h, room.height) << where << " runs out of its " << room.wrap << " x " << room.height
                                               << " room: " << laid.lines.size() << " lines of " << font.LineSkip()
                                               << " px at " << px << " px";
            for (size_t i = 0; i < laid.lines.size(); ++i)
                EXPECT_LE(laid.widths[i], room.wrap)
                    << where << ": its line \"" << laid.lines[i] << "\" is wider than its room at " << px << " px";
            for (const std::string& para : Paragraphs(d.text)) {
                const std::vector<std::string> lines = LayOut(font, para, px, room.wrap).lines;
                for (const std::string& line : BreaksInsideWords(para, lines, language))
                    ADD_FAILURE() << where << ": a line starts inside a word at \"" << line << "\"";
            }
        }
    });
    for (const std::string& screen : screens::kScreens) EXPECT_GT(perScreen[screen], 0) << "no text on " << screen;
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, TextFit, testing::ValuesIn(screens::kLanguages),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace eng
