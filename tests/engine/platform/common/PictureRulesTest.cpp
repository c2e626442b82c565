/*
 * Checks the rules for pictures that hold before anything is drawn: how big the art is, where an
 * image lands in the window, whether it is cut into slices, and which sprites are refused. The
 * fixture writes small files to a temporary folder and lists them in a catalogue, and each test
 * makes its own PictureRules over it. Answers and reports are remembered per sprite inside that
 * object, so several tests ask the same one repeatedly. The log is shared, so it is cleared before
 * lines are compared.
 */
#include "engine/platform/common/PictureRules.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/base/Log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// A catalogue over SVG heads written for the test, and one bitmap whose size
// only the front end's decoder knows.
class PictureRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder,
        // which TearDown deletes whole.
        dir_ = fs::temp_directory_path() / ("picture_rules_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        Add("wide", "wide.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100"/>)");
        Add("tall", "tall.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 50 100"/>)");
        Add("plain", "plain.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"/>)");
        Add("huge", "huge.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="9000" height="10"/>)");
        Add("bitmap", "bitmap.png", "not an svg");
        // Listed in the catalogue but never written to disk, unlike "ghost" in the tests below,
        // which has no entry at all.
        sprites_.entries["gone"] = {(dir_ / "gone.svg").string()};
        Log::Clear();
    }
    void TearDown() override { fs::remove_all(dir_); }

    void Add(const std::string& sprite, const std::string& file, const std::string& text) {
        // The stream is a temporary, so the file is written and closed by the end of this line,
        // before any rule can read it.
        std::ofstream(dir_ / file) << text;
        sprites_.entries[sprite] = {(dir_ / file).string()};
    }
    // The decoder notes each file it is asked for and always answers 30 x 60. It holds a pointer
    // to the fixture, so the rules must not outlive the test.
    PictureRules Rules() {
        return PictureRules(sprites_, [this](const std::string& file) {
            bitmapsAsked_.push_back(file);
            return Vec2{30, 60};
        });
    }

    fs::path dir_;
    SpriteCatalogue sprites_;
    std::vector<std::string> bitmapsAsked_;
};

TEST_F(PictureRulesTest, ArtSizesComeFromTheSvgHeadOrTheFrontEndsDecoder) {
    struct Case {
        const char* sprite;
        Vec2 art;
        // Width over height: 200 / 100 is 2. With no size known it is 1, which also avoids
        // dividing by zero.
        float aspect;
    } cases[] = {
        {"wide", {200, 100}, 2},
        {"tall", {50, 100}, 0.5f},  // the viewBox, without width and height
        {"plain", {0, 0}, 1},       // declares nothing: no proportion to keep
        {"bitmap", {30, 60}, 0.5f}, // the decoder's answer
        {"gone", {0, 0}, 1},        // a file that is not there
        {"ghost", {0, 0}, 1},       // no such sprite
    };
    PictureRules rules = Rules();
    for (const Case& c : cases) {
        // ArtSize and Aspect both need the size, yet the bitmap's file must show up only once in
        // the decoder's list, so the first answer has to be kept.
        EXPECT_EQ(rules.ArtSize(c.sprite), c.art) << c.sprite;
        EXPECT_FLOAT_EQ(rules.Aspect(c.sprite), c.aspect) << c.sprite;
    }
    // Read once a sprite; an SVG never goes to the decoder.
    EXPECT_EQ(bitmapsAsked_, std::vector<std::string>{sprites_.entries["bitmap"].file});
    // Without a decoder a bitmap has no size.
    EXPECT_EQ(PictureRules(sprites_).ArtSize("bitmap"), (Vec2{0, 0}));
}

TEST_F(PictureRulesTest, PlacesAnImageDrawnWhole) {
    // The default window: canvas 1080 x 1920 in 1000 x 960, bars left and right.
    const Letterbox box = Letterbox::Fit({1080, 1920}, 1000, 960);
    struct Case {
        const char* what;
        std::string sprite;
        Vec2 size;
        bool keepAspect;
        float fill;
        // Centre, size and fill in window pixels; no value means nothing is drawn. The limit
        // applies after scaling and fitting: 0.9 canvas pixels are 0.45 in the window, and "tall"
        // in 100 x 1.5 fits to 0.375 x 0.75.
        std::optional<ImagePlace> place;
    } cases[] = {
        {"a plain rect, scaled and moved by the letterbox", "", {100, 60}, false, 1, ImagePlace{{500, 480}, {50, 30}, 1}},
        {"a picture out of its proportion stays so", "wide", {100, 100}, false, 1, ImagePlace{{500, 480}, {50, 50}, 1}},
        {"keepAspect: a wide picture in a square", "wide", {100, 100}, true, 1, ImagePlace{{500, 480}, {50, 25}, 1}},
        {"keepAspect: a tall one in a wide rect", "tall", {100, 60}, true, 1, ImagePlace{{500, 480}, {15, 30}, 1}},
        {"keepAspect with no size declared: square", "plain", {100, 60}, true, 1, ImagePlace{{500, 480}, {30, 30}, 1}},
        {"keepAspect on a plain rect: nothing to keep", "", {100, 60}, true, 1, ImagePlace{{500, 480}, {50, 30}, 1}},
        {"a fill past the end draws the whole", "", {100, 60}, false, 1.5f, ImagePlace{{500, 480}, {50, 30}, 1}},
        {"a fill cuts its share", "", {100, 60}, false, 0.25f, ImagePlace{{500, 480}, {50, 30}, 0.25f}},
        {"nothing filled", "", {100, 60}, false, 0, std::nullopt},
        {"under half a window pixel wide", "", {0.9f, 60}, false, 1, std::nullopt},
        {"fitted to under half a pixel", "tall", {100, 1.5f}, true, 1, std::nullopt},
    };
    PictureRules rules = Rules();
    for (const Case& c : cases) {
        DrawItem d;
        d.sprite = c.sprite;
        d.center = {540, 960};
        d.size = c.size;
        d.keepAspect = c.keepAspect;
        d.fill = c.fill;
        EXPECT_EQ(rules.Place(d, box), c.place) << c.what;
    }
}

