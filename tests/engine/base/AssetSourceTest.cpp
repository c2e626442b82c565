#include "engine/base/AssetSource.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SvgSize.h"
#include "engine/audio/Audio.h"
#include "engine/base/SceneError.h"

namespace eng {
namespace {

// Files held in memory, as a browser page's preloaded files would be; every
// read is counted, so a test sees that the engine asked the source.
class MemoryAssets : public AssetSource {
public:
    std::optional<std::string> Read(const std::string& path) const override {
        ++reads[path];
        auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
    std::map<std::string, std::string> files;
    mutable std::map<std::string, int> reads;
};

// Puts a source in for one test and the disk back after it.
struct AssetSourceTest : ::testing::Test {
    void SetUp() override {
        source = std::make_shared<MemoryAssets>();
        Assets::SetSource(source);
    }
    void TearDown() override { Assets::SetSource(nullptr); }
    std::shared_ptr<MemoryAssets> source;
};

// Every asset the engine reads comes through the source: nothing of this
// run's folder exists on disk.
TEST_F(AssetSourceTest, ScenesTextsAndCataloguesAreReadThroughTheSource) {
    const std::string root = "/nowhere/on/disk";
    ASSERT_FALSE(std::filesystem::exists(root));
    source->files[root + "/scenes/one.json"] = R"({"objects": [{"name": "Canvas", "children": [{"name": "Apple"}]}]})";
    source->files[root + "/resources/Say.txt"] = "hello=你好\n";
    source->files[root + "/sprites.json"] = R"({"sprites": {"apple": {"file": "art/apple.svg"}}})";
    source->files[root + "/art/apple.svg"] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"></svg>)";

    AppConfig config;
    config.assetsDir = root;
    config.scenes = {"scenes/one.json"};
    App app(std::move(config));
    app.Begin(0);
    EXPECT_NE(app.FindPath("Canvas/Apple"), nullptr);
    EXPECT_EQ(Resources::LoadText("Say"), "hello=你好\n");
    const SpriteCatalogue sprites = SpriteCatalogue::Load(root);
    ASSERT_EQ(sprites.entries.count("apple"), 1u);
    const auto size = DeclaredSvgSizeOfFile(sprites.entries.at("apple").file);
    ASSERT_TRUE(size.has_value());
    EXPECT_FLOAT_EQ(size->w, 40);
    EXPECT_FLOAT_EQ(size->h, 20);
    for (const char* f : {"/scenes/one.json", "/resources/Say.txt", "/sprites.json", "/art/apple.svg"})
        EXPECT_GE(source->reads[root + f], 1) << f;
}

TEST_F(AssetSourceTest, AFileTheSourceLacksIsTheUsualLoadError) {
    AppConfig config;
    config.assetsDir = "/nowhere";
    config.scenes = {"scenes/missing.json"};
    App app(std::move(config));
    try {
        app.Begin(0);
        FAIL() << "a missing scene must stop the load";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("/nowhere/scenes/missing.json"), std::string::npos) << e.what();
    }
    EXPECT_THROW(Resources::LoadText("Nothing"), SceneError);
    EXPECT_THROW(SpriteCatalogue::Load("/nowhere"), SceneError);
    // No sound catalogue is an empty one; a sound file it names but the source lacks is kept aside.
    EXPECT_TRUE(SoundCatalogue::Load("/nowhere").files.empty());
    source->files["/nowhere/sounds.json"] = R"({"bite": "sounds/bite.ogg"})";
    EXPECT_EQ(SoundCatalogue::Load("/nowhere").damaged.at("bite"), "/nowhere/sounds/bite.ogg: sound \"bite\": missing or unreadable");
}

TEST(DiskAssets, ReadsWholeFilesAndTheirStart) {
    const std::string path = ::testing::TempDir() + "tt_disk_assets.txt";
    std::ofstream(path, std::ios::binary) << std::string("abc\0def", 7);
    const DiskAssets disk;
    EXPECT_EQ(disk.Read(path), std::string("abc\0def", 7));
    EXPECT_EQ(disk.ReadStart(path, 2), "ab");
    EXPECT_EQ(disk.ReadStart(path, 100), std::string("abc\0def", 7));
    EXPECT_EQ(disk.Read(path + ".missing"), std::nullopt);
    EXPECT_EQ(disk.ReadStart(path + ".missing", 4), std::nullopt);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace eng
