// Whether a run needs a display is read from gtest's filter as gtest reads
// it: a window test wrongly left out would skip, a test wrongly taken in
// would start an Xvfb for nothing.
#include "tests/engine/platform/sdl/WindowFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowFilter, SelectsAsGtestsFilterDoes) {
    const struct {
        const char* filter;
        const char* name;
        bool selected;
    } cases[] = {
        {"*", "Window.DrawsTheScene", true},
        {"", "Window.DrawsTheScene", true},
        {"Window.*", "Window.DrawsTheScene", true},
        {"Window.*", "WindowFilter.SelectsAsGtestsFilterDoes", false},
        {"Window.*", "SdlKeys.Translate", false},
        {"SdlKeys.Translate", "SdlKeys.Translate", true},
        {"SdlKeys.Translate", "SdlKeys.TranslateMore", false},
        {"Win?ow.Host*", "Window.HostPromptIsDrawnOverTheCanvas", true},
        {"Win?ow.Host*", "Windw.HostPrompt", false},
        {"SdlKeys.*:Window.Pause*", "Window.PausePanelsBackEndsTheRun", true},
        {"-Window.*", "Window.DrawsTheScene", false},
        {"-Window.*", "Speakers.Play", true},
        {"-Window.*:Speakers.*", "Speakers.Play", false},
        {"*-Window.Missing*", "Window.MissingFontIsOneClearError", false},
        {"*-Window.Missing*", "Window.DrawsTheScene", true},
        {"Window.*-", "Window.DrawsTheScene", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(windowtest::FilterSelects(c.filter, c.name), c.selected) << '"' << c.filter << "\" on " << c.name;
}

}  // namespace
