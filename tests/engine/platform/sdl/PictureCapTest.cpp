// A picture that declares a giant size is refused by name before anything
// rasterises it; a sane one is drawn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/sdl/SdlFontLookup.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/render/DrawList.h"
#include "tests/engine/platform/sdl/SoftwareTarget.h"

namespace {

// The stream is a temporary, so the file is flushed and closed before the path is returned. The
// process id in the name keeps test programs running side by side off each other's files; the
// caller removes the file.
std::string WriteSvg(const std::string& name, int w, int h) {
    const std::string path = "/tmp/tt-cap-" + std::to_string(::getpid()) + "-" + name + ".svg";
    std::ofstream(path) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
                        << "\"><rect width=\"" << w << "\" height=\"" << h << "\" fill=\"#c00\"/></svg>";
    return path;
}

TEST(PictureCap, AGiantDeclaredSizeIsRefusedByNameAndASaneOneDrawn) {
    sdltest::SoftwareTarget target;
    ASSERT_NE(target.renderer, nullptr);
    // The huge file is a few bytes of text, but at four bytes a pixel its picture would take 3.6
    // GB.
    const std::string huge = WriteSvg("huge", 30000, 30000), small = WriteSvg("small", 90, 50);
    eng::SpriteCatalogue cat;
    cat.entries["huge"] = {huge};
    cat.entries["small"] = {small};
    // The count of log lines below must start from none.
    eng::Log::Clear();
    {
        eng::SdlRenderer r(target.renderer, cat, eng::FindFont(""));
        eng::DrawList list;
        // Each sprite goes in both fitted and stretched, so either way of sizing it meets the
        // refusal.
        for (const char* sprite : {"huge", "small"})
            for (bool keep : {true, false}) {
                eng::DrawItem d;
                d.sprite = sprite;
                d.center = {540, 960};
                d.size = {400, 400};
                d.keepAspect = keep;
                list.items.push_back(d);
            }
        r.Draw(list, {});
        r.Draw(list, {});
        EXPECT_GE(r.CachedPictures(), 1u);  // the small one, and nothing of the huge one
    }
    // Two huge items over two draws are four tries but one line; the assert also guards the index
    // below.
    ASSERT_EQ(eng::Log::Lines().size(), 1u);
    const std::string& line = eng::Log::Lines()[0];
    EXPECT_NE(line.find(huge), std::string::npos) << line;
    EXPECT_NE(line.find("30000 x 30000"), std::string::npos) << line;
    std::remove(huge.c_str());
    std::remove(small.c_str());
}

}  // namespace
