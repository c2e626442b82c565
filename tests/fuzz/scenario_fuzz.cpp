// The scenario language on any text, against the real game: every line gets
// one answer, nothing crashes.
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/base/Log.h"
#include "engine/app/App.h"
#include "engine/sim/Scenario.h"
#include "game/Game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Long inputs only repeat what short ones find, much more slowly.
    if (size > 4096) return 0;
    eng::sim::ScenarioOptions o;
    o.assetsDir = game::DefaultAssetsDir();
    o.makeConfig = game::MakeConfig;
    // "wait 1e9" is a valid line: a frame budget per input keeps each run short.
    long frames = 0;
    o.frame = [&frames](eng::App& app, float dt, const eng::InputFrame& input) {
        if (++frames > 3000) throw std::runtime_error("frame budget spent");
        app.Step(dt, input);
    };
    eng::sim::Scenario s(o);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    s.RunStream(in, out);
    eng::Log::SetEcho(false);
    return 0;
}
