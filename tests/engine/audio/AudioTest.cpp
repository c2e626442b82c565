/*
 * Follows sounds from files on disk to what reaches the speakers. The first tests copy one real
 * Ogg file into a scratch folder, spoil it or the catalogue around it, and check what CheckOgg and
 * SoundCatalogue::Load say. The later ones run an App with recording speakers and a catalogue
 * filled by hand, so calls to Audio can be judged by what was played. Opening the app again with
 * the same settings store shows what lasts from one run to the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <unistd.h>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/app/App.h"
#include "engine/base/AssetSource.h"
#include "engine/base/Log.h"
#include "engine/base/SceneError.h"
#include "engine/store/MemoryStore.h"
#include "tests/engine/base/HostileFiles.h"

namespace {

namespace fs = std::filesystem;

// Reads the file whole and unchanged. A file that cannot be opened gives an empty string, which
// the size check in SetUp turns into a failure.
std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// The stream is a temporary, so the file is flushed and closed by the end of the statement and can
// be read straight away.
void Write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// A scratch folder holding a copy of one of the game's sound files.
class SoundFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("tt-sounds-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "sounds");
        good = Bytes(fs::path(TT_ASSETS_DIR) / "sounds" / "bite.ogg");
        // The damage below is made by cutting and changing these bytes, so there must be enough of
        // them. A fatal failure here also keeps the test body from running.
        ASSERT_GT(good.size(), 200u);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    std::string good;
};

TEST_F(SoundFiles, TheOggCheckTellsAGoodFileFromEachKindOfDamage) {
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> make;  // the file's bytes; "-" for no file
        const char* reason;                                   // "" for a good file
    };
    // Every Ogg page starts with "OggS", so cutting at the last one removes exactly the final page
    // and leaves only whole ones; the half file will usually end inside a page. The flipped bit
    // keeps the length the same, so only a page's checksum can show it. The noise at the end
    // starts like a page too, and must still be refused because the sound has already ended.
    const Case cases[] = {
        {"a good file", [](const std::string& g) { return g; }, ""},
        {"no file", [](const std::string&) { return std::string("-"); }, "missing or unreadable"},
        {"a text file", [](const std::string&) { return std::string("not a sound at all\n"); }, "not an Ogg file"},
        {"cut in half", [](const std::string& g) { return g.substr(0, g.size() / 2); }, "cut short"},
        {"its last page lost", [](const std::string& g) { return g.substr(0, g.rfind("OggS")); }, "cut short"},
        {"one byte flipped", [](const std::string& g) { std::string b = g; b[b.size() * 2 / 3] ^= 0x20; return b; },
         "fails its checksum"},
        {"noise after its end", [](const std::string& g) { return g + "OggS and more"; }, "after the end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir / "sounds" / "x.ogg";
        // The file name is shared by all cases, so without this the "no file" case would find the
        // good file of the case before.
        fs::remove(file);
        const std::string bytes = c.make(good);
        if (bytes != "-") Write(file, bytes);
        const std::string why = eng::SoundCatalogue::CheckOgg(file.string());
        // An empty reason asks for an empty answer, while a search for "" would succeed in any
        // message and prove nothing.
        if (*c.reason == 0) EXPECT_EQ(why, "");
        else EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

// A bad file no longer stops the start: the catalogue keeps it aside with
// one line naming the file and the sound, and still knows the name.
TEST_F(SoundFiles, ACatalogueKeepsABadFileAsideWithOneLineNamingIt) {
    Write(dir / "sounds" / "bite.ogg", good);
    // Ten bytes off the end leave the last page incomplete, so this sound is reported as cut
    // short; "gone" below names a file that is never written.
    Write(dir / "sounds" / "wrong.ogg", good.substr(0, good.size() - 10));
    Write(dir / "sounds.json", R"({"bite": "sounds/bite.ogg", "wrong": "sounds/wrong.ogg", "gone": "sounds/gone.ogg"})");
    const eng::SoundCatalogue cat = eng::SoundCatalogue::Load(dir.string());
    EXPECT_EQ(cat.files.size(), 1u);
    // A name stays known even when its file is bad, so Has answers yes for all three while files
    // holds one and damaged holds two.
    EXPECT_TRUE(cat.Has("bite") && cat.Has("wrong") && cat.Has("gone"));
    EXPECT_EQ(cat.files.count("wrong") + cat.files.count("gone"), 0u) << "a damaged file is never handed on to be played";
    ASSERT_EQ(cat.damaged.size(), 2u);
    const std::string& cut = cat.damaged.at("wrong");
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the line begins with the file's path.
    EXPECT_EQ(cut.rfind((dir / "sounds" / "wrong.ogg").string() + ": sound \"wrong\": cut short", 0), 0u) << cut;
    EXPECT_EQ(cut.find('\n'), std::string::npos) << cut;
    EXPECT_NE(cat.damaged.at("gone").find("gone.ogg: sound \"gone\": missing"), std::string::npos) << cat.damaged.at("gone");

    // A bad sound file is kept aside, but a catalogue entry that is not a file name is an error in
    // the catalogue itself and throws.
    Write(dir / "sounds.json", R"({"bite": 3})");
    EXPECT_THROW(eng::SoundCatalogue::Load(dir.string()), eng::SceneError);
    fs::remove(dir / "sounds.json");
    EXPECT_TRUE(eng::SoundCatalogue::Load(dir.string()).Empty());
}

// Whatever stands in sounds.json's place, the start stops with one short
// line naming the file and the field, never a hang or a crash; only a
// missing catalogue is the empty one.
TEST_F(SoundFiles, AHostileCatalogueIsOneShortMessageNamingTheFileAndTheField) {
    // The sound itself is good, so the cases that name it can fail only because of the catalogue.
    Write(dir / "sounds" / "bite.ogg", good);
    HostileFiles files;
    // A list of 100,001 ones, far longer than a message may be, so the error has to show a
    // shortened value.
    std::string wide = R"({"bite": [)";
    for (int i = 0; i < 100000; ++i) wide += "1,";
    wide += "1]}";
    // The functions run one by one inside the loop, so each file is made just before its case. The
    // "too big" file is one byte over the limit.
    const struct {
        const char* what;
        std::function<std::string()> make;  // where the catalogue's file is (linked to as sounds.json)
        const char* says;                   // after "sounds.json: "; "" for an empty catalogue
    } cases[] = {
        {"a FIFO", [&] { return files.Fifo("fifo"); }, "(file): cannot be read: not a regular file"},
        {"a link to /dev/zero", [&] { return files.LinkToZero("zero"); }, "(file): cannot be read: not a regular file"},
        {"a folder", [&] { return files.Folder("folder"); }, "(file): cannot be read: a folder"},
        {"too big", [&] { return files.Sized("big", eng::DiskAssets::kMaxBytes + 1); }, "(file): cannot be read: larger than"},
        {"nested 50,000 levels", [&] { return files.Text("deep", "{\"bite\": " + HostileFiles::Nested(50000) + "}"); },
         "(file): nested deeper than"},
        {"a number too big", [&] { return files.Text("huge", R"({"bite": "sounds/bite.ogg", "x": 1e309})"); },
         "x: not valid JSON: number overflow"},
        {"a number for a file", [&] { return files.Text("number", R"({"bite": 3})"); }, "bite: expected a file name, found 3"},
        {"a long list for a file", [&] { return files.Text("wide", wide); }, "bite: expected a file name, found [1, 1, 1"},
        {"a list for the catalogue", [&] { return files.Text("list", R"(["sounds/bite.ogg"])"); },
         "(file): expected an object of sound names to files"},
        {"not JSON", [&] { return files.Text("text", "bite = sounds/bite.ogg"); }, "(file): not valid JSON"},
        {"nothing there", [&] { return files.Path("gone"); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = c.make();
        // Creating a link fails if the name is taken, so the last one goes first; remove deletes
        // the link and not what it points to. In the last case the link leads nowhere, which must
        // count as a missing catalogue.
        fs::remove(dir / "sounds.json");
        fs::create_symlink(target, dir / "sounds.json");
        if (!*c.says) {
            EXPECT_TRUE(eng::SoundCatalogue::Load(dir.string()).Empty());
            continue;
        }
        // Opening a FIFO for reading blocks until someone opens it for writing, so a loader that
        // simply opened it would hang. The check at the end of the loop wants no such wait to have
        // happened.
        FifoFailSafe failSafe(files.Path("fifo"));
        try {
            eng::SoundCatalogue::Load(dir.string());
            ADD_FAILURE() << "loaded";
        } catch (const eng::SceneError& e) {
            const std::string msg = e.what();
            const std::string expected = (dir / "sounds.json").string() + ": " + c.says;
            // Taking the first part of the message is fine even if it is shorter than expected,
            // since substr stops at the end.
            EXPECT_EQ(msg.substr(0, expected.size()), expected) << msg;
            // Leaves 200 characters for the rest of the line, so a huge value cannot be poured
            // into the message.
            EXPECT_LT(msg.size(), expected.size() + 200) << msg;
            EXPECT_EQ(msg.find('\n'), std::string::npos) << msg;
        }
        EXPECT_FALSE(failSafe.WaitedForAWriter());
    }
}

TEST(GameSounds, EveryCommittedSoundPassesTheCheck) {
    const auto cat = eng::SoundCatalogue::Load(TT_ASSETS_DIR);
    EXPECT_GT(cat.files.size(), 50u);
    // Every voice needs a sound for each pitch, numbered from 0 to kVoicePitches - 1, as in
    // voice_normal_0; raising the constant calls for new files.
    for (int k = 0; k < eng::Audio::kVoicePitches; ++k)
        for (const char* v : {"voice_normal_", "voice_angry_", "voice_boss_", "voice_static_"})
            EXPECT_TRUE(cat.Has(v + std::to_string(k))) << v << k;
}

// An app run with no scene, recording speakers and a catalogue of a few names.
class AudioRun : public ::testing::Test {
protected:
    void Open() {
        // The old app has to go before another is made, as only one may run at a time. Speakers
        // are new at each Open and start with nothing recorded, but the settings are carried over,
        // so a second Open acts as the next run.
        app.reset();
        speakers = std::make_shared<eng::RecordingSpeakers>();
        eng::AppConfig config;
        config.speakers = speakers;
        config.settings = settings;
        auto cat = std::make_shared<eng::SoundCatalogue>();
        // The entries are put in directly and not through Load, so no Ogg check is made on them.
        for (const char* n : {"bite", "music_a", "music_b"}) cat->files[n] = n;
        // One name per pitch, v_0 upwards, so whichever pitch a blip picks is in the catalogue.
        for (int k = 0; k < eng::Audio::kVoicePitches; ++k) cat->files["v_" + std::to_string(k)] = "v";
        config.sounds = cat;
        app = std::make_unique<eng::App>(std::move(config));
    }
    void TearDown() override { app.reset(); }
    std::shared_ptr<eng::MemoryStore> settings = std::make_shared<eng::MemoryStore>();
    std::shared_ptr<eng::RecordingSpeakers> speakers;
    std::unique_ptr<eng::App> app;
};

TEST_F(AudioRun, TheSwitchesSilenceSoundsAndMusicAndAreKeptInTheSettings) {
    Open();
    eng::Audio::Play("bite");
    eng::Audio::Music("music_a");
    ASSERT_EQ(speakers->played.size(), 1u);
    EXPECT_EQ(speakers->played[0].name, "bite");
    EXPECT_EQ(speakers->music, "music_a");

    eng::Audio::SetSoundOn(false);
    eng::Audio::SetMusicOn(false);
    eng::Audio::Play("bite");
    // The count stays at 1 because a sound asked for while the switch is off is dropped.
    EXPECT_EQ(speakers->played.size(), 1u);
    EXPECT_EQ(speakers->music, "");
    // The game may change its music while it is off: switching on plays the latest.
    eng::Audio::Music("music_b");
    EXPECT_EQ(speakers->music, "");
    // What is stored is "off", so 1 means silenced.
    EXPECT_EQ(settings->GetInt(eng::Audio::kSoundOffKey), 1);
    EXPECT_EQ(settings->GetInt(eng::Audio::kMusicOffKey), 1);

    // The next run reads the same settings.
    Open();
    // Read before any switch is touched in this run, so the answer can only come from the
    // settings.
    EXPECT_FALSE(eng::Audio::SoundOn());
    EXPECT_FALSE(eng::Audio::MusicOn());
    eng::Audio::Music("music_b");
    eng::Audio::SetMusicOn(true);
    EXPECT_EQ(speakers->music, "music_b");
    eng::Audio::SetSoundOn(true);
    eng::Audio::Play("bite");
    // These speakers were made by the second Open, so the one entry is the bite just played and
    // nothing from the first run.
    EXPECT_EQ(speakers->played.size(), 1u);
}

TEST_F(AudioRun, ANameTheCatalogueLacksIsLoggedOnceAndNotPlayed) {
    Open();
    eng::Audio::Play("nothing");
    eng::Audio::Play("nothing");
    eng::Audio::Music("no_music");
    EXPECT_TRUE(speakers->played.empty());
    EXPECT_EQ(speakers->music, "");
    int lines = 0;
    // Adds 1 for each line with the quoted name, so two calls with the same unknown name must give
    // a total of 1.
    for (auto& l : eng::Log::Lines()) lines += l.find("\"nothing\"") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(eng::Log::Has("sound: \"no_music\" is not in the sound catalogue"));
}

TEST_F(AudioRun, BlipsKeepAPitchPerCharacterUnlessScrambled) {
    Open();
    const std::u32string line = U"番茄想吃一个苹果苹果苹果";
    std::set<int> clear, scrambled;
    for (char32_t c : line) clear.insert(eng::Audio::BlipPitch(uint32_t(c)));
    // The line has eight different characters, and they must spread over at least four pitches.
    EXPECT_GT(clear.size(), 3u);  // a babble, not one note
    // One character again and again: one pitch, or many once scrambled.
    for (uint32_t i = 1; i <= 12; ++i) {
        EXPECT_EQ(eng::Audio::BlipPitch(U'果'), eng::Audio::BlipPitch(U'果'));
        scrambled.insert(eng::Audio::BlipPitch(U'果', i));
    }
    // Twelve scramble values for one character must reach at least four pitches, while without one
    // it keeps a single pitch.
    EXPECT_GT(scrambled.size(), 3u);
    eng::Audio::Blip("v", U'果');
    ASSERT_EQ(speakers->played.size(), 1u);
    // A blip plays the voice's name, an underscore and the character's pitch, which is why the
    // catalogue needs every numbered name.
    EXPECT_EQ(speakers->played[0].name, "v_" + std::to_string(eng::Audio::BlipPitch(U'果')));
}

}  // namespace
