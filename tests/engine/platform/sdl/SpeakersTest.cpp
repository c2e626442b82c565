// The window's speakers decode a sound when it is first played, not at
// start; one the mixer cannot decode is named once in the log and stays
// silent while the rest play.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/sdl/SdlSpeakers.h"

namespace {

TEST(Speakers, DecodeEachSoundAtItsFirstPlayAndNameOneThatCannotBe) {
    // No sound card needed: SDL's dummy driver takes the mix.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string assets = std::string(TT_TEST_DIR) + "/../assets/sounds/";
    const std::string broken = "/tmp/tt-speakers-" + std::to_string(::getpid()) + ".ogg";
    std::ofstream(broken) << "OggS but nothing after it";
    eng::SoundCatalogue cat;
    cat.files = {{"button", assets + "button.ogg"},
                 {"pickup", assets + "pickup.ogg"},
                 {"music_light", assets + "music_light.ogg"},
                 {"broken", broken}};
    eng::Log::Clear();
    {
        eng::SdlSpeakers speakers(cat, false);
        ASSERT_TRUE(speakers.Open()) << "the dummy audio driver should open";
        EXPECT_EQ(speakers.Decoded(), 0u) << "nothing is decoded before it is played";
        speakers.Play("button");
        EXPECT_EQ(speakers.Decoded(), 1u);
        speakers.Play("button");
        speakers.PlayMusic("music_light");
        EXPECT_EQ(speakers.Decoded(), 2u) << "a sound played again is not decoded again";
        speakers.Play("broken");
        speakers.Play("broken");
        speakers.Play("not in the catalogue");
        speakers.Play("pickup");
        EXPECT_EQ(speakers.Decoded(), 4u) << "a sound after a broken one still plays";
    }
    ASSERT_EQ(eng::Log::Lines().size(), 1u) << "the broken file is named once";
    EXPECT_NE(eng::Log::Lines()[0].find(broken), std::string::npos) << eng::Log::Lines()[0];
    EXPECT_NE(eng::Log::Lines()[0].find("\"broken\""), std::string::npos) << eng::Log::Lines()[0];
    std::remove(broken.c_str());
}

}  // namespace
