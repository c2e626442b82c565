// The cost of one headless frame of the play scene, reached from the start
// screen as a player reaches it: in ordinary play and in the boss fight.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/PlayRun.h"
#include "game/anger/BossManager.h"
#include "game/dialogue/DialogManager.h"
#include "game/table/FoodManager.h"
#include "game/table/GM.h"

namespace {

using bench::PlayRun;
using game::GM;

void BM_PlayFrameNormal(benchmark::State& state) {
    PlayRun run(std::make_shared<eng::MemoryStore>());
    if (!GM::Instance || !GM::Instance->isCanDrag) {
        state.SkipWithError("the first request never came");
        return;
    }
    // The tomato waits for a food: the table idles with three foods dealt.
    for (auto _ : state) run.head->Frame();
}
BENCHMARK(BM_PlayFrameNormal)->Unit(benchmark::kMicrosecond);

void BM_PlayFrameBoss(benchmark::State& state) {
    auto store = std::make_shared<eng::MemoryStore>();
    store->SetInt("level", 6);
    store->SetInt("anger", 1);
    PlayRun run(store);
    // No obstacles on the way (the run's start cleared any pin): every wanted food lies on a dish.
    game::FoodManager::chanceDraw = [] { return 1.0f; };
    for (int fed = 0; fed < 40 && GM::Instance && !GM::Instance->bossManager->isEnterBoss; ++fed) {
        const int wanted = GM::Instance->dialogManager->nums[1];
        run.FeedWanted();
        run.head->RunUntil([&] { return GM::Instance->dialogManager->nums[1] != wanted || !GM::Instance->isCanDrag; }, 10);
        run.head->RunUntil([] { return GM::Instance->isCanDrag || GM::Instance->bossManager->isEnterBoss; }, 30);
    }
    game::BossManager* boss = GM::Instance ? GM::Instance->bossManager.get() : nullptr;
    if (!boss || !boss->isEnterBoss || !run.head->RunUntil([&] { return boss->enabled(); }, 30)) {
        state.SkipWithError("the boss fight never began");
        return;
    }
    for (auto _ : state) {
        run.head->Frame();
        // Keep the fight going: the boss's own anger would end it within 30 s.
        if (boss->anger >= 8) boss->anger = 0;
    }
}
BENCHMARK(BM_PlayFrameBoss)->Unit(benchmark::kMicrosecond);

}  // namespace
