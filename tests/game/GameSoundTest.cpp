/*
 * Drives the real game on recording speakers and checks the sounds, music, volumes and vibrations
 * that reach them. A case sets up a run, calls Mark() just before the step it looks at, and
 * compares what Since() returns with the expected name. A new run gets new speakers, while the
 * store and the settings carry over unless a test replaces or clears them. The last tests work the
 * start screen's sound panel and launch again to see what was kept.
 */
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/game/anger/AngerFixture.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/ui/Slider.h"
#include "game/props/Props.h"
#include "game/state/TxtReader.h"

namespace {

// The real game with its sounds recorded.
class GameSounds : public AngerFixture {
public:
    // The cases of a table drive the game from outside the fixture.
    using AngerFixture::EndShown;
    using AngerFixture::EnterBoss;
    using AngerFixture::FeedWanted;
    using AngerFixture::FeedWrongAtNine;
    using AngerFixture::LastFoodOfLevelSix;
    using AngerFixture::PoisonDish;
    using GameFixture::DealBaggedAndDark;
    using GameFixture::Feed;
    using GameFixture::TapFood;
    using GameFixture::UntilCanDrag;
    using GameRun::head;
    // Sounds played from here on are the ones a case looks at.
    void Mark() { mark = speakers->played.size(); }
    // Names in the order played. The mark is an index into the current run's record, so after a
    // new run it has to be set again before this is asked.
    std::vector<std::string> Since() const {
        std::vector<std::string> out;
        for (size_t i = mark; i < speakers->played.size(); ++i) out.push_back(speakers->played[i].name);
        return out;
    }
    // Typewriter blips are told from the other sounds by their name alone: rfind from position 0
    // can match only at the start, so it is a prefix test.
    std::vector<std::string> BlipsSince() const {
        std::vector<std::string> out;
        for (auto& n : Since())
            if (n.rfind("voice_", 0) == 0) out.push_back(n);
        return out;
    }
    // Only notes the prop; Open() puts it in the store, so this comes first. It replaces what was
    // noted before, so a run gets one kind of prop this way: OwnProp(2, 1) becomes props2 = 1.
    void OwnProp(int index, int count) { props = {{"props" + std::to_string(index), count}}; }
    // merge moves the noted props into the launch values, and a key already given in `stored`
    // keeps its value there. The moved entries are gone from props afterwards.
    void Open(std::map<std::string, int32_t> stored = {}) {
        stored.merge(props);
        Launch(7, stored);
        UntilCanDrag();
    }
    // Reaches the prop by `index` taps on Right, which only works while the selection still stands
    // at the first prop. The mark comes after those taps, so their sounds are not counted as the
    // prop's.
    void UseProp(int index) {
        for (int i = 0; i < index; ++i) head->Tap("Canvas/Panel_Text/Right");
        Mark();
        head->Tap("Canvas/Panel_Text/Button_Props");
    }
    // The first tap picks the food up, the second puts it in the juicer. Combining takes a tap of
    // its own.
    void Juice(int dish) {
        TapFood(dish);
        head->Tap("Table/DishJuicer/Juicer");
    }
    // Points must be in the store before the run begins. The mark falls between opening the shop
    // and tapping the slot, so what is heard belongs to the purchase: with 100 points it goes
    // through, with 0 it is refused.
    void StartScreen(int points) {
        store->SetInt("points", points);
        NewRun(7);
        app->Begin(0);
        head.emplace(*app);
        head->Frames(2);
        head->Tap("Canvas/Panel_Main/Shop");
        Mark();
        head->Tap("Canvas/Panel_Shop/Shop/Slot0");
    }
    // Counts UTF-8 characters by skipping continuation bytes, those whose top two bits are 10.
    // "番茄" is six bytes but counts as 2.
    static size_t CodePoints(const std::string& s) {
        size_t n = 0;
        for (unsigned char c : s) n += (c & 0xC0) != 0x80;
        return n;
    }
    // Index of the first sound that counts; 0 takes in the run's whole record.
    size_t mark = 0;
    std::map<std::string, int32_t> props;
};

// Every row is played from its own launch on a new store. The expected sound has to be among those
// heard, not the only one, since a step may set off several.
TEST_F(GameSounds, EachEventPlaysItsSound) {
    struct Case {
        const char* event;
        std::function<void(GameSounds&)> act;
        const char* sound;
    };
    const Case cases[] = {
        {"a button", [](GameSounds& t) { t.StartScreen(0); }, "button"},
        {"a pick-up", [](GameSounds& t) { t.Open(); t.Mark(); t.TapFood(0); }, "pickup"},
        {"a put back", [](GameSounds& t) { t.Open(); t.TapFood(0); t.Mark(); t.head->Tap(DishPath(0)); }, "putback"},
        {"feeding", [](GameSounds& t) { t.Open(); t.TapFood(0); t.Mark(); t.Feed(); }, "feed"},
        {"a bite", [](GameSounds& t) { t.Open(); t.TapFood(0); t.Mark(); t.Feed(); t.head->Frame(); }, "bite"},
        {"a right food", [](GameSounds& t) { t.Open(); t.Mark(); t.FeedWanted(); t.head->WaitSeconds(2.1f); }, "right"},
        {"a wrong food",
         [](GameSounds& t) {
             t.Open();
             t.Mark();
             // The dish after the wanted one, wrapping round: wanted 2 gives 0.
             t.TapFood((WantedDish() + 1) % 3);
             t.Feed();
             // The record is read as soon as the case returns, so the time until the verdict has
             // to pass in here.
             t.head->WaitSeconds(2.1f);
         },
         "wrong"},
        {"the juicer takes a food", [](GameSounds& t) { t.Open(); t.Mark(); t.Juice(0); }, "juicer"},
        {"the empty table",
         [](GameSounds& t) {
             t.Open();
             // With dishes 0 and 1 hidden, dish 2 holds the last food, and juicing it empties the
             // table.
             Food(0).SetShown(false);
             Food(1).SetShown(false);
             t.Mark();
             t.Juice(2);
         },
         "empty"},
        {"combining", [](GameSounds& t) { t.Open(); t.Juice(0); t.Juice(1); t.Mark(); t.head->Tap("Table/DishJuicer/Button_Combine"); },
         "combine"},
        {"combining with one food", [](GameSounds& t) { t.Open(); t.Juice(0); t.Mark(); t.head->Tap("Table/DishJuicer/Button_Combine"); },
         "refused"},
        {"a bag cut",
         [](GameSounds& t) {
             // The prop and the level are both launch values, and bags come only from level 2 on,
             // so the order is own, open, deal, use.
             t.OwnProp(0, 1);
             t.Open({{"level", 2}});
             t.DealBaggedAndDark();
             t.UseProp(0);
         },
         "bagcut"},
        {"scissors with no bag", [](GameSounds& t) { t.OwnProp(0, 1); t.Open(); t.UseProp(0); }, "refused"},
        {"the flashlight",
         [](GameSounds& t) {
             t.OwnProp(1, 1);
             t.Open();
             // The darkness is put up by hand, mask and first child, so the case needs neither a
             // higher level nor a chance draw.
             t.head->At("Canvas/Mask").SetShown(true);
             t.head->At("Canvas/Mask").GetChild(0)->SetShown(true);
             t.UseProp(1);
         },
         "flashlight"},
        {"the radio", [](GameSounds& t) { t.OwnProp(2, 1); t.Open(); GM().foodManager->isFuzzySound = true; t.UseProp(2); }, "radio"},
        {"the candy", [](GameSounds& t) { t.OwnProp(3, 1); t.Open({{"anger", 4}}); t.UseProp(3); }, "candy"},
        {"a prop none are left of", [](GameSounds& t) { t.Open(); t.UseProp(3); }, "refused"},
        {"a knife cut", [](GameSounds& t) { t.OwnProp(4, 1); t.Open(); t.UseProp(4); }, "knife"},
        {"a purchase", [](GameSounds& t) { t.StartScreen(100); }, "purchase"},
        {"a purchase without the points", [](GameSounds& t) { t.StartScreen(0); }, "refused"},
        {"the level passed",
         [](GameSounds& t) {
             t.Open();
             // Set to 1, a single right food is enough to end the level.
             DM().nums[1] = 1;
             t.Mark();
             t.FeedWanted();
             // A failed ASSERT leaves only this lambda; the loop still checks the sounds and goes
             // on to the next row.
             ASSERT_TRUE(t.head->RunUntil([&] { return t.head->At("Panel_End/Image_End").IsShownItself(); }));
         },
         "levelup"},
        {"anger max", [](GameSounds& t) { t.FeedWrongAtNine(7, {}); }, "angermax"},
        {"the boss's entry",
         [](GameSounds& t) {
             // The argument decides where the last food leads: 3 brings the boss, 0 brings ending
             // 5 further down.
             t.LastFoodOfLevelSix(3);
             t.Mark();
             t.FeedWanted();
             ASSERT_TRUE(t.head->RunUntil([] { return Boss().isEnterBoss; }));
         },
         "boss"},
        {"a poison hit", [](GameSounds& t) { t.EnterBoss(); t.Mark(); t.TapFood(t.PoisonDish()); }, "poison"},
        {"a heal", [](GameSounds& t) { t.EnterBoss(); t.Mark(); t.TapFood((t.PoisonDish() + 1) % 3); }, "heal"},
        {"the white fade",
         [](GameSounds& t) {
             t.EnterBoss();
             // So little blood is left that one poison hit finishes the boss.
             Boss().boss_BloodValue = 0.05f;
             t.Mark();
             t.TapFood(t.PoisonDish());
             t.head->Frames(2);
         },
         "whitefade"},
        {"ending 3",
         [](GameSounds& t) {
             t.EnterBoss();
             // With anger already at 9, the one poison tap brings the ending instead of just a
             // hit.
             Boss().anger = 9;
             t.Mark();
             t.TapFood(t.PoisonDish());
             ASSERT_TRUE(t.head->RunUntil([&] { return t.EndShown(); }));
         },
         "ending3"},
        {"ending 5",
         [](GameSounds& t) {
             t.LastFoodOfLevelSix(0);
             t.Mark();
             t.FeedWanted();
             ASSERT_TRUE(t.head->RunUntil([&] { return t.EndShown(); }));
         },
         "ending5"},
        {"ending 6",
         [](GameSounds& t) {
             t.Open();
             // With the count at 9, emptying the table once more brings the ending.
             DM().nofoodCount = 9;
             Food(0).SetShown(false);
             Food(1).SetShown(false);
             t.Mark();
             t.Juice(2);
             ASSERT_TRUE(t.head->RunUntil([&] { return t.EndShown(); }));
         },
         "ending6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // Some rows never call Mark(), as "anger max" does not; from 0 they are judged on their
        // run's whole record.
        mark = 0;
        props.clear();
        // Replaced before the case acts, because a run takes the store when it is made. Points,
        // levels and props of the row before would otherwise carry over.
        store = std::make_shared<eng::MemoryStore>();
        // chanceDraw is static and outlives a run: the bag row fixes it at 0, and the rows after
        // it must not inherit that.
        game::FoodManager::chanceDraw = {};
        c.act(*this);
        const auto heard = Since();
        EXPECT_TRUE(Contains(heard, c.sound)) << ::testing::PrintToString(heard);
        for (auto& l : eng::Log::Lines()) EXPECT_EQ(l.find("sound catalogue"), std::string::npos) << l;
    }
}

// speakers->music is the track playing now, not a record, so each check follows directly on the
// step that changes the mood. Empty means silence.
TEST_F(GameSounds, TheMusicFollowsTheMood) {
    Open();
    EXPECT_EQ(speakers->music, "music_light");
    FeedWrongAtNine(7, {});
    EXPECT_EQ(speakers->music, "music_tense");
    LastFoodOfLevelSix(0);
    FeedWanted();
    ASSERT_TRUE(head->RunUntil([&] { return EndShown(); }));
    EXPECT_EQ(speakers->music, "");
}

TEST_F(GameSounds, TheTypewriterBlipsOncePerCharacterInTheTomatosMood) {
    // Characters of one, three and four bytes: 11 code points in 18 bytes, so blipping per byte
    // would show up in the count.
    const std::string line = "番茄 wants 🍎!";
    struct Case {
        const char* mood;
        std::function<void()> set;
        const char* voice;
    };
    const Case cases[] = {
        {"calm", [] {}, "voice_normal_"},
        {"anger max", [] { DM().isEnterAngerMax = true; }, "voice_angry_"},
        {"the boss fight", [] { Boss().isEnterBoss = true; }, "voice_boss_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mood);
        Open();
        // The mood is set after Open(), since a launch makes new managers and a flag set earlier
        // would be lost with the old ones.
        c.set();
        Mark();
        DM().StartSequence(DM().TextDeal(line, 0, 0.1f, 0, false));
        head->WaitSeconds(2.0f);
        // The whole line must be out before blips are counted against it; a line still typing
        // would come up short.
        ASSERT_EQ(DM().dialog_Text->text, line);
        const auto blips = BlipsSince();
        EXPECT_EQ(blips.size(), CodePoints(line));
        for (auto& b : blips) EXPECT_EQ(b.rfind(c.voice, 0), 0u) << b;
        // The same character sounds the same each time: the two spaces.
        EXPECT_EQ(blips[2], blips[8]);
    }
    // Muted: the line types as ever, without a sound.
    Open();
    // Comes after the moods because the mute is kept in the settings and would silence later
    // launches in this test.
    eng::Audio::SetSoundOn(false);
    Mark();
    DM().StartSequence(DM().TextDeal(line, 0, 0.1f, 0, false));
    head->WaitSeconds(2.0f);
    EXPECT_EQ(DM().dialog_Text->text, line);
    EXPECT_TRUE(Since().empty());
}

TEST_F(GameSounds, AGarbledRequestBlipsInStaticAndTheRadiosRepeatSpeaksClearly) {
    OwnProp(2, 1);
    Open();
    // Garbling is switched on by hand and the request typed again, as the one typed during Open()
    // was not under this flag.
    GM().foodManager->isFuzzySound = true;
    Mark();
    DM().StartSequence(DM().SetEatText());
    UntilCanDrag();
    const std::string garbled = DM().strs[0] + DM().fuzzy;
    auto blips = BlipsSince();
    EXPECT_EQ(blips.size(), CodePoints(garbled));
    for (auto& b : blips) EXPECT_EQ(b.rfind("voice_static_", 0), 0u) << b;
    // "XXX": the same letter, scrambled into different pitches somewhere along the line.
    std::set<std::string> kinds(blips.begin(), blips.end());
    // Three or more different blips are needed.
    EXPECT_GT(kinds.size(), 2u);

    // UseProp marks anew just before the tap, so the blips below belong to the repeat alone.
    UseProp(2);
    UntilCanDrag();
    const auto said = game::TxtReader::GetContent(GM().eatFoodName);
    ASSERT_TRUE(said.has_value());
    blips = BlipsSince();
    // Both requests open with strs[0]; only the rest differs, the garbled text before and the
    // food's own words now.
    EXPECT_EQ(blips.size(), CodePoints(DM().strs[0] + *said));
    for (auto& b : blips) EXPECT_EQ(b.rfind("voice_normal_", 0), 0u) << b;
}

// An ending empties the store but leaves the settings, which are a separate store. The key says
// "off", so a missing one reads 0 and means on; that is why sound is still on at the end.
TEST_F(GameSounds, TheSoundSettingsSurviveAnEndingsWipe) {
    Open();
    eng::Audio::SetMusicOn(false);
    LastFoodOfLevelSix(0);
    FeedWanted();
    ASSERT_TRUE(head->RunUntil([&] { return EndShown(); }));
    EXPECT_TRUE(store->All().empty());
    EXPECT_EQ(settings->GetInt(eng::Audio::kMusicOffKey), 1);
    NewRun(7);
    EXPECT_FALSE(eng::Audio::MusicOn());
    EXPECT_TRUE(eng::Audio::SoundOn());
}

}  // namespace

namespace {

TEST_F(GameSounds, TheStartScreensSwitchesOpenThePanelWhoseSwitchesFlipTheSettings) {
    NewRun(7);
    app->Begin(0);
    head.emplace(*app);
    head->Frames(2);
    EXPECT_EQ(speakers->music, "music_light");
    // The labels end in 开 for on and 关 for off: they show the present state, not what a tap would
    // do.
    EXPECT_EQ(TextAt("Canvas/Panel_Main/Button_Music"), "音乐:开");
    EXPECT_EQ(TextAt("Canvas/Panel_Main/Button_Sound"), "音效:开");
    EXPECT_FALSE(head->At("Canvas/Panel_Sound").IsShown());
    head->Tap("Canvas/Panel_Main/Button_Music");
    ASSERT_TRUE(head->At("Canvas/Panel_Sound").IsShown()) << "the switch opens the panel";
    EXPECT_EQ(settings->GetInt(eng::Audio::kMusicOffKey), 0) << "and flips nothing";
    head->Tap("Canvas/Panel_Sound/Card/Button_Music");
    EXPECT_EQ(TextAt("Canvas/Panel_Sound/Card/Button_Music"), "音乐:关");
    EXPECT_EQ(speakers->music, "");
    EXPECT_EQ(settings->GetInt(eng::Audio::kMusicOffKey), 1);
    head->Tap("Canvas/Panel_Sound/Card/Button_Sound");
    EXPECT_EQ(speakers->volumes, (eng::Volumes{0, 0, 0})) << "the mutes mute, whatever the volumes";
    head->Tap("Canvas/Panel_Sound/Card/Button_Close");
    EXPECT_FALSE(head->At("Canvas/Panel_Sound").IsShown());
    EXPECT_EQ(TextAt("Canvas/Panel_Main/Button_Music"), "音乐:关") << "the start screen's switches show what changed";
    EXPECT_EQ(TextAt("Canvas/Panel_Main/Button_Sound"), "音效:关");
    // Marked after the panel is closed, so the silence is that of an ordinary button under the
    // mute.
    Mark();
    head->Tap("Canvas/Panel_Main/Shop");
    EXPECT_TRUE(Since().empty());
    // A new launch shows what was chosen.
    NewRun(7);
    app->Begin(0);
    head.emplace(*app);
    head->Frames(2);
    EXPECT_EQ(TextAt("Canvas/Panel_Main/Button_Music"), "音乐:关");
    head->Tap("Canvas/Panel_Main/Button_Sound");
    EXPECT_EQ(TextAt("Canvas/Panel_Sound/Card/Button_Sound"), "音效:关");
    // Turning music back on starts the track at once, without a new launch.
    head->Tap("Canvas/Panel_Sound/Card/Button_Music");
    EXPECT_EQ(speakers->music, "music_light");
}

// A slider answers a tap where it lands and a drag wherever the pointer
// goes; the volume is kept in the settings, mixed at once (its square), and
// shown again at the next launch.
TEST_F(GameSounds, TheVolumeSlidersSetWhatIsMixed) {
    struct Case {
        const char* slider;
        const char* key;
        // A pointer to member lets one loop body read a different gain for each slider.
        float eng::Volumes::*gain;
    };
    const Case cases[] = {
        {"Slider_Effects", eng::Audio::kEffectsVolumeKey, &eng::Volumes::effects},
        {"Slider_Voice", eng::Audio::kVoiceVolumeKey, &eng::Volumes::voice},
        {"Slider_Music", eng::Audio::kMusicVolumeKey, &eng::Volumes::music},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        // The settings outlive a run, so the 80 left by the slider before would spoil the
        // full-volume check.
        settings->DeleteAll();
        NewRun(7);
        app->Begin(0);
        head.emplace(*app);
        head->Frames(2);
        EXPECT_EQ(speakers->volumes, eng::Volumes{}) << "full volume before any change";
        head->Tap("Canvas/Panel_Main/Button_Sound");
        const std::string path = std::string("Canvas/Panel_Sound/Card/") + c.slider;
        const eng::Object& slider = head->At(path);
        const eng::Vec2 mid = slider.rect.WorldPosition();
        const float width = slider.rect.Size().x * slider.rect.WorldScale().x;
        // Turns a share of the track into a point, 0 being the left end and 1 the right: 0.25 lies
        // a quarter width left of the middle, and 1.4 lies beyond the right end. It uses copies of
        // the position and width, while `slider` itself belongs to this run and is gone after the
        // next NewRun.
        auto at = [&](float share) { return eng::Vec2{mid.x + (share - 0.5f) * width, mid.y}; };
        head->TapAt(at(0.25f));
        EXPECT_EQ(settings->GetInt(c.key), 25);
        // The setting holds 25 of 100, and the gain is 0.25 * 0.25 = 0.0625.
        EXPECT_NEAR(speakers->volumes.*c.gain, 0.0625f, 1e-4f);
        EXPECT_EQ(TextAt(path + "_Value"), "25");
        // A drag from the middle, out past the right end, back to 80 %.
        head->DownAt(at(0.5f));
        EXPECT_EQ(settings->GetInt(c.key), 50);
        head->Point(at(1.4f));
        head->Frame();
        EXPECT_EQ(settings->GetInt(c.key), 100) << "past the end is the end";
        head->Point(at(0.8f));
        head->UpAt(at(0.8f));
        EXPECT_EQ(settings->GetInt(c.key), 80);
        EXPECT_NEAR(speakers->volumes.*c.gain, 0.64f, 1e-4f);
        head->Point(at(0.1f));
        head->Frames(2);
        EXPECT_EQ(settings->GetInt(c.key), 80) << "a pointer moved after the lift moves nothing";
        NewRun(7);
        app->Begin(0);
        head.emplace(*app);
        head->Frames(2);
        // Checked before the panel is opened: the launch itself applies the kept volume, 0.8 * 0.8
        // = 0.64.
        EXPECT_NEAR(speakers->volumes.*c.gain, 0.64f, 1e-4f) << "the next launch mixes at the kept volume";
        head->Tap("Canvas/Panel_Main/Button_Music");
        EXPECT_EQ(TextAt(path + "_Value"), "80");
        EXPECT_FLOAT_EQ(head->At(path).Get<eng::Slider>()->value, 0.8f);
    }
}

// With vibration on (the default) every button's tap buzzes briefly; the
// switch turns it off for good.
TEST_F(GameSounds, ATapVibratesUntilTheSwitchTurnsItOff) {
    NewRun(7);
    app->Begin(0);
    head.emplace(*app);
    head->Frames(2);
    head->Tap("Canvas/Panel_Main/Button_Sound");
    EXPECT_EQ(speakers->vibrations, (std::vector<int>{eng::Audio::kTapVibrateMs}));
    head->Tap("Canvas/Panel_Sound/Card/Button_Vibrate");
    EXPECT_EQ(TextAt("Canvas/Panel_Sound/Card/Button_Vibrate"), "震动:关");
    EXPECT_EQ(settings->GetInt(eng::Audio::kVibrateOffKey), 1);
    // Counted after the switch has been tapped, so the comparison does not depend on whether that
    // tap itself buzzed.
    const size_t before = speakers->vibrations.size();
    head->Tap("Canvas/Panel_Sound/Card/Button_Close");
    head->Tap("Canvas/Panel_Main/Button_Music");
    EXPECT_EQ(speakers->vibrations.size(), before);
    NewRun(7);
    EXPECT_FALSE(eng::Audio::VibrateOn());
    eng::Audio::SetVibrateOn(true);
    eng::Audio::TapVibrate();
    // The new run's speakers start with an empty record and no button has been tapped, so the one
    // entry is the direct call's.
    EXPECT_EQ(speakers->vibrations.size(), 1u);
}

}  // namespace
