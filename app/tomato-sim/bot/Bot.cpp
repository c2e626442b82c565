// The bot driver: app runs of one game, the checks after every frame, and
// the input helpers the strategies play with.
#include "app/tomato-sim/bot/Bot.h"

#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/core/Object.h"
#include "engine/base/Clock.h"
#include "engine/platform/posix/FileStore.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Widgets.h"
#include "game/Game.h"
#include "game/anger/BossManager.h"
#include "game/dialogue/DialogManager.h"
#include "game/dialogue/TomatoAnim.h"
#include "game/props/Props.h"
#include "game/state/Global.h"
#include "game/table/DishJuicer.h"
#include "game/table/FoodManager.h"
#include "game/table/GM.h"

namespace bot {

using game::GM;

namespace {
// Two things hang on this path: Phase reports "ending" while it is shown, and PlayGame taps its
// Back button to leave a finished game.
const char* kEndScreen = "Canvas/Panel_End/Image_End2";
// Passed levels are counted by this panel coming up, not by a level number.
const char* kLevelPassed = "Canvas/Panel_End/Image_End";
}  // namespace

// The request is recorded before it is answered, so it is already in `requests` when the callback
// message is handled. Other methods are only recorded.
void BotHost::Call(const std::string& method) {
    RecordingHost::Call(method);
    if (method == "ShowPropAD") eng::HostMessages::Send("ADSS", "AddProp_CallBack");
}

// The order of the tests decides. An ending can be requested while the table scene is still up, so
// it is tested before the boss and anger-max flags, and the boss fight wins over anger-max. The
// names are plain C strings: callers compare them through std::string, not by pointer.
const char* Phase(const Player& p) {
    if (p.ending || p.Scene() == 2 || p.Shown(kEndScreen)) return "ending";
    if (p.Scene() == 0) return "start";
    if (p.BossPhase()) return "boss";
    if (p.AngerMax()) return "anger-max";
    return "play";
}

// An empty key stands for the wipe, which only an empty pattern, "*" or "wipe" matches. The
// trailing star is tested before the equals sign, so a pattern with both is a key prefix. For
// example "ab*" compares two characters and takes "abc" but not "a"; "ab=3" takes only key "ab"
// written with 3; "ab" takes that key with any value.
bool WriteMatches(const std::string& pattern, const std::string& key, int32_t value) {
    if (pattern.empty() || pattern == "*") return true;
    if (key.empty()) return pattern == "wipe";
    if (pattern.back() == '*') return key.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    if (pattern.find('=') != std::string::npos) return pattern == key + "=" + std::to_string(value);
    return pattern == key;
}

int EndingOfRequest(const std::string& method) {
    // Built once, on the first call. A method that is not in the table gives 0, which the frame
    // check in PlayGame reads as no ending.
    static const std::map<std::string, int> endings = {
        {"ShowAngerEndAD", 1},  {"ShowKnifeEndAD", 2},     {"ShowBossWinEndAD", 3},
        {"ShowBossDieEndAD", 4}, {"ShowZeroAngerEndAD", 5}, {"ShowNoFoodEatEndAD", 6},
    };
    auto it = endings.find(method);
    return it == endings.end() ? 0 : it->second;
}

namespace {

// Ends up in failure messages, which can be raised in any scene, so each manager is tested before
// it is read, and `nums` only when it has its three entries.
std::string Where() {
    std::ostringstream s;
    s << "scene " << eng::Scenes::SceneNumber();
    if (auto lvl = game::BattleLevel::LoadedLevel()) s << ", level " << *lvl;
    if (GM* gm = GM::Instance) {
        if (gm->dialogManager && gm->dialogManager->nums.size() == 3) {
            auto& n = gm->dialogManager->nums;
            s << ", points " << n[0] << ", wanted " << n[1] << ", anger " << n[2];
            if (gm->dialogManager->isEnterAngerMax) s << ", anger max";
        }
        if (gm->bossManager && gm->bossManager->isEnterBoss)
            s << ", boss blood " << gm->bossManager->boss_BloodValue << " anger " << gm->bossManager->anger;
        s << ", isCanDrag " << gm->isCanDrag << ", wants " << gm->eatFoodName;
    }
    return s.str();
}

// Everything that moves when the game goes on; a game whose signature stays
// the same for too long is stuck.
struct ProgressSignature {
    // The defaults stand for "not there": Of leaves them in place when the table or one of its
    // managers is missing, so entering or leaving the table can itself show as a change.
    int scene = -1;
    size_t requests = 0;
    int levelsPassed = 0;
    std::vector<int> nums;
    int nofoodCount = 0;
    size_t typed = 0;
    float blood = 0;
    int bossAnger = 0;
    int juicerEntries = 0;
    std::string wanted;
    // Compares every field, so a new field takes part by itself, but Of must also fill it or it
    // never changes.
    bool operator==(const ProgressSignature&) const = default;

