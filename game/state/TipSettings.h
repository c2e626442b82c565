#pragma once
#include <string>

namespace eng {
class KeyValueStore;
}

namespace game {

// The first game's tips, kept in the player's settings (beside the sound
// switches, so no ending wipes them): the key "tips" holds the tips still
// to show, one bit each. Absent reads none, so headless runs, tests and
// scenarios play without them unless they ask (`setting tips 31`).
struct TipSettings {
    static constexpr const char* kKey = "tips";
    enum Tip : int {
        kFeed = 1,      // the hand: tap a food, then the tomato
        kJuicer = 2,    // the first combined request: its two foods, the juicer
        kBag = 4,       // the first bag: the scissors
        kDark = 8,      // the first dark table: the flashlight
        kGarbled = 16,  // the first garbled voice: the radio
        kAll = 31,
    };

    // A player's game (the window, the page) on settings that have never
    // held the key: every tip is still to show.
    static void WelcomeNewPlayer(eng::KeyValueStore& settings);
    // The start screen's 玩法: every tip shows again in the next game.
    static void ShowAgain(eng::KeyValueStore& settings);
    // Whether `tip` is still to show.
    static bool Due(const eng::KeyValueStore& settings, Tip tip);
    // Whether any tip is still to show.
    static bool AnyDue(const eng::KeyValueStore& settings);
    // `tip` has been shown: never again, until ShowAgain.
    static void Seen(eng::KeyValueStore& settings, Tip tip);
};

}  // namespace game
