// The play scene reached from the start screen as a player reaches it, for
// the frame benchmarks: tapping "Enter" and waiting for the first request.
#pragma once
#include <memory>
#include <optional>

#include "engine/app/App.h"
#include "engine/base/Log.h"
#include "engine/host/Host.h"
#include "engine/platform/headless/Headless.h"
#include "engine/store/MemoryStore.h"
#include "game/Game.h"
#include "game/table/GM.h"

namespace bench {

using game::GM;

struct PlayRun {
    explicit PlayRun(std::shared_ptr<eng::MemoryStore> store) {
        eng::Log::SetEcho(false);
        auto config = game::MakeConfig(game::DefaultAssetsDir());
        config.store = std::move(store);
        config.host = std::make_shared<eng::RecordingHost>();
        config.seed = 5;
        // As a bot plays: the draw list only when someone looks.
        config.drawListEveryStep = false;
        app.emplace(std::move(config));
        app->Begin(0);
        head.emplace(*app);
        head->Tap("Canvas/Panel_Main/Enter");
        head->RunUntil([] { return GM::Instance && GM::Instance->isCanDrag; }, 30);
    }
    ~PlayRun() {
        head.reset();
        app.reset();
    }
    // Hand the wanted food to the tomato and wait for the next request.
    void FeedWanted() {
        int dish = 0;
        for (int i = 0; i < 3; ++i)
            if (GM::Instance->foods_IMG[size_t(i)]->sprite == GM::Instance->eatFoodName) dish = i;
        head->TapAt(GM::Instance->foods_Trans[size_t(dish)]->rect.WorldPosition());
        head->Tap("Canvas/Panel_GO/Tomato");
    }
    std::optional<eng::App> app;
    std::optional<eng::Headless> head;
};

}  // namespace bench