    static ProgressSignature Of(const Player& p) {
        ProgressSignature s;
        s.scene = eng::Scenes::SceneNumber();
        s.requests = p.host.requests.size();
        s.levelsPassed = p.levelsPassed;
        if (GM* gm = GM::Instance) {
            if (auto& dm = gm->dialogManager) {
                s.nums = dm->nums;
                s.nofoodCount = dm->nofoodCount;
                // The length of the typed text is enough to see the typewriter move, and cheaper
                // than a copy of the text.
                s.typed = dm->dialog_Text ? dm->dialog_Text->text.size() : 0;
            }
            if (auto& bm = gm->bossManager) {
                s.blood = bm->boss_BloodValue;
                s.bossAnger = bm->anger;
            }
            if (gm->dj) s.juicerEntries = gm->dj->enterCount;
            s.wanted = gm->eatFoodName;
        }
        return s;
    }
};

// The kill test's moment: the line goes out before the process dies, so the
// test learns where the kill landed; the store is left as the frame left it.
[[noreturn]] void DieNow(long frame, const char* phase) {
    // std::endl matters here: SIGKILL runs no exit handlers, so a line still in the stream's
    // buffer would be lost.
    std::cout << "died at frame " << frame << " in phase " << phase << std::endl;
    ::kill(::getpid(), SIGKILL);
    ::_exit(137);  // not reached: SIGKILL cannot be caught
}

// The game's store as the kill test sees it: every call goes on to the real
// store, each write is reported to `onWrite` once it has reached the store,
// and what each flush made lasting is kept, so a kill inside a write can say
// what the file must still hold.
class WatchedStore : public eng::KeyValueStore {
public:
    using OnWrite = std::function<void(const std::string& key, int32_t value)>;  // key "": the wipe

    // What the store already holds counts as flushed, so a kill before the first flush still has
    // contents to report. The copy is read through `inner_`, because the parameter has been moved
    // from by then; this relies on `inner_` being declared before `flushed_`.
    explicit WatchedStore(std::shared_ptr<eng::KeyValueStore> inner) : inner_(std::move(inner)), flushed_(inner_->All()) {}

    // Holds a single callback; a second call replaces the first.
    void Watch(OnWrite onWrite) { onWrite_ = std::move(onWrite); }
    const std::map<std::string, int32_t>& Flushed() const { return flushed_; }