TEST_F(PictureRulesTest, CutsASlicedImageOrLeavesItWhole) {
    const Letterbox box = Letterbox::Fit({1080, 1920}, 540, 960);  // half scale
    struct Case {
        const char* what;
        std::string sprite;
        Edges slice;
        Vec2 size, sliceScale;
        float fill;
        // Here no value means draw the picture whole, while a place whose last field is false
        // means draw nothing. The first pair is the art size, the second the raster size: 200 x
        // 100 art at half scale with a slice scale of 3, 2 gives 300 x 100.
        std::optional<SlicedPlace> cut;
    } cases[] = {
        {"rasterised at the scale its corners are drawn at", "wide", {20, 10, 20, 10}, {400, 300}, {1, 1}, 1,
         SlicedPlace{{200, 100}, {100, 50}, true}},
        {"a rect scaled up draws its corners bigger", "wide", {20, 10, 20, 10}, {400, 300}, {3, 2}, 1,
         SlicedPlace{{200, 100}, {300, 100}, true}},
        {"not sliced: whole", "wide", {}, {400, 300}, {1, 1}, 1, std::nullopt},
        {"no art size to count the borders in: whole", "plain", {20, 10, 20, 10}, {400, 300}, {1, 1}, 1, std::nullopt},
        {"no such sprite: whole (and reported there)", "ghost", {20, 10, 20, 10}, {400, 300}, {1, 1}, 1, std::nullopt},
        {"a plain rect has no pieces", "", {20, 10, 20, 10}, {400, 300}, {1, 1}, 1, std::nullopt},
        {"nothing filled: nothing shows", "wide", {20, 10, 20, 10}, {400, 300}, {1, 1}, 0,
         SlicedPlace{{200, 100}, {0, 0}, false}},
        {"under half a window pixel: nothing shows", "wide", {20, 10, 20, 10}, {400, 0.5f}, {1, 1}, 1,
         SlicedPlace{{200, 100}, {0, 0}, false}},
    };
    PictureRules rules = Rules();
    for (const Case& c : cases) {
        DrawItem d;
        d.sprite = c.sprite;
        d.slice = c.slice;
        d.center = {540, 960};
        d.size = c.size;
        d.sliceScale = c.sliceScale;
        d.fill = c.fill;
        EXPECT_EQ(rules.PlaceSliced(d, box), c.cut) << c.what;
    }
}

TEST_F(PictureRulesTest, RefusesWhatMustNotBeRasterisedAndSaysSoOnce) {
    struct Case {
        const char* sprite;
        bool usable;
        std::string line;  // what the log gets, the first time only
    } cases[] = {
        {"wide", true, ""},
        {"bitmap", true, ""},
        {"gone", true, ""},  // not read here: the raster names a missing file
        {"ghost", false, "sprite ghost: no picture in sprites.json"},
        {"huge", false, "sprite huge: " + sprites_.entries["huge"].file +
                            " declares 9000 x 10 px, more than 8192 on a side; drawn as a plain rect"},
    };
    PictureRules rules = Rules();
    for (const Case& c : cases) {
        // Clearing for each case leaves only this sprite's line to compare, while the rules
        // object, and what it has reported, carries on.
        Log::Clear();
        // Asking three times shows that a refused sprite stays refused but is logged once.
        for (int ask = 0; ask < 3; ++ask) {
            const std::string* file = rules.Usable(c.sprite);
            EXPECT_EQ(file != nullptr, c.usable) << c.sprite;
            // A refused sprite gives null, so the path may only be read behind this check.
            if (file) {
                EXPECT_EQ(*file, sprites_.entries[c.sprite].file);
            }
        }
        EXPECT_EQ(Log::Lines(), c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line}) << c.sprite;
        // Refusing inside Usable counts as a report, so the sprite is marked without a call to
        // Report.
        EXPECT_EQ(rules.Reported(c.sprite), !c.usable) << c.sprite;
    }
}

TEST_F(PictureRulesTest, AReportedPictureIsNoLongerUsableAndIsReportedOnce) {
    PictureRules rules = Rules();
    // Shows the sprite was usable to begin with, so the null further down comes from the report.
    ASSERT_NE(rules.Usable("wide"), nullptr);
    rules.Report("wide", "cannot be drawn");
    rules.Report("wide", "cannot be drawn again");
    // Report and ReportLine share one mark per sprite, and whichever comes first wins: "wide"
    // keeps its Report line, "tall" its ReportLine. Report puts "sprite" and the name in front,
    // ReportLine logs its text as given.
    rules.ReportLine("wide", "a line of its own");
    EXPECT_EQ(rules.Usable("wide"), nullptr);
    rules.ReportLine("tall", "picture tall.svg cannot be read");
    rules.Report("tall", "cannot be drawn");
    EXPECT_EQ(Log::Lines(), (std::vector<std::string>{"sprite wide: cannot be drawn", "picture tall.svg cannot be read"}));
    EXPECT_TRUE(rules.Reported("tall"));
    EXPECT_FALSE(rules.Reported("plain"));
}

}  // namespace
}  // namespace eng
