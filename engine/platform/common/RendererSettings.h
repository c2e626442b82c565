#pragma once

namespace eng {

class KeyValueStore;

// When the player names no renderer, the window opens the accelerated one
// to see whether it is GL drawn on the CPU, and if so closes it for SDL's
// software renderer; but the GL driver it loaded stays in the process (Mesa
// and LLVM, tens of MiB). That answer is remembered in the player's settings
// store (settings.txt beside the game's store), so later starts on the
// machine open the software renderer without loading GL at all.
struct RendererSettings {
    static constexpr const char* kKey = "renderer";

    // Whether a start with no renderer named should try the accelerated one:
    // yes unless `settings` remembers it was GL drawn on the CPU (or would
    // not open). `settings` may be null (scripted runs remember nothing).
    static bool TryAccelerated(const KeyValueStore* settings);
    // What trying it showed: `fellBack` when it was GL drawn on the CPU or
    // would not open, and the software renderer was taken.
    static void KeepTried(KeyValueStore* settings, bool fellBack);
};

}  // namespace eng