    int32_t GetInt(const std::string& key, int32_t fallback) const override { return inner_->GetInt(key, fallback); }
    bool HasKey(const std::string& key) const override { return inner_->HasKey(key); }
    // The game keeps no texts; they pass through unwatched.
    std::string GetText(const std::string& key, const std::string& fallback) const override {
        return inner_->GetText(key, fallback);
    }
    void SetText(const std::string& key, const std::string& value) override {
        inner_->SetText(key, value);
        written_ = true;
    }
    std::map<std::string, int32_t> All() const override { return inner_->All(); }
    // The callback comes last because it may not return: DieInWrite kills the process from inside
    // it, and by then the write must have reached the inner store.
    void SetInt(const std::string& key, int32_t value) override {
        inner_->SetInt(key, value);
        written_ = true;
        if (onWrite_) onWrite_(key, value);
    }
    // Reported with an empty key, which WriteMatches and WriteName both read as the wipe.
    void DeleteAll() override {
        inner_->DeleteAll();
        written_ = true;
        if (onWrite_) onWrite_("", 0);
    }
    void Flush() override {
        inner_->Flush();
        // Every frame flushes; the copy is made anew only after a write.
        if (!written_) return;
        // Copied after the inner flush, so `flushed_` never runs ahead of what was handed on to be
        // made lasting.
        written_ = false;
        flushed_ = inner_->All();
    }

private:
    std::shared_ptr<eng::KeyValueStore> inner_;
    std::map<std::string, int32_t> flushed_;
    // Starts false because the constructor has already taken a copy.
    bool written_ = false;  // since the last flush
    OnWrite onWrite_;
};

// Gives the same form that WriteMatches compares with, so a name printed by printSaves can be
// passed back as dieOnWrite.
std::string WriteName(const std::string& key, int32_t value) {
    return key.empty() ? "wipe" : key + "=" + std::to_string(value);
}

// The kill test's moment inside a frame: the write that was made, where the
// game stood, and the store's contents as the last flush left them (sorted
// "key=value" words), which is what the file must hold after the kill.
[[noreturn]] void DieInWrite(long save, const std::string& write, const char* phase, long frame,
                             const std::map<std::string, int32_t>& flushed) {
    // The write and the flushed contents differ on purpose. If the last flush left k=1 and the
    // game then writes k=2, this prints "(k=2)" and, after "flushed:", k=1.
    std::cout << "died at save " << save << " (" << write << ") in phase " << phase << " after frame " << frame
              << "\nflushed:";
    for (const auto& [k, v] : flushed) std::cout << ' ' << k << '=' << v;
    std::cout << std::endl;
    ::kill(::getpid(), SIGKILL);
    ::_exit(137);  // not reached: SIGKILL cannot be caught
}

// The checks after every frame of a bot run.
class Invariants {
public:
    // An empty path means the game runs on a memory store, and the store file check is left out.
    explicit Invariants(std::string storePath) : storePath_(std::move(storePath)) {}

    // Meant to run once after each step, with rising frame numbers, as the typewriter check
    // remembers state between calls. The first broken rule throws, which ends the game.
    void Check(long frame) {
        for (size_t i = 0; i < game::Global::propsCount->size(); ++i)
            if ((*game::Global::propsCount)[i] < 0)
                Fail(frame, "prop count " + std::to_string(i) + " is " +
                                std::to_string((*game::Global::propsCount)[i]));
        // GM::Instance is only looked at in the table scene; elsewhere `gm` stays null and the
        // table checks are skipped.
        GM* gm = nullptr;
        if (eng::Scenes::SceneNumber() == 1) gm = GM::Instance;
        if (gm) {
            // Written as a negated range test so that a NaN, which fails both comparisons, is
            // reported too.
            if (auto& bm = gm->bossManager; bm && !(bm->boss_BloodValue >= 0 && bm->boss_BloodValue <= 1))
                Fail(frame, "boss blood " + std::to_string(bm->boss_BloodValue) + " outside 0..1");
            if (gm->top_Trans) {
                // A held food hangs under top_Trans. Hidden children do not count, and one shown
                // child is the normal case while dragging.
                int held = 0;
                for (int i = 0; i < gm->top_Trans->ChildCount(); ++i)
                    if (gm->top_Trans->GetChild(i)->IsShownItself()) ++held;
                if (held > 1) Fail(frame, std::to_string(held) + " foods held at once");
            }
            CheckTypewriter(frame, *gm);
        } else {
            // Forgets the text of the table that was left, so the first line of the next visit is
            // not compared with it.
            typed_.clear();
            canDragFrame_ = -1;
        }
        if (!storePath_.empty()) CheckStore(frame);
    }

private:
    // The frame is passed in because it may lie before the current one: the typewriter check names
    // the frame where dragging was first allowed.
    [[noreturn]] void Fail(long frame, const std::string& what) {
        throw BotFailure("frame " + std::to_string(frame) + ": " + what + " (" + Where() + ")");
    }

