/*
 * Runs scenario files one after another, or hands the command line to a named subcommand. main
 * answers a lone --version, then looks the first argument up in a table: a known name is dropped
 * and the rest goes to its handler, otherwise the whole list goes to RunScenarios. What a handler
 * returns becomes the exit code: 0 for success, 1 for a failed run, 2 for a command line or setup
 * that can't be used.
 */
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "app/tomato-sim/bot/Bot.h"
#include "engine/base/Log.h"
#include "engine/sim/Scenario.h"
#include "game/Game.h"

namespace {

const char* kUsage =
    "usage: tomato-sim [--assets DIR] [--store FILE] [--host none|record] FILE.scn|- ...\n"
    "  runs each scenario file in a new app run; '-' reads commands from standard input\n"
    "  and answers each line at once with one line\n"
    "       tomato-sim bot --strategy NAME [--games N] [--seed S] [--store FILE] ... (bot --help)\n"
    "       tomato-sim help   (the scenario language's commands and checks)\n"
    "       tomato-sim --version\n";

int Usage(const std::string& problem) {
    std::cerr << "tomato-sim: " << problem << "\n" << kUsage;
    return 2;
}

// tomato-sim [run] [--assets DIR] [--store FILE] [--host none|record] FILE.scn ...
int RunScenarios(const std::vector<std::string>& args) {
    eng::sim::ScenarioOptions options;
    options.makeConfig = game::MakeConfig;
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        if (a == "--assets") {
            if (!value(options.assetsDir)) return Usage("--assets needs a folder");
        } else if (a == "--store") {
            if (!value(options.storePath)) return Usage("--store needs a file");
        } else if (a == "--host") {
            std::string kind;
            if (!value(kind) || (kind != "none" && kind != "record")) return Usage("--host takes none or record");
            options.recordHost = kind == "record";
        } else if (a == "-h" || a == "--help") {
            std::cout << kUsage;
            return 0;
        } else if (a.size() > 1 && a[0] == '-') {
            return Usage("unknown option " + a);
        } else {
            // A lone "-" lands here too, since the option test above needs more than one
            // character; it stands for standard input. Files keep the order they were given in.
            files.push_back(a);
        }
    }
    if (files.empty()) return Usage("no scenario file given");
    // The default folder is looked up only when --assets gave none, so a failing lookup can't stop
    // a run that names its own.
    if (options.assetsDir.empty()) {
        try {
            options.assetsDir = game::DefaultAssetsDir();
        } catch (const std::exception& e) {
            std::cerr << "tomato-sim: " << e.what() << "\n";
            return 2;
        }
    }
    // All names are checked before the first run, so a mistyped last file stops the command before
    // any scenario has played.
    for (auto& f : files)
        if (f != "-" && !std::filesystem::is_regular_file(f)) return Usage("no scenario file " + f);

    bool allPassed = true;
    for (auto& f : files) {
        // Each file is a fresh app run, as a fresh launch would be.
        eng::sim::Scenario scenario(options);
        const bool passed = f == "-" ? scenario.RunStream(std::cin, std::cout) : scenario.RunFile(f, std::cout);
        // The run comes first and its result is folded in afterwards: a failed file doesn't keep
        // the later ones from running, but the exit code still becomes 1.
        allPassed = allPassed && passed;
    }
    return allPassed ? 0 : 1;
}

// tomato-sim help: the commands and checks, from the runner's own tables.
int PrintHelp(const std::vector<std::string>& args) {
    if (!args.empty()) return Usage("help takes no arguments");
    std::cout << eng::sim::Scenario::Help();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Only a lone --version counts; next to other arguments it reaches the option parsing and is
    // refused as unknown.
    if (args.size() == 1 && args[0] == "--version") {
        std::cout << "tomato-sim " << TT_VERSION << "\n";
        return 0;
    }
    // Subcommands by name; without one, the arguments are scenario files.
    const std::map<std::string, int (*)(const std::vector<std::string>&)> subcommands = {
        {"run", RunScenarios},
        {"bot", bot::RunBotCommand},
        {"help", PrintHelp},
    };
    // Subcommand names win over files: a scenario file called "bot" must be given as "./bot" or
    // after "run".
    if (!args.empty())
        if (auto it = subcommands.find(args[0]); it != subcommands.end())
            return it->second(std::vector<std::string>(args.begin() + 1, args.end()));
    return RunScenarios(args);
}
