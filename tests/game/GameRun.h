#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/app/App.h"
#include "engine/host/Host.h"
#include "engine/platform/headless/Headless.h"
#include "engine/store/MemoryStore.h"
#include "game/Game.h"

// An app run of the real game on a memory store that outlives the run (so a
// second launch reads what the first left) and a recording host.
class GameRun : public ::testing::Test {
protected:
    // A fresh run, not yet begun; without `seed` the app's default one.
    void NewRun(std::optional<uint64_t> seed = std::nullopt) {
        head.reset();
        app.reset();
        host = std::make_shared<eng::RecordingHost>();
        auto config = game::MakeConfig(game::DefaultAssetsDir());
        config.store = store;
        config.host = host;
        if (seed) config.seed = *seed;
        app.emplace(std::move(config));
    }

    void TearDown() override {
        head.reset();
        app.reset();
    }

    std::shared_ptr<eng::MemoryStore> store = std::make_shared<eng::MemoryStore>();
    std::shared_ptr<eng::RecordingHost> host;
    std::optional<eng::App> app;
    std::optional<eng::Headless> head;
};
