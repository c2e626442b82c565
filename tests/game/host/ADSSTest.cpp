/*
 * Checks that each ad or exit request reaches the host under its own name, and that a missing or
 * failing host never disturbs the game. Each AdRun builds an app around the host under test and
 * adds an ADSS, which publishes itself in the static Instance that the operations are called
 * through. Operations and names are matched by index, so both lists must keep the same order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/base/Log.h"
#include "engine/host/Host.h"
#include "engine/store/MemoryStore.h"
#include "game/Game.h"
#include "game/host/ADSS.h"
#include "game/state/Global.h"
#include "tests/engine/host/HostRequests.h"

namespace {

using game::ADSS;

// A host whose every method fails, the way a missing method or a crashing
// activity would.
class ThrowingHost : public eng::HostActivity {
public:
    // With false the host throws a plain int, which a handler for std::exception alone would let
    // through.
    explicit ThrowingHost(bool standardError) : standardError(standardError) {}
    void Call(const std::string& method) override { Fail(method); }
    void Call(const std::string& method, const std::string&, const std::string&, const std::string&) override {
        Fail(method);
    }
    int calls = 0;

private:
    void Fail(const std::string& method) {
        // Counted before the throw, so a test can tell that a request reached the host even though
        // it failed.
        ++calls;
        if (standardError) throw std::runtime_error("no method " + method);
        throw 42;
    }
    bool standardError;
};

// ADSS's requests by name, from the game's one list, and its operations in
// the same order.
const std::vector<std::string> kNames = hosttest::NamesSentBy(hosttest::Sender::ADSS);
// Entry i must send kNames[i]. ShowPropAD takes an argument, so it needs a lambda to fit the
// common signature.
const std::vector<std::function<void(ADSS&)>> kOperations{
    &ADSS::ShowShopAD,       [](ADSS& a) { a.ShowPropAD("the scissors (shop slot 0)"); }, &ADSS::ShowPassAD,         &ADSS::ShowAngerEndAD,
    &ADSS::ShowKnifeEndAD,   &ADSS::ShowBossWinEndAD,          &ADSS::ShowBossDieEndAD,   &ADSS::ShowZeroAngerEndAD,
    &ADSS::ShowNoFoodEatEndAD, &ADSS::GameExit,
};

// An app run with the kept "ADSS" object, made the way the start screen makes it.
class AdRun {
public:
    explicit AdRun(std::shared_ptr<eng::HostActivity> host) {
        eng::AppConfig config = game::MakeConfig(game::DefaultAssetsDir());
        config.store = std::make_shared<eng::MemoryStore>();
        config.host = std::move(host);
        config.seed = 3;
        app = std::make_unique<eng::App>(std::move(config));
        eng::Log::SetEcho(false);
        eng::Object* obj = app->CreateObject("ADSS");
        adss = obj->Add<ADSS>();
        eng::App::KeepAcrossScenes(obj);
    }
    std::unique_ptr<eng::App> app;
    // Not owned here: the component belongs to the kept object and goes with it.
    ADSS* adss = nullptr;
};

TEST(ADSS, EachRequestSendsItsOwnName) {
    auto host = std::make_shared<eng::RecordingHost>();
    AdRun run(host);
    // This has to stop the test, because the loop indexes kOperations by the size of kNames and
    // would run past the end of a shorter list.
    ASSERT_EQ(kOperations.size(), kNames.size()) << "an operation for every request of ADSS's in the list";
    for (size_t i = 0; i < kNames.size(); ++i) {
        SCOPED_TRACE(kNames[i]);
        // Starting from an empty list, the exact comparison below also proves that an operation
        // sends one request and no more.
        host->requests.clear();
        kOperations[i](*ADSS::Instance);
        EXPECT_EQ(host->requests, std::vector<std::string>{kNames[i]});
    }
}

TEST(ADSS, SetUpPublishesTheInstanceAndTheRewardCallback) {
    AdRun run(std::make_shared<eng::RecordingHost>());
    EXPECT_EQ(ADSS::Instance, run.adss);
    bool callable = false;
    for (auto& m : run.adss->HostMethods()) callable |= m.first == "AddProp_CallBack";
    EXPECT_TRUE(callable) << "the host addresses its rewarded-ad callback to ADSS.AddProp_CallBack";

    eng::Object::Destroy(&run.adss->object());
    // The frame gives a destruction that waits for the end of a step the chance to happen.
    run.app->Step(1.0f / 60, {});
    EXPECT_EQ(ADSS::Instance, nullptr);
}

TEST(ADSS, ANewRunStartsWithoutAnInstance) {
    { AdRun run(std::make_shared<eng::RecordingHost>()); }
    // The earlier run is gone by now, though its ADSS was kept across scenes. Its pointer must not
    // survive in the static, and no ADSS has been added to this app yet.
    eng::AppConfig config = game::MakeConfig(game::DefaultAssetsDir());
    eng::App app(std::move(config));
    EXPECT_EQ(ADSS::Instance, nullptr);
}

// Without a host, or with one that fails, a request changes nothing and the game goes on.
TEST(ADSS, RequestsNeverFailTowardsTheGame) {
    struct Case {
        std::string name;
        std::shared_ptr<eng::HostActivity> host;
    };
    const std::vector<Case> cases{
        {"no host", nullptr},
        {"host throws a standard error", std::make_shared<ThrowingHost>(true)},
        {"host throws something else", std::make_shared<ThrowingHost>(false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdRun run(c.host);
        run.app->CreateObject("Global")->Add<game::Global>();
        // Points and anger are set away from zero, so a request that cleared them would show.
        game::Global::AddPointsAll(30);
        game::Global::anger = 2;
        for (size_t i = 0; i < kOperations.size(); ++i) EXPECT_NO_THROW(kOperations[i](*ADSS::Instance)) << kNames[i];
        run.app->Step(1.0f / 60, {});
        EXPECT_EQ(game::Global::GetPointsAll(), 30);
        EXPECT_EQ(game::Global::anger, 2);
        EXPECT_TRUE(run.app->Store().All().empty());
        EXPECT_FALSE(run.app->QuitRequested()) << "GameExit leaves closing to the host";
        EXPECT_EQ(ADSS::Instance, run.adss);
        // The cast gives null for the run without a host, which has no calls to count. For the
        // throwing hosts the full count shows that one failure does not stop later requests from
        // being sent.
        if (auto* t = dynamic_cast<ThrowingHost*>(c.host.get())) {
            EXPECT_EQ(t->calls, int(kOperations.size()));
        }
    }
}

}  // namespace
