#pragma once
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/sim/Scenario.h"

namespace simtest {

// The fixture assets folder (scenes/main.json, second.json, probe.json).
std::string FixtureDir();
// Engine types only, scenes as tomato-sim sees them: main, second.
eng::AppConfig MainConfig(const std::string& assetsDir);
// The probe scene first, then second and main; registers the Probe type.
eng::AppConfig ProbeConfig(const std::string& assetsDir);
// Options for a scenario over one of the configs above.
eng::sim::ScenarioOptions Options(eng::AppConfig (*make)(const std::string&));
// Answers to `lines`, one per line, in one app run.
std::vector<std::string> Answers(eng::sim::Scenario& s, const std::vector<std::string>& lines);

}  // namespace simtest
