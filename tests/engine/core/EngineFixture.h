/*
 * Gives a test its own app over scene files written to a temporary folder, and drives it frame by
 * frame. Boot has to come first: it fills the folder, builds the app and loads scene 0, and the
 * stepping helpers then use that app. Pointer position and button state are remembered between
 * calls, so an idle frame repeats them, and each pointer helper runs exactly one frame.
 */
#pragma once
// A fresh app run over tiny scenes written for the test, stepped by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/assets/SceneLoader.h"
#include "engine/app/App.h"
#include "engine/base/Input.h"
#include "engine/core/Object.h"

namespace enginetest {

class EngineTest : public ::testing::Test {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // The app goes before its folder, so files do not vanish under a live app. Passing an
    // error_code keeps a failed removal from throwing out of the destructor.
    ~EngineTest() override {
        app.reset();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }

    // Start a run whose build holds `scenes` (JSON texts), and load scene 0.
    void Boot(const std::vector<std::string>& scenes = {R"({"objects": []})"}, uint64_t seed = 7) {
        // The process id keeps parallel test processes apart, the counter keeps runs within one
        // process apart.
        static int counter = 0;
        dir = std::filesystem::temp_directory_path() /
              ("tt-engine-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir / "scenes");
        eng::AppConfig config;
        config.assetsDir = dir.string();
        config.seed = seed;
        for (size_t i = 0; i < scenes.size(); ++i) {
            const std::string name = "scenes/s" + std::to_string(i) + ".json";
            Write(name, scenes[i]);
            config.scenes.push_back(name);
        }
        app = std::make_unique<eng::App>(std::move(config));
        app->Begin(0);
    }

    // Write a file below the run's assets folder.
    void Write(const std::string& rel, const std::string& text) const {
        std::ofstream(dir / rel) << text;
    }

    // Build `json` (a scene document) and bring its roots to life; returns the first root.
    eng::Object* Spawn(const std::string& json) {
        auto roots = eng::SceneLoader::LoadJson(eng::Json::parse(json), "inline.json");
        eng::Object* first = nullptr;
        for (auto& r : roots) {
            eng::Object* o = eng::Object::Attach(std::move(r), nullptr);
            if (!first) first = o;
        }
        return first;
    }

    void Step(const eng::InputFrame& in = {}) {
        // Remembers even a default frame's position, so idle frames after a plain Step() repeat
        // that one; `held` is left alone.
        pointer = in.pointer;
        app->Step(kFrame, in);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Step(Idle());
    }
    eng::InputFrame Idle() const {
        eng::InputFrame in;
        in.pointer = pointer;
        in.pointerHeld = held;
        return in;
    }
    void Down(eng::Vec2 p) {
        eng::InputFrame in;
        in.pointer = p;
        // `held` stays true until Up, so the idle frames between them count as one continued
        // press.
        in.pointerDown = in.pointerHeld = held = true;
        Step(in);
    }
    void Up(eng::Vec2 p) {
        eng::InputFrame in;
        in.pointer = p;
        in.pointerUp = true;
        held = false;
        Step(in);
    }
    void Move(eng::Vec2 p) {
        pointer = p;
        Step(Idle());
    }

    std::filesystem::path dir;
    std::unique_ptr<eng::App> app;
    eng::Vec2 pointer{-1000, -1000};
    bool held = false;
};

}  // namespace enginetest
