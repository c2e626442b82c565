// tomato-sim bot: whole games played headless, one line per game and a summary.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <map>

#include "app/tomato-sim/bot/Bot.h"
#include "engine/base/Log.h"

namespace bot {

namespace {

// Turns a command line into options, plays the games one after another and reports on them.
// Parsing stops at the first bad argument, and rules that tie options together are checked once
// all of them are read, so their order does not matter. Each game is then a PlayGame call with the
// shared options and its own seed, and its result feeds both its own line and the running totals
// for the summary. The exit code is 0 when every game passed or help was asked for, 1 when a game
// failed and 2 when the command line was wrong.
const char* kBotUsage =
    "usage: tomato-sim bot --strategy perfect|monkey|ending=K [--games N] [--seed S] [--store FILE]\n"
    "                      [--frames N] [--stall-frames N] [--assets DIR] [--quiet] [--phases]\n"
    "                      [--saves] [--die-at-frame N | --die-at-save K [--die-on-write WRITE]]\n"
    "                      [--die-in-phase start|play|anger-max|boss|ending] [--text-speed normal|fast|instant]\n"
    "  plays N whole games from the start screen (seeds S, S+1, ...); exit 1 when one fails\n"
    "  --phases: a line whenever the game enters another phase\n"
    "  --saves: a line for every store write (KEY=VALUE, or wipe)\n"
    "  --die-at-frame N: after frame N (of the game, or the N-th frame spent in the phase given),\n"
    "    print the frame and the phase and die by SIGKILL: the moments of a kill test\n"
    "  --die-at-save K: inside the K-th store write (of the game, of the phase given, and only\n"
    "    of the writes WRITE names: KEY, KEY=VALUE, PREFIX*, wipe), before the frame's flush,\n"
    "    print the write, the phase and what the last flush stored, and die by SIGKILL\n";

// CPU seconds the process has used so far, to the nanosecond the kernel keeps.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

int BotUsage(const std::string& problem) {
    std::cerr << "tomato-sim bot: " << problem << "\n" << kBotUsage;
    return 2;
}

// Accepts a whole, non-negative number. stoll stops quietly at the first character it cannot use,
// so the count it used is compared with the length: "12x" uses 2 of 3 characters and is refused.
// Empty text and numbers too big for long long make it throw, which also ends as false. `out` may
// already be changed on failure ("-1" stores -1), so read it only after true.
bool ParseNumber(const std::string& text, long long& out) {
    try {
        size_t used = 0;
        out = std::stoll(text, &used);
        return used == text.size() && out >= 0;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

int RunBotCommand(const std::vector<std::string>& args) {
    BotOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        // Moves `i` on to the option's value, so the loop does not read that word again as an
        // option. The next word is taken whatever it looks like, even with a leading dash.
        auto value = [&] {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        long long n = 0;
        auto number = [&] { return value() && ParseNumber(v, n); };
        if (a == "--strategy") {
            if (!value()) return BotUsage("--strategy needs a name");
            options.strategy = v;
        } else if (a == "--games") {
            if (!number() || n < 1) return BotUsage("--games needs a count of at least 1");
            options.games = int(n);
        } else if (a == "--seed") {
            if (!number()) return BotUsage("--seed needs a number");
            options.seed = uint64_t(n);
        } else if (a == "--store") {
            if (!value()) return BotUsage("--store needs a file");
            options.storePath = v;
        } else if (a == "--frames") {
            if (!number()) return BotUsage("--frames needs a number");
            options.maxFrames = long(n);
        } else if (a == "--stall-frames") {
            if (!number() || n < 1) return BotUsage("--stall-frames needs a number");
            options.stallFrames = long(n);
        } else if (a == "--die-at-frame") {
            // Zero is refused because the checks after the loop read a zero dieAtFrame or
            // dieAtSave as "not asked for".
            if (!number() || n < 1) return BotUsage("--die-at-frame needs a frame number of at least 1");
            options.dieAtFrame = long(n);
        } else if (a == "--die-at-save") {
            if (!number() || n < 1) return BotUsage("--die-at-save needs a write number of at least 1");
            options.dieAtSave = long(n);
        } else if (a == "--die-on-write") {
            // An empty pattern is refused since an empty dieOnWrite counts as not given further
            // down.
            if (!value() || v.empty()) return BotUsage("--die-on-write needs KEY, KEY=VALUE, PREFIX* or wipe");
            options.dieOnWrite = v;
        } else if (a == "--saves") {
            options.printSaves = true;
        } else if (a == "--die-in-phase") {
            // The accepted names come from kPhases, while the message and the usage text spell
            // them out: a changed phase has to be changed in all three.
            if (!value() || std::find(std::begin(kPhases), std::end(kPhases), v) == std::end(kPhases))
                return BotUsage("--die-in-phase needs one of start, play, anger-max, boss, ending");
            options.diePhase = v;
        } else if (a == "--text-speed") {
            if (!value() || (v != "normal" && v != "fast" && v != "instant"))
                return BotUsage("--text-speed needs one of normal, fast, instant");
            options.textSpeed = v;
        } else if (a == "--phases") {
            options.printPhases = true;
        } else if (a == "--assets") {
            if (!value()) return BotUsage("--assets needs a folder");
            options.assetsDir = v;
        } else if (a == "--quiet") {
            options.quiet = true;
        } else if (a == "-h" || a == "--help") {
            std::cout << kBotUsage;
            return 0;
        } else {
            return BotUsage("unknown argument " + a);
        }
    }
    // The strategy built here is dropped at once; it only proves the name before any game starts.
    // MakeStrategy returns null for an unknown name, such as "ending=7", as endings run from 1 to
    // 6.
    if (!MakeStrategy(options.strategy)) return BotUsage("unknown strategy " + options.strategy);
    if (options.dieAtFrame && options.dieAtSave) return BotUsage("--die-at-frame and --die-at-save: one moment at a time");
    if (!options.diePhase.empty() && !options.dieAtFrame && !options.dieAtSave)
        return BotUsage("--die-in-phase needs --die-at-frame or --die-at-save");
    if (!options.dieOnWrite.empty() && !options.dieAtSave) return BotUsage("--die-on-write needs --die-at-save");

    // The game's own log lines would drown the results; failures name what broke.
    eng::Log::SetEcho(false);
    // The process's CPU time (user and system, every thread) over the games
    // alone, not the start before them; a whole game takes some tens of
    // milliseconds, so it is printed to the millisecond.
    const double cpuStart = ProcessCpuSeconds();
    int failed = 0;
    double gameSeconds = 0;
    long frames = 0;
    std::map<int, int> endings;
    for (int g = 0; g < options.games; ++g) {
        // With --seed 7 --games 3 the games get seeds 7, 8 and 9.
        const GameResult r = PlayGame(options, options.seed + uint64_t(g));
        gameSeconds += r.gameSeconds;
        frames += r.frames;
        // Ending 0 stands for a game that reached none. A new key starts counting from zero, and
        // the map's order puts "none" first in the summary.
        ++endings[r.ending];
        if (!r.failure.empty()) ++failed;
        // Quiet hides only the games that passed; a failure is printed regardless.
        if (!options.quiet || !r.failure.empty()) {
            char line[256];
            // snprintf cuts the text to fit the buffer, so the failure, which can be of any
            // length, is added to the stream afterwards. Level 0 is a real starting level, hence
            // the test for negative rather than zero.
            std::snprintf(line, sizeof line,
                          "%s seed=%llu ending=%s from_level=%s levels=%d game_s=%.1f frames=%ld launches=%d",
                          r.strategy.c_str(), static_cast<unsigned long long>(r.seed),
                          r.ending ? std::to_string(r.ending).c_str() : "none",
                          r.fromLevel >= 0 ? std::to_string(r.fromLevel).c_str() : "none", r.levelsPassed,
                          r.gameSeconds, r.frames, r.launches);
            // endl flushes every line, so the finished games' results are already out if a later
            // game dies by SIGKILL.
            std::cout << line << (r.failure.empty() ? " ok" : " FAILED: " + r.failure) << std::endl;
        }
    }
    const double cpu = ProcessCpuSeconds() - cpuStart;
    std::cout << options.strategy << ": " << options.games << " games, " << options.games - failed << " passed, "
              << failed << " failed; endings";
    for (auto& [e, n] : endings) std::cout << ' ' << (e ? std::to_string(e) : "none") << ':' << n;
    char tail[160];
    // The last figure is simulated time over CPU time: 600 game seconds in 0.5 CPU seconds print
    // as 1200. A clock that did not advance gives 0 instead of a division by zero.
    std::snprintf(tail, sizeof tail, "; %.1f game s, %ld frames, %.3f CPU s, %.0f game s per CPU s", gameSeconds,
                  frames, cpu, cpu > 0 ? gameSeconds / cpu : 0.0);
    std::cout << tail << std::endl;
    return failed ? 1 : 0;
}

}  // namespace bot
