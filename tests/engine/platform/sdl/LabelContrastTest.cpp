// Every label the player reads stands out from what is drawn behind it: the
// game's screens are played headless, each drawn by the window's renderer on
// a software surface, and each text's ink is measured against the pixels it
// covers with the text hidden.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/assets/Resources.h"
#include "engine/platform/sdl/SdlFontLookup.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/render/DrawList.h"
#include "game/Game.h"
#include "tests/engine/platform/sdl/ScreenTour.h"

namespace eng {
namespace {

constexpr int kWidth = 540, kHeight = 960;
// What the web's guidelines ask of body text; our labels are short and big,
// but they sit on busy pictures.
constexpr double kMinContrast = 4.5;

struct Rgb {
    double r = 0, g = 0, b = 0;
};

double Channel(double c) {
    c /= 255;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Luminance(Rgb c) { return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b); }
double Contrast(Rgb a, Rgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb Of(Uint32 p) {
    return {double((p >> 16) & 255), double((p >> 8) & 255), double(p & 255)};
}
double Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// The median of each channel.
Rgb Median(std::vector<Rgb> px) {
    auto mid = [&](double Rgb::*c) {
        std::vector<double> v;
        for (const Rgb& p : px) v.push_back(p.*c);
        std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    return {mid(&Rgb::r), mid(&Rgb::g), mid(&Rgb::b)};
}

// A picture drawn after `text` that covers all of it: a screen's dimming
// backdrop over the table behind it, whose labels are not there to be read.
bool Covered(const DrawList& list, size_t text) {
    const DrawItem& t = list.items[text];
    for (size_t j = text + 1; j < list.items.size(); ++j) {
        const DrawItem& c = list.items[j];
        if (c.kind != DrawItem::Kind::Image || c.color.a <= 0) continue;
        const Vec2 d = t.center - c.center, room = (c.size - t.size) * 0.5f;
        if (std::abs(d.x) <= room.x && std::abs(d.y) <= room.y) return true;
    }
    return false;
}

// One label as the player sees it on one screen.
struct Measured {
    std::string screen, path, text;
    double contrast = 0;
};

// Each text of `list`: drawn, then hidden; the pixels that change are its
// ink. Its seen colour is that of its most strongly inked pixels (the cores
// of its strokes, after whatever is drawn over it), its ground the median of
// the same pixels with the text hidden.
std::vector<Measured> MeasureTexts(const std::string& screen, DrawList list, SdlRenderer& draw,
                                   const screens::Canvas& canvas) {
    std::vector<Measured> found;
    // Every draw is a whole one: this measures the screens, not the kept canvas.
    auto drawWhole = [&] {
        draw.Invalidate();
        draw.Draw(list, {});
    };
    drawWhole();
    const std::vector<Uint32> shown = canvas.Copy();
    for (size_t i = 0; i < list.items.size(); ++i) {
        DrawItem& item = list.items[i];
        if (item.kind != DrawItem::Kind::Text || item.text.empty() || Covered(list, i)) continue;
        const std::string text = item.text;
        item.text.clear();
        drawWhole();
        std::vector<Rgb> ground;
        std::vector<std::pair<double, Rgb>> ink;
        const std::vector<Uint32> hidden = canvas.Copy();
        for (size_t p = 0; p < shown.size(); ++p) {
            if (shown[p] == hidden[p]) continue;
            ground.push_back(Of(hidden[p]));
            ink.push_back({0, Of(shown[p])});
        }
        item.text = text;
        // Covered by what is drawn after it, or drawn nowhere: nothing to read.
        if (ink.size() < 4) continue;
        const Rgb back = Median(ground);
        for (auto& [d, seen] : ink) d = Distance(seen, back);
        std::sort(ink.begin(), ink.end(), [](auto& a, auto& b) { return a.first > b.first; });
        const size_t core = std::max<size_t>(1, ink.size() / 20);
        Rgb fore;
        for (size_t k = 0; k < core; ++k) {
            fore.r += ink[k].second.r / double(core);
            fore.g += ink[k].second.g / double(core);
            fore.b += ink[k].second.b / double(core);
        }
        found.push_back({screen, screens::PathOf(item.object), text, Contrast(fore, back)});
    }
    return found;
}

// Each language's screens, every label on them.
class LabelContrast : public testing::TestWithParam<std::string> {};

TEST_P(LabelContrast, EveryTextOnEveryScreenStandsOutFromWhatIsBehindIt) {
    const std::string assets = game::DefaultAssetsDir();
    screens::Canvas canvas(kWidth, kHeight);
    ASSERT_NE(canvas.renderer, nullptr) << SDL_GetError();
    SdlRenderer draw(canvas.renderer, SpriteCatalogue::Load(assets), FindFont(""));
    draw.SetCanvas({1080, 1920});

    std::vector<Measured> measured;
    std::map<std::string, int> perScreen;
    screens::Tour(GetParam(), [&](App& app, const std::string& name) {
        app.Render();
        for (Measured& m : MeasureTexts(name, app.LastDrawList(), draw, canvas)) {
            ++perScreen[name];
            measured.push_back(std::move(m));
        }
    });

    // Every screen was reached and showed something to read.
    for (const std::string& screen : screens::kScreens)
        EXPECT_GT(perScreen[screen], 0) << "no text measured on " << screen;
    for (const Measured& m : measured)
        EXPECT_GE(m.contrast, kMinContrast) << m.screen << ": " << m.path << " \"" << m.text << "\" stands out only "
                                            << m.contrast << " : 1 from what is behind it";
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, LabelContrast, testing::ValuesIn(screens::kLanguages),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace eng
