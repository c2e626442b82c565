/*
 * Starts the game headless at a chosen scene and gives tests short ways to look up objects, their
 * visibility and the requests made to the host.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/App.h"
#include "engine/host/Host.h"
#include "engine/platform/headless/Headless.h"
#include "engine/store/MemoryStore.h"
#include "game/Game.h"
#include "tests/game/GameRun.h"

// The start and restart screens from a launch, on a store a test can seed.
class ScreensFixture : public GameRun {
protected:
    // Seeds are written over whatever the store already holds; nothing is cleared, so a second
    // launch sees what the first one left. One frame has run by the time it returns.
    void Launch(int scene = 0, const std::map<std::string, int32_t>& seed = {}) {
        for (auto& [k, v] : seed) store->SetInt(k, v);
        NewRun(7);
        app->Begin(scene);
        head.emplace(*app);
        head->Frame();
    }

    eng::Object& At(const std::string& path) { return head->At(path); }
    bool Active(const std::string& path) { return At(path).IsShown(); }
    int Count(const std::string& name) const {
        int n = 0;
        for (eng::Object* o : app->AllObjects()) n += o->name == name;
        return n;
    }
    int Requests(const std::string& method) const {
        return int(std::count(host->requests.begin(), host->requests.end(), method));
    }
};