    // A typewriter appends one character at a time; every frame between two
    // appends it was running. Only the third anger-max line is typed without
    // taking the food away from the player.
    void CheckTypewriter(long frame, GM& gm) {
        auto& dm = gm.dialogManager;
        if (!dm || !dm->dialog_Text) return;
        const std::string& now = dm->dialog_Text->text;
        if (now != typed_) {
            // "ab" turning into "abc" is an append; "abc" turning into "x" is a new line of speech
            // and proves nothing about the frames before it. The comparison is by bytes, so a
            // character of several bytes still counts as one append.
            const bool appended = now.size() > typed_.size() && now.compare(0, typed_.size(), typed_) == 0;
            // Judged only once the next character arrives, since only that proves the line was
            // still being typed. With "ab" shown, dragging allowed at frame 12 and "abc" seen at
            // frame 15, the failure names frame 12.
            if (appended && canDragFrame_ >= 0 && !FreeLine(*dm, now))
                Fail(canDragFrame_, "isCanDrag is true while the tomato types \"" + now + "\"");
            typed_ = now;
            canDragFrame_ = -1;
        }
        // Comes after the reset above, so a frame that shows a line's last character may already
        // allow dragging: it fails only if another character follows.
        if (gm.isCanDrag && canDragFrame_ < 0) canDragFrame_ = frame;
    }

    // Accepts any beginning of the free line, as the text is seen while it grows. A text longer
    // than the line does not match. The size test guards the index 7.
    static bool FreeLine(const game::DialogManager& dm, const std::string& text) {
        if (dm.strs.size() <= 7) return false;
        const std::string line = dm.strs[7] + dm.strs[7] + dm.strs[7] + "。。。";
        return line.compare(0, text.size(), text) == 0;
    }

    // Loads the file a second time from disk and takes any new log line as a sign of a bad load,
    // so nothing else may log between the two counts.
    void CheckStore(long frame) {
        const size_t before = eng::Log::Lines().size();
        eng::FileStore fresh(storePath_);
        if (eng::Log::Lines().size() != before)
            Fail(frame, "the store file does not load cleanly: " + eng::Log::Lines().back());
    }

