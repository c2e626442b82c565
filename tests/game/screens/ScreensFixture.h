#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/App.h"
#include "engine/host/Host.h"
#include "engine/platform/headless/Headless.h"
#include "engine/store/MemoryStore.h"
#include "game/Game.h"

// One app run of the real game on a memory store that a test can seed and
// that outlives the run, so a second launch can read what the first left.
class ScreensFixture : public ::testing::Test {
protected:
    void Launch(int scene = 0, const std::map<std::string, int32_t>& seed = {}) {
        for (auto& [k, v] : seed) store->SetInt(k, v);
        head.reset();
        app.reset();
        host = std::make_shared<eng::RecordingHost>();
        auto config = game::MakeConfig(game::DefaultAssetsDir());
        config.store = store;
        config.host = host;
        config.seed = 7;
        app.emplace(std::move(config));
        app->Begin(scene);
        head.emplace(*app);
        head->Frame();
    }

    void TearDown() override {
        head.reset();
        app.reset();
    }

    eng::Object& At(const std::string& path) { return head->At(path); }
    bool Active(const std::string& path) { return At(path).ActiveInHierarchy(); }
    int Count(const std::string& name) const {
        int n = 0;
        for (eng::Object* o : app->AllObjects()) n += o->name == name;
        return n;
    }
    int Requests(const std::string& method) const {
        return int(std::count(host->requests.begin(), host->requests.end(), method));
    }
    static bool PlaySceneExists() { return bool(std::ifstream(game::DefaultAssetsDir() + "/scenes/play.json")); }

    std::shared_ptr<eng::MemoryStore> store = std::make_shared<eng::MemoryStore>();
    std::shared_ptr<eng::RecordingHost> host;
    std::optional<eng::App> app;
    std::optional<eng::Headless> head;
};
