#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/engine/base/TempDir.h"
#include "engine/app/App.h"
#include "engine/core/Component.h"
#include "engine/platform/posix/FileStore.h"

using namespace eng;

namespace {

// Writes its keys in the frames it is told to, the way a game step writes
// several related keys one after another.
class Writer : public Component {
public:
    void Update() override {
        if (!writeNow) return;
        writeNow = false;
        Store().SetInt("anger", 10);
        Store().SetInt("ending", 1);
        for (int i = 0; i < 6; ++i) Store().SetInt("props" + std::to_string(i), round);
    }
    static KeyValueStore& Store() { return App::Current().Store(); }
    bool writeNow = false;
    int round = 0;
};

class FrameFlush : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(dir.Path("empty.json"), R"({"objects": []})");
        store = std::make_shared<FileStore>(dir.Path("store.txt"));
        AppConfig config;
        config.assetsDir = dir.Dir();
        config.scenes = {"empty.json"};
        config.store = store;
        app = std::make_unique<App>(std::move(config));
        app->Begin(0);
        writer = app->CreateObject("Writer")->Add<Writer>();
    }
    std::map<std::string, int32_t> OnDisk() const { return FileStore(dir.Path("store.txt")).All(); }

    TempDir dir;
    std::shared_ptr<FileStore> store;
    std::unique_ptr<App> app;
    Writer* writer = nullptr;
};

TEST_F(FrameFlush, TheWritesOfOneFrameLandTogetherInOneRewrite) {
    app->Step(1 / 60.0f, {});
    const int before = store->Rewrites();
    writer->writeNow = true;
    writer->round = 3;
    app->Step(1 / 60.0f, {});
    EXPECT_EQ(store->Rewrites(), before + 1);
    const auto disk = OnDisk();
    EXPECT_EQ(disk.at("anger"), 10);
    EXPECT_EQ(disk.at("ending"), 1);
    EXPECT_EQ(disk.at("props5"), 3);
    // Frames that change nothing write nothing.
    app->Step(1 / 60.0f, {});
    app->Step(1 / 60.0f, {});
    EXPECT_EQ(store->Rewrites(), before + 1);
}

TEST_F(FrameFlush, ARunThatEndsWritesWhatItChangedLast) {
    app->Step(1 / 60.0f, {});
    // Changed outside a frame (a quit handler, a front end): the end of the run flushes it.
    store->SetInt("level", 4);
    EXPECT_TRUE(OnDisk().empty());
    app.reset();
    EXPECT_EQ(OnDisk().at("level"), 4);
}

}  // namespace
