/*
 * Builds the app configs and scenario options that simulation tests run on, together with a button
 * behaviour whose clicks show up in many places at once. ProbeConfig registers that behaviour, a
 * static that reads the click total, and the run state behind the total. Options joins a config
 * maker to the fixture folder, and Answers feeds lines to the finished scenario in order.
 */
#include "SimFixture.h"

#include "engine/app/EngineTypes.h"
#include "engine/assets/Fields.h"
#include "engine/assets/Statics.h"
#include "engine/base/Input.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/RunPart.h"
#include "engine/base/Clock.h"
#include "engine/host/Host.h"
#include "engine/store/KeyValueStore.h"

namespace simtest {
namespace {

// The probes' clicks of the whole run, kept as a program keeps its statics:
// a part of the run state, fresh in every run.
struct ProbeRun {
    int totalClicks = 0;
};
eng::RunField<ProbeRun, int, &ProbeRun::totalClicks> totalClicks;

// A button behaviour that leaves a trace everywhere a scenario can look:
// text, store, host requests, log, scene, quit, a random draw.
class Probe : public eng::Component {
public:
    eng::Ref<eng::Object> counter;
    int clicks = 0;
    // Clicked passes 0 and up to LoadScene, so "no scene" has to be negative.
    int loadScene = -1;
    bool quits = false;
    int draw = 0;

    static void Register(eng::Fields<Probe>& f) {
        f.Add("counter", &Probe::counter)
            .Add("clicks", &Probe::clicks)
            .Add("loadScene", &Probe::loadScene)
            .Add("quits", &Probe::quits)
            .Add("draw", &Probe::draw);
    }

    void Setup() override {
        draw = eng::Random::Range(0, 1000000);
        RegisterHostMethod("Rename", [this](const std::string& arg) { SetCounter(arg); });
        RegisterHostMethod("Freeze", [](const std::string&) { eng::Clock::scale = 0; });
    }
    void Start() override {
        object().Get<eng::Button>()->onClick.AddHandler([this] { Clicked(); });
    }
    void Update() override {
        if (eng::Input::KeyPressed(eng::Key::Space)) eng::Log::Write("space on " + object().name);
        // Time stays past 1.0 once it gets there, so the flag keeps this to one line per probe; >=
        // is needed because a frame seldom lands on exactly 1.0.
        if (!announced && eng::Clock::time >= 1.0f) {
            announced = true;
            eng::Log::Write("ready " + object().name);
        }
    }

private:
    // The counts go up before anything reports them, so the first click shows and stores 1. The
    // store key is the same for every probe and holds the count of the last one clicked, while
    // totalClicks adds them all up. Share goes out when the count is exactly 2, not on later
    // clicks.
    void Clicked() {
        ++clicks;
        ++totalClicks;
        SetCounter(std::to_string(clicks));
        eng::App::Current().Store().SetInt("clicks", clicks);
        eng::Host::Call("Clicked");
        if (clicks == 2) eng::Host::Call("Share", object().name, "b", "c");
        eng::Log::Write("clicked " + object().name);
        if (loadScene >= 0) eng::Scenes::LoadScene(loadScene);
        if (quits) eng::App::Current().Quit();
    }
    // Does nothing when no counter is set or its object has no Text. Rename writes here too, so
    // the next click replaces that text with a number.
    void SetCounter(const std::string& s) {
        if (counter)
            if (auto* t = counter->Get<eng::Text>()) t->text = s;
    }
    bool announced = false;
};

}  // namespace

std::string FixtureDir() { return std::string(TT_TEST_DIR) + "/engine/sim/fixture"; }

eng::AppConfig MainConfig(const std::string& assetsDir) {
    eng::RegisterEngineTypes();
    eng::AppConfig c;
    c.assetsDir = assetsDir;
    c.scenes = {"scenes/main.json", "scenes/second.json"};
    return c;
}

eng::AppConfig ProbeConfig(const std::string& assetsDir) {
    eng::RegisterEngineTypes();
    eng::Registry::Register<Probe>("Probe");
    // The lambda reads the total when it is called, not when it is registered.
    eng::Statics::Add("Probe.total", [] { return int(totalClicks); });
    eng::AppConfig c;
    c.assetsDir = assetsDir;
    c.scenes = {"scenes/probe.json", "scenes/second.json", "scenes/main.json"};
    c.makeRunParts = [] { return std::make_shared<eng::RunPart<ProbeRun>::Holder>(); };
    return c;
}

eng::sim::ScenarioOptions Options(eng::AppConfig (*make)(const std::string&)) {
    eng::sim::ScenarioOptions o;
    o.assetsDir = FixtureDir();
    o.makeConfig = make;
    return o;
}

// Each line gets a fresh string and RunLine's result is not looked at, so a line that fails still
// leaves an entry and the next ones still run: out[i] belongs to lines[i].
std::vector<std::string> Answers(eng::sim::Scenario& s, const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (auto& l : lines) {
        std::string a;
        s.RunLine(l, a);
        out.push_back(a);
    }
    return out;
}

}  // namespace simtest
