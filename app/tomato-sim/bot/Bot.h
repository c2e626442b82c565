#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/host/Host.h"
#include "engine/platform/headless/Headless.h"

namespace bot {

// A broken invariant, a stuck game or a game that missed its goal.
class BotFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct BotOptions {
    std::string strategy = "perfect";
    int games = 1;
    uint64_t seed = 1;
    std::string storePath;       // empty: a memory store per game
    std::string assetsDir;
    long maxFrames = 0;          // per game; 0: the strategy's own cap
    long stallFrames = 90 * 60;  // frames without progress before a game counts as stuck
    bool quiet = false;          // no per-game lines
    // For the kill test: after this frame (counted over the whole game, 1 is
    // the first) the process reports the frame and the phase of the game on
    // standard output and kills itself with SIGKILL. 0: never.
    long dieAtFrame = 0;
    // For the kill test, inside a frame: in the K-th store write of the game
    // (SetInt or DeleteAll, counted over its app runs; with dieOnWrite only the
    // writes it matches), once the write has reached the store and before the
    // frame's flush, the process reports the write, the phase and what the
    // last flush made lasting, and kills itself with SIGKILL. 0: never.
    long dieAtSave = 0;
    // The writes dieAtSave counts: "KEY", "KEY=VALUE", "PREFIX*" (any key so
    // begun, "*" any write) or "wipe" (DeleteAll). Empty: every write.
    std::string dieOnWrite;
    // When set, dieAtFrame and dieAtSave count only the frames or writes of
    // this phase (see Phase).
    std::string diePhase;
    bool printPhases = false;    // a line whenever the game enters another phase
    bool printSaves = false;     // a line for every store write
    // The tomato's text speed in the player's settings ("normal", "fast",
    // "instant"); empty: none set, today's pace.
    std::string textSpeed;
};

// The phases of a game, as Phase names them.
inline const char* const kPhases[] = {"start", "play", "anger-max", "boss", "ending"};

struct GameResult {
    std::string strategy;
    uint64_t seed = 0;
    int ending = 0;          // 0: none reached
    int levelsPassed = 0;
    int fromLevel = -1;      // the level of the game's first visit to the table; -1: none
    double gameSeconds = 0;
    long frames = 0;
    int launches = 0;        // app runs the game took (a quit relaunches on the same store)
    std::string failure;     // empty when the game passed
};

// The player's device towards the host: keeps every request and, like a
// player who watches the rewarded ad to its end, answers "ShowPropAD".
class BotHost : public eng::RecordingHost {
public:
    void Call(const std::string& method) override;
    using eng::RecordingHost::Call;
};

// True when a store write (`key`=`value`, or the wipe when `key` is empty)
// is one that `pattern` names (see BotOptions::dieOnWrite).
bool WriteMatches(const std::string& pattern, const std::string& key, int32_t value);

// The ending whose ad request `method` is (1 to 6), else 0.
int EndingOfRequest(const std::string& method);

// The last level; a game that reaches the table at level L has 6 - L level
// panels ahead of it before its ending.
constexpr int kLastLevel = 6;

class Player;

// Where the game stands: "start" (the start screen and its shop), "play" (the
// table, the level panels included), "anger-max", "boss" (the fight to the
// ending's request), "ending" (from its request: speech, ad, pictures and end
// screen, or the restart screen that finishes an interrupted one).
const char* Phase(const Player& p);

// How a bot decides. Act looks at the screen and plays a few input frames
// (or none: the driver then steps one frame itself).
class Strategy {
public:
    virtual ~Strategy() = default;
    virtual void Act(Player& p) = 0;
    // A failure message when the finished game missed this strategy's goal.
    virtual std::string Judge(const GameResult& r) const = 0;
    // Frames a game may take before it counts as stuck.
    virtual long FrameCap() const { return 400000; }
    // Random players may stand still on a screen; nobody else may.
    virtual bool MayStall() const { return false; }
};

// "perfect", "monkey", "ending=K"; nullptr for an unknown name.
std::unique_ptr<Strategy> MakeStrategy(const std::string& name);

// One game: app runs on one store from the first start screen until an
// ending's end screen has been left (or the frame cap, for random players).
GameResult PlayGame(const BotOptions& options, uint64_t seed);

// What a strategy sees and does: input on what is on screen, state read to decide.
class Player {
public:
    Player(eng::App& app, eng::Headless& head, BotHost& host, uint64_t seed)
        : app(app), head(head), host(host), rng(seed) {}

    int Scene() const;
    bool Shown(const std::string& path) const;
    void Tap(const std::string& path) { head.Tap(path); }
    void Wait(float seconds) { head.WaitSeconds(seconds); }

    // Play scene.
    bool InPlay() const;
    bool BossPhase() const;
    bool AngerMax() const;
    int Level() const;
    int Anger() const;               // the level's anger counter
    bool DishFood(int i) const;      // dish i shows its food (not held, not in the juicer)
    std::string FoodOn(int i) const;
    bool Ready() const;              // the tomato waits for a food and none is held
    bool Holding() const;
    bool TomatoBusy() const;
    void TapFood(int i);
    void Feed();
    void PutIntoJuicer();
    void Combine();
    int JuicerCount() const;
    int PropCount(int prop) const;
    // Select prop `prop` on the bar and tap the prop button.
    void UseProp(int prop);
    bool Bagged(int i) const;
    bool Dark() const;
    bool Fuzzy() const;

    // Start screen.
    void BuyWithPoints(int slot);
    void BuyWithAd(int slot);

    eng::App& app;
    eng::Headless& head;
    BotHost& host;
    std::mt19937_64 rng;
    int levelsPassed = 0;
    int ending = 0;
    // Start-screen visits in this game (strategies shop on some of them).
    int startVisits = 0;
    bool shoppedThisVisit = false;

private:
    mutable std::map<std::string, eng::Ref<eng::Object>> found_;
    mutable int foundScene_ = -1;
};

// tomato-sim bot --strategy NAME --games N --seed S [--store FILE] ...
int RunBotCommand(const std::vector<std::string>& args);

}  // namespace bot
