#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "engine/host/Host.h"
#include "engine/platform/headless/Headless.h"
#include "engine/store/MemoryStore.h"
#include "game/Game.h"

// An app run of the real game on a memory store that outlives the run (so a
// second launch reads what the first left) and a recording host.
class GameRun : public ::testing::Test {
protected:
    // A fresh run, not yet begun; without `seed` the app's default one.
    // The next run's device has a touch screen.
    bool touchScreen = false;

    void NewRun(std::optional<uint64_t> seed = std::nullopt) {
        head.reset();
        app.reset();
        host = std::make_shared<eng::RecordingHost>();
        speakers = std::make_shared<eng::RecordingSpeakers>();
        auto config = game::MakeConfig(game::DefaultAssetsDir());
        config.store = store;
        config.host = host;
        config.speakers = speakers;
        config.settings = settings;
        if (seed) config.seed = *seed;
        config.touchScreen = touchScreen;
        app.emplace(std::move(config));
    }

    void TearDown() override {
        head.reset();
        app.reset();
    }

    std::shared_ptr<eng::MemoryStore> store = std::make_shared<eng::MemoryStore>();
    std::shared_ptr<eng::RecordingHost> host;
    // The player's settings, kept apart from the store and outliving the run as it does.
    std::shared_ptr<eng::MemoryStore> settings = std::make_shared<eng::MemoryStore>();
    std::shared_ptr<eng::RecordingSpeakers> speakers;
    std::optional<eng::App> app;
    std::optional<eng::Headless> head;
};
