// Which generation a text store plays when it opens, and when it writes over
// a damaged one: the rules every kept store (file, browser) shares.
#include "engine/store/TextStore.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/base/Log.h"
#include "engine/store/StoreText.h"

using namespace eng;

namespace {

// A store kept in two strings, whose keeping aside can be refused as a full
// browser storage refuses it.
class TwoTexts : public TextStore {
public:
    TwoTexts(std::optional<std::string> newest_, std::optional<std::string> previous_, bool room_)
        : newest(std::move(newest_)), previous(std::move(previous_)), room(room_) {
        Generation n, p;
        n.present = newest.has_value();
        n.text = newest.value_or("");
        p.present = previous.has_value();
        p.text = previous.value_or("");
        Open(n, p, "the test store");
    }
    std::optional<std::string> newest, previous;
    std::optional<std::string> aside;
    int saves = 0;

private:
    std::string KeepAside() override {
        if (!room) return "";
        aside = newest;
        return "aside-1";
    }
    void Save() override {
        ++saves;
        if (newestSound) previous = newest;
        newest = StoreText::Write(values, texts);
        newestSound = true;
    }
    bool room;
};

using Values = std::map<std::string, int32_t>;

const Values kBefore{{"level", 4}, {"points", 500}};
const Values kNewest{{"level", 5}, {"points", 620}};
const std::string kBeforeText = StoreText::Write(kBefore);
const std::string kNewestText = StoreText::Write(kNewest);
// The newest with one value's digit changed (its check no longer holds), and cut after its first value.
const std::string kFlipped = [] {
    std::string t = kNewestText;
    t[t.find("level=5") + 6] = '7';
    return t;
}();
const std::string kCut = kNewestText.substr(0, kNewestText.find("points"));

struct OpenCase {
    const char* name;
    std::optional<std::string> newest, previous;
    bool room;
    Values plays;
    bool savedAtOnce;     // the damaged newest is written over at the start
    const char* logSays;  // "" when the start is quiet
};

class OpenGeneration : public ::testing::TestWithParam<OpenCase> {
protected:
    void SetUp() override { Log::Clear(); }
};

TEST_P(OpenGeneration, PlaysTheNewestSoundSave) {
    const OpenCase& c = GetParam();
    TwoTexts s(c.newest, c.previous, c.room);
    EXPECT_EQ(s.All(), c.plays);
    if (c.logSays[0] == '\0') {
        EXPECT_TRUE(Log::Lines().empty()) << Log::Lines()[0];
    } else {
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_NE(Log::Lines()[0].find(c.logSays), std::string::npos) << Log::Lines()[0];
    }
    EXPECT_EQ(s.saves, c.savedAtOnce ? 1 : 0);
    if (!c.room) {
        EXPECT_EQ(s.newest, c.newest) << "nothing was kept aside: nothing is written before a change";
    }
    if (c.room && c.savedAtOnce) {
        EXPECT_EQ(s.aside, c.newest) << "the damaged text is kept before it is written over";
    }

    // The next change writes what is played (and the change) as the newest,
    // and the save before stays a sound one: a damaged newest never becomes it.
    s.SetInt("anger", 1);
    s.Flush();
    Values want = c.plays;
    want["anger"] = 1;
    EXPECT_EQ(StoreText::Read(s.newest.value_or("")).values, want);
    if (s.previous) {
        StoreText::Contents prev = StoreText::Read(*s.previous);
        EXPECT_TRUE(prev.damage.empty() || s.previous == c.previous) << prev.damage;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenGeneration,
    ::testing::Values(
        OpenCase{"SoundNewest", kNewestText, kBeforeText, true, kNewest, false, ""},
        OpenCase{"SoundNewestDamagedBefore", kNewestText, kCut, true, kNewest, false, ""},
        OpenCase{"OneSoundSave", kNewestText, std::nullopt, true, kNewest, false, ""},
        OpenCase{"NothingStored", std::nullopt, std::nullopt, true, {}, false, ""},
        // Removed by hand to start over: the save before is not brought back.
        OpenCase{"MissingNewest", std::nullopt, kBeforeText, true, {}, false, ""},
        OpenCase{"FlippedNewest", kFlipped, kBeforeText, true, kBefore, true, "playing the save before it"},
        OpenCase{"CutNewest", kCut, kBeforeText, true, kBefore, true, "playing the save before it"},
        OpenCase{"FlippedNewestNoRoom", kFlipped, kBeforeText, false, kBefore, false, "the next change saves over it"},
        OpenCase{"CutNewestNoRoom", kCut, kBeforeText, false, kBefore, false, "the next change saves over it"},
        // Nothing sound: what the newest holds up to its fault is the best left.
        OpenCase{"CutNewestAlone", kCut, std::nullopt, true, {{"level", 5}}, true, "no save before it"},
        OpenCase{"CutNewestAloneNoRoom", kCut, std::nullopt, false, {{"level", 5}}, false, "the next change saves over it"},
        OpenCase{"BothDamaged", kCut, kFlipped, true, {{"level", 5}}, true, "damaged too"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