    std::string storePath_;
    std::string typed_;
    // The first frame since the text last changed in which isCanDrag was true; -1 when there was
    // none.
    long canDragFrame_ = -1;
};

}  // namespace

// Each pass of the outer loop is one app run on the same store; the inner loop lets the strategy
// act until the app quits or the game is done. Checks and counters live in the frame callback, so
// they also run for frames a strategy steps itself. Failures come back in result.failure.
GameResult PlayGame(const BotOptions& options, uint64_t seed) {
    GameResult result;
    result.strategy = options.strategy;
    result.seed = seed;
    std::unique_ptr<Strategy> strategy = MakeStrategy(options.strategy);
    // Thrown outside the try block, so a wrong name reaches the caller as an exception instead of
    // counting as a failed game.
    if (!strategy) throw std::invalid_argument("unknown strategy " + options.strategy);
    const long cap = options.maxFrames > 0 ? options.maxFrames : strategy->FrameCap();

    std::shared_ptr<eng::KeyValueStore> inner;
    if (options.storePath.empty())
        inner = std::make_shared<eng::MemoryStore>();
    else
        inner = std::make_shared<eng::FileStore>(options.storePath);
    // Held here and not by the app, so even a memory store keeps its contents when the game quits
    // and is launched again.
    auto store = std::make_shared<WatchedStore>(inner);

    // Each launch gets a new Player; these carry its counters from one run to the next.
    int levelsPassed = 0, ending = 0, visits = 0;
    std::string phase;      // the phase of the last frame
    long phaseFrames = 0;   // frames counted towards options.dieAtFrame
    long saves = 0;         // store writes of the game
    long countedSaves = 0;  // writes counted towards options.dieAtSave
    // Points at the current run's Player and is null between runs. The store watcher must test it;
    // the frame callback relies on it being set.
    Player* player = nullptr;
    if (options.dieAtSave || options.printSaves) {
        store->Watch([&](const std::string& key, int32_t value) {
            ++saves;
            // Before the first frame's player exists the start screen is loading.
            const char* now = player ? Phase(*player) : "start";
            if (options.printSaves)
                std::cout << "save " << saves << ' ' << WriteName(key, value) << " in phase " << now << std::endl;
            // The counter comes last in the condition, so only writes that match both the pattern
            // and the phase add to it. The frame count is raised after a step, so a write made
            // during frame 11 is reported as after frame 10.
            if (options.dieAtSave && WriteMatches(options.dieOnWrite, key, value) &&
                (options.diePhase.empty() || options.diePhase == now) && ++countedSaves == options.dieAtSave)
                DieInWrite(countedSaves, WriteName(key, value), now, result.frames, store->Flushed());
        });
    }
    bool done = false;
    try {
        while (!done) {
            auto host = std::make_shared<BotHost>();
            auto config = game::MakeConfig(options.assetsDir.empty() ? game::DefaultAssetsDir() : options.assetsDir);
            config.store = store;
            config.host = host;
            if (!options.textSpeed.empty()) {
                // A store of its own, so the text speed is neither counted as a save nor found in
                // the game's store.
                auto settings = std::make_shared<eng::MemoryStore>();
                settings->SetText("textspeed", options.textSpeed);
                config.settings = settings;
            }
            // Every launch gets its own repeatable seed: with seed 3 the first launch uses 23757
            // and the second 23758.
            config.seed = seed * 7919 + uint64_t(result.launches);
            // The bot looks at the draw list only now and then (the monkey's taps).
            config.drawListEveryStep = false;
            // Host messages are static and outlive an App, so they are reset before the next one
            // is built.
            eng::HostMessages::Reset();
            eng::App app(std::move(config));
            ++result.launches;
            app.Begin(0);

            Invariants invariants(options.storePath);
            ProgressSignature signature;
            // Starts at the current count, not 0, because result.frames goes on over all launches
            // and the stall limit would otherwise include earlier runs.
            long lastProgress = result.frames;
            size_t requestsSeen = 0;
            bool levelPanel = false;
            // The callback dereferences `player`, so no frame may be stepped through `head` before
            // `player` is set below.
            eng::Headless head(app, 1.0f / 60.0f, [&](eng::App& a, float dt, const eng::InputFrame& in) {
                a.Step(dt, in);
                ++result.frames;
                result.gameSeconds += eng::Clock::delta;
                invariants.Check(result.frames);
                // `requestsSeen` moves along the list so each request is looked at once. The first
                // ending request is kept; later ones do not replace it.
                for (; requestsSeen < host->requests.size(); ++requestsSeen)
                    if (int e = EndingOfRequest(host->requests[requestsSeen]); e && !player->ending) player->ending = e;
                // A level counts as passed when its panel comes up.
                const bool panel = player->Shown(kLevelPassed);
                // Counts the change from hidden to shown, so a panel that stays up for 90 frames
                // adds one level.
                if (panel && !levelPanel) ++player->levelsPassed;
                levelPanel = panel;
                if (result.fromLevel < 0 && player->InPlay()) result.fromLevel = player->Level();
                if (options.dieAtFrame || options.printPhases) {
                    const char* now = Phase(*player);
                    if (options.printPhases && phase != now)
                        std::cout << "phase " << now << " at frame " << result.frames << std::endl;
                    // Kept outside the launch loop, so a relaunch into the same phase prints no
                    // second line.
                    phase = now;
                    // Frames add up over separate stretches of the phase: with diePhase "boss" and
                    // dieAtFrame 5, the fifth boss frame kills the process, even if a relaunch
                    // lies between.
                    if (options.dieAtFrame && (options.diePhase.empty() || options.diePhase == now))
                        if (++phaseFrames == options.dieAtFrame) DieNow(result.frames, now);
                }
                if (ProgressSignature s = ProgressSignature::Of(*player); !(s == signature)) {
                    signature = std::move(s);
                    lastProgress = result.frames;
                }
                // With the default of 5400 frames, the 5401st frame without a change fails.
                // Strategies that may stall are exempt.
                if (!strategy->MayStall() && result.frames - lastProgress > options.stallFrames)
                    throw BotFailure("frame " + std::to_string(result.frames) + ": stuck, nothing moved for " +
                                     std::to_string(options.stallFrames) + " frames (" + Where() + ")");
                // For strategies that may not stall, the cap is a failure; for the others the loop
                // below ends the game normally.
                if (result.frames >= cap && !strategy->MayStall())
                    throw BotFailure("frame " + std::to_string(result.frames) + ": no ending within " +
                                     std::to_string(cap) + " frames (" + Where() + ")");
            });
            // `launches` has been raised by now, so the bot's random numbers start from 1 here:
            // seed 3 gives 314188 on the first launch.
            Player p(app, head, *host, seed * 104729 + uint64_t(result.launches));
            p.levelsPassed = levelsPassed;
            p.ending = ending;
            p.startVisits = visits;
            player = &p;

            int lastScene = -1;
            while (true) {
                if (app.QuitRequested()) break;
                // Looked at only between two calls of Act, so a game can run past the cap by the
                // frames of one Act.
                if (strategy->MayStall() && result.frames >= cap) {
                    done = true;
                    break;
                }
                const int scene = p.Scene();
                // `lastScene` starts at -1, so a launch that opens on the start screen counts as a
                // visit as well.
                if (scene == 0 && lastScene != 0) {
                    ++p.startVisits;
                    p.shoppedThisVisit = false;
                }
                lastScene = scene;
                // The game is over once its ending's end screen has been left.
                if (p.ending && scene == 0) {
                    done = true;
                    break;
                }
                if (p.ending && p.Shown(kEndScreen)) {
                    p.Wait(0.5f);
                    p.Tap(std::string(kEndScreen) + "/Back");
                    // Once the start screen is reached, the test above ends the game. If it is
                    // not, the next pass taps Back again.
                    head.RunUntil([&] { return p.Scene() == 0; }, 10);
                    continue;
                }
                const long before = result.frames;
                strategy->Act(p);
                // The caps and the stall check run only when a frame is stepped, so without this
                // an Act that does nothing would loop forever.
                if (result.frames == before) head.Frame();
            }
            levelsPassed = p.levelsPassed;
            ending = p.ending;
            visits = p.startVisits;
            // Cleared before the Player and the App go out of scope, so a store write during their
            // teardown does not read a dead Player.
            player = nullptr;
        }
        result.levelsPassed = levelsPassed;
        result.ending = ending;
        // Judge reads the result, so the level count and the ending are filled in first. An empty
        // answer means the game passed.
        result.failure = strategy->Judge(result);
    } catch (const BotFailure& f) {
        result.levelsPassed = levelsPassed;
        result.ending = ending;
        result.failure = f.what();
    } catch (const std::exception& e) {
        result.failure = std::string("frame ") + std::to_string(result.frames) + ": exception: " + e.what();
    }
    return result;
}

int Player::Scene() const { return app.SceneNumber(); }

// Only the lookup is cached; whether the object is shown is asked anew each time.
bool Player::Shown(const std::string& path) const {
    // The screens' panels stay where they are while a scene lasts: each path
    // is looked up once a scene (again if what it found has gone).
    if (foundScene_ != Scene()) {
        found_.clear();
        foundScene_ = Scene();
    }
    eng::Object* o = nullptr;
    if (auto it = found_.find(path); it != found_.end()) o = it->second.get();
    if (!o || o->DestroyPending()) {
        o = app.FindPath(path);
        // A path that was not found is not remembered, so a panel created later in the scene is
        // still picked up.
        if (o) found_[path] = o;
    }
    return o && o->IsShown();
}

// The guard for most helpers below: those that read GM::Instance directly may only be called while
// this is true.
bool Player::InPlay() const { return Scene() == 1 && GM::Instance && GM::Instance->dialogManager; }

bool Player::BossPhase() const {
    return InPlay() && GM::Instance->bossManager && GM::Instance->bossManager->isEnterBoss;
}

bool Player::AngerMax() const { return InPlay() && GM::Instance->dialogManager->isEnterAngerMax; }

int Player::Level() const { return game::BattleLevel::currentLevel(); }

// Falls back to the global counter until `nums` has its three entries.
int Player::Anger() const {
    auto& dm = GM::Instance->dialogManager;
    return dm->nums.size() == 3 ? dm->nums[2] : game::Global::anger;
}

// A food that has been picked up or put elsewhere has another parent, so comparing with the dish
// tells it apart from one still in place. `i` is used unchecked and must be a valid dish index.
bool Player::DishFood(int i) const {
    GM& gm = *GM::Instance;
    eng::Object* food = gm.foods_Trans[size_t(i)].get();
    return food && food->IsShown() && food->Parent() == gm.dishs_Trans[size_t(i)].get();
}

std::string Player::FoodOn(int i) const { return GM::Instance->foods_IMG[size_t(i)]->sprite; }

bool Player::Holding() const { return GM::Instance->IsHolding(); }

// False in the boss fight, whatever the dishes hold. One food on a dish is enough.
bool Player::Ready() const {
    if (!InPlay() || BossPhase()) return false;
    GM& gm = *GM::Instance;
    if (!gm.isCanDrag || Holding() || gm.dialogManager->nums.size() != 3) return false;
    for (int i = 0; i < 3; ++i)
        if (DishFood(i)) return true;
    return false;
}

bool Player::TomatoBusy() const {
    auto& t = GM::Instance->dialogManager->tAnim;
    return t && t->isAnimPlay();
}

// Taps the food's current position and not a fixed path, so it follows the food when it moves.
void Player::TapFood(int i) { head.TapAt(GM::Instance->foods_Trans[size_t(i)]->rect.WorldPosition()); }

void Player::Feed() { Tap("Canvas/Panel_GO/Tomato"); }

void Player::PutIntoJuicer() { Tap("Canvas/Table/DishJuicer/Juicer"); }

void Player::Combine() { Tap("Canvas/Table/DishJuicer/Button_Combine"); }

int Player::JuicerCount() const { return GM::Instance->dj ? GM::Instance->dj->enterCount : 0; }

int Player::PropCount(int prop) const { return (*game::Global::propsCount)[size_t(prop)]; }

// Steps along the bar one arrow at a time, reading the index again after each tap: from 1 to 3
// takes two taps on Right. After six tries off target it gives up without touching the prop
// button, and the caller is not told.
void Player::UseProp(int prop) {
    eng::Object* button = app.FindPath("Canvas/Panel_Text/Button_Props");
    game::Props* bar = button ? button->Get<game::Props>() : nullptr;
    if (!bar) return;
    for (int tries = 0; bar->currentIndex != prop && tries < 6; ++tries)
        Tap(bar->currentIndex < prop ? "Canvas/Panel_Text/Right" : "Canvas/Panel_Text/Left");
    if (bar->currentIndex == prop) Tap("Canvas/Panel_Text/Button_Props");
}

// Anything attached to the food counts as a bag.
bool Player::Bagged(int i) const { return GM::Instance->foods_Trans[size_t(i)]->ChildCount() > 0; }

bool Player::Dark() const { return Shown("Canvas/Mask/Image_Dark"); }

bool Player::Fuzzy() const { return GM::Instance->foodManager && GM::Instance->foodManager->isFuzzySound; }

void Player::BuyWithPoints(int slot) { Tap("Canvas/Panel_Shop/Shop/Slot" + std::to_string(slot)); }

// Relies on BotHost::Call, which answers the ad request as if the ad had been watched.
void Player::BuyWithAd(int slot) {
    Tap("Canvas/Panel_Shop/Shop/Slot" + std::to_string(slot) + "/Button_Video/Image");
    // The host answers at the start of the next frame.
    head.Frames(2);
}

}  // namespace bot
