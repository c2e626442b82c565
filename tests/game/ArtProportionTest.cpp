// Every picture the scenes show is drawn in its art's proportion: sliced
// (panels, buttons, bubbles, badges, bars: the corners keep their shape and
// the edges stretch), fitted with keepAspect, or authored at a size within
// 2 % of the art's own aspect. The art's aspect is read from its SVG header.
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/assets/SvgSize.h"
#include "game/Game.h"
#include "tests/engine/base/TestFiles.h"

namespace {

using nlohmann::json;

constexpr double kTolerance = 0.02;

struct Picture {
    std::string where, sprite;
    double w, h;
    bool sliced, keepAspect;
};

// The drawn size of every Image below `obj`, as the engine lays rects out:
// a stretched rect is its parent's size plus its own, scale multiplies.
void Walk(const json& obj, const std::string& path, double parentW, double parentH, double sx, double sy,
          std::vector<Picture>& out) {
    const std::string here = path + "/" + obj.value("name", "?");
    const json rect = obj.value("rect", json::object());
    double w = 100, h = 100;
    if (rect.contains("size")) w = rect["size"][0].get<double>(), h = rect["size"][1].get<double>();
    if (rect.value("stretch", false)) w += parentW, h += parentH;
    if (rect.contains("scale")) sx *= rect["scale"][0].get<double>(), sy *= rect["scale"][1].get<double>();
    for (auto& c : obj.value("components", json::array())) {
        if (c.value("type", "") != "Image") continue;
        const std::string sprite = c.value("sprite", "");
        if (sprite.empty()) continue;
        const bool sliced = c.contains("slice") && c["slice"] != json(0) && c["slice"] != json::array({0, 0, 0, 0});
        out.push_back({here, sprite, std::abs(w * sx), std::abs(h * sy), sliced, c.value("keepAspect", false)});
    }
    for (auto& k : obj.value("children", json::array())) Walk(k, here, w, h, sx, sy, out);
}

TEST(ArtProportion, NoPictureIsDrawnOutOfItsArtsProportion) {
    const std::string assets = game::DefaultAssetsDir();
    const auto catalogue = eng::SpriteCatalogue::Load(assets);
    const json build = ReadJson(assets + "/scenes/list.json");
    int checked = 0;
    for (auto& scene : build) {
        const std::string file = scene.get<std::string>();
        const json doc = ReadJson(assets + "/" + file);
        std::vector<Picture> pictures;
        for (auto& o : doc.value("objects", json::array())) Walk(o, "", 1080, 1920, 1, 1, pictures);
        // A template's root takes its size where it is cloned; its pictures have sizes of their own.
        const json templates = doc.value("templates", json::object());
        for (auto& [name, t] : templates.items()) Walk(t, "templates", 0, 0, 1, 1, pictures);
        for (const Picture& p : pictures) {
            if (p.sliced || p.keepAspect || p.w <= 0 || p.h <= 0) continue;
            ASSERT_TRUE(catalogue.Has(p.sprite)) << file << ": " << p.where << ": " << p.sprite;
            const auto art = eng::DeclaredSvgSizeOfFile(catalogue.entries.at(p.sprite).file);
            ASSERT_TRUE(art) << file << ": " << p.where << ": the picture of " << p.sprite << " declares no size";
            const double ratio = (p.w / p.h) / (art->w / art->h);
            ++checked;
            EXPECT_LE(std::abs(std::log(ratio)), std::log(1 + kTolerance))
                << file << ": " << p.where << " draws " << p.sprite << " at " << p.w << " x " << p.h << ", art "
                << art->w << " x " << art->h << ": x " << ratio << " out of proportion (slice it, keep its aspect or size it)";
        }
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
