#include "engine/platform/common/RendererSettings.h"

#include <gtest/gtest.h>

#include "engine/store/MemoryStore.h"

namespace eng {
namespace {

using RS = RendererSettings;

// Starts one after another on one machine: what each start tried, what it
// found, and what the next start then tries.
TEST(RendererSettings, AFallBackIsRememberedUntilTheAcceleratedRendererServesAgain) {
    MemoryStore settings;
    struct Start {
        const char* what;
        bool tries;     // the accelerated renderer is opened
        bool fellBack;  // and turned out GL on the CPU (only when tried)
    };
    const Start starts[] = {
        {"a first start tries it and falls back", true, true},
        {"the next goes to the software renderer directly", false, false},
        {"and the one after", false, false},
    };
    for (const Start& s : starts) {
        SCOPED_TRACE(s.what);
        ASSERT_EQ(RS::TryAccelerated(&settings), s.tries);
        if (s.tries) RS::KeepTried(&settings, s.fellBack);
    }
    // Once the settings forget it (say, the player took the line out), it is
    // tried again; an accelerated renderer that serves leaves nothing behind.
    settings.SetText(RS::kKey, "");
    EXPECT_TRUE(RS::TryAccelerated(&settings));
    RS::KeepTried(&settings, false);
    EXPECT_TRUE(RS::TryAccelerated(&settings));
    EXPECT_EQ(settings.GetText(RS::kKey), "");
    MemoryStore fresh;
    RS::KeepTried(&fresh, false);
    EXPECT_FALSE(fresh.HasKey(RS::kKey));
    // Without settings every start tries, and nothing breaks.
    EXPECT_TRUE(RS::TryAccelerated(nullptr));
    RS::KeepTried(nullptr, true);
}

}  // namespace
}  // namespace eng
