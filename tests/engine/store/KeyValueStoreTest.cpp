/*
 * Holds the memory store and the file store to one set of expectations, written against the
 * KeyValueStore interface. A StoreKind tells how to make a store and how to open it again, and the
 * fixture makes one for each test. Tests about the next launch flush first, since reopening sees
 * just what was flushed. A separate test at the end covers the memory store's own text and what it
 * logs when that text is cut short.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tests/engine/base/TempDir.h"
#include "engine/base/Log.h"
#include "engine/platform/posix/FileStore.h"
#include "engine/store/MemoryStore.h"

using namespace eng;

// Both stores must behave the same to the game: a bot on a MemoryStore plays
// exactly as a player on the desktop file.
struct StoreKind {
    // Used twice: as the ending of the test name, as in
    // Stores/StoreContract.AllIsSortedByKey/File, and to pick the file-only branch in one test.
    // GoogleTest wants it unique and free of spaces and punctuation.
    const char* name;
    std::function<std::unique_ptr<KeyValueStore>(const TempDir&)> make;
    // The store as the next launch opens it, from what `old` flushed.
    std::function<std::unique_ptr<KeyValueStore>(const TempDir&, const KeyValueStore& old)> reopen;
};

class StoreContract : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { store = GetParam().make(dir); }
    // Declared before the store so that it is destroyed after it: the store never outlives its
    // folder.
    TempDir dir;
    std::unique_ptr<KeyValueStore> store;
};

TEST_P(StoreContract, AbsentKeyReadsZeroOrFallback) {
    EXPECT_EQ(store->GetInt("points"), 0);
    EXPECT_EQ(store->GetInt("points", 7), 7);
    EXPECT_FALSE(store->HasKey("points"));
    EXPECT_TRUE(store->All().empty());
}

TEST_P(StoreContract, WrittenValuesReadBack) {
    const std::pair<const char*, int32_t> cases[] = {
        {"points", 120}, {"props3", 1}, {"zero", 0}, {"neg", -5},
        {"max", INT32_MAX}, {"min", INT32_MIN},
    };
    for (auto [key, value] : cases) store->SetInt(key, value);
    for (auto [key, value] : cases) {
        // No case stores 99, so a lost key shows up as 99 and cannot pass for a stored value, not
        // even for the stored 0.
        EXPECT_EQ(store->GetInt(key, 99), value) << key;
        EXPECT_TRUE(store->HasKey(key)) << key;
    }
    EXPECT_EQ(store->All().size(), std::size(cases));
}

TEST_P(StoreContract, StoredZeroIsPresentAndBeatsFallback) {
    store->SetInt("points", 0);
    EXPECT_TRUE(store->HasKey("points"));
    EXPECT_EQ(store->GetInt("points", 7), 0);
}

TEST_P(StoreContract, OverwriteKeepsLastValue) {
    store->SetInt("points", 1);
    store->SetInt("points", 2);
    EXPECT_EQ(store->GetInt("points"), 2);
    EXPECT_EQ(store->All().size(), 1u);
}

TEST_P(StoreContract, DeleteAllForgetsEveryKey) {
    store->SetInt("points", 1);
    store->SetInt("props3", 2);
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("points"));
    EXPECT_EQ(store->GetInt("props3"), 0);
    EXPECT_TRUE(store->All().empty());
    // Emptying is not closing: the same store must take new writes afterwards.
    store->SetInt("points", 3);
    EXPECT_EQ(store->GetInt("points"), 3);
}

// A key holds a number or a text, whichever was stored last; a file store
// keeps both across a reopen.
TEST_P(StoreContract, AKeyHoldsANumberOrATextWhicheverCameLast) {
    store->SetText("font", "/fonts/a.ttc");
    store->SetInt("points", 4);
    EXPECT_TRUE(store->HasKey("font"));
    EXPECT_EQ(store->GetText("font"), "/fonts/a.ttc");
    EXPECT_EQ(store->GetInt("font", 7), 7) << "a text is no number";
    EXPECT_EQ(store->GetText("points", "none"), "none") << "a number is no text";
    // All lists numbers only, so the text under "font" is left out although HasKey finds it.
    EXPECT_EQ(store->All(), (std::map<std::string, int32_t>{{"points", 4}}));
    store->SetInt("font", 1);
    EXPECT_EQ(store->GetText("font", "none"), "none");
    // Back from number to text: the old 1 must be gone from both GetInt and All, which leaves
    // "points" as the one number.
    store->SetText("font", "/fonts/b.ttc");
    EXPECT_EQ(store->GetInt("font", 7), 7);
    EXPECT_EQ(store->All().size(), 1u);
    store->Flush();
    // Calling make again opens the same path for the file kind, but would give an empty store for
    // the memory kind. The old store is released first, so two never share the file here.
    if (std::string(GetParam().name) == "File") {
        store.reset();
        store = GetParam().make(dir);
        EXPECT_EQ(store->GetText("font"), "/fonts/b.ttc");
        EXPECT_EQ(store->GetInt("points"), 4);
    }
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("font"));
}

TEST_P(StoreContract, AllIsSortedByKey) {
    store->SetInt("b", 2);
    store->SetInt("a", 1);
    store->SetInt("c", 3);
    std::map<std::string, int32_t> want{{"a", 1}, {"b", 2}, {"c", 3}};
    EXPECT_EQ(store->All(), want);
}

TEST_P(StoreContract, TheNextLaunchReadsWhatWasFlushedAndNothingElse) {
    store->SetInt("points", 120);
    store->SetInt("props3", -1);
    store->Flush();
    store->SetInt("level", 4);  // never flushed: the launch ended without its frame's flush
    // The first store is still alive and still holds level 4, so this shows that reopening takes
    // the flushed state and not the live one.
    auto next = GetParam().reopen(dir, *store);
    EXPECT_EQ(next->All(), (std::map<std::string, int32_t>{{"points", 120}, {"props3", -1}}));

    next->DeleteAll();
    next->Flush();
    // Deleting has to be flushed like any write. The store passed on is next, not the first one,
    // because the memory kind reopens from the text of the store it is given.
    EXPECT_TRUE(GetParam().reopen(dir, *next)->All().empty());
}

// A key the text cannot hold is refused by every store, not kept in memory
// only to vanish at the next launch.
TEST_P(StoreContract, AKeyTheTextCannotHoldIsRefused) {
    for (const char* key : {"", "a=b", "two\nlines", "cr\r"}) {
        store->SetInt(key, 1);
        EXPECT_FALSE(store->HasKey(key)) << key;
    }
    // Catches a refused key that was kept under some other name, which the HasKey checks above
    // would miss.
    EXPECT_TRUE(store->All().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Stores, StoreContract,
    ::testing::Values(
        StoreKind{"Memory", [](const TempDir&) { return std::make_unique<MemoryStore>(); },
                  [](const TempDir&, const KeyValueStore& old) {
                      // Text belongs to MemoryStore and not to the interface, hence the cast; a
                      // store of another kind would throw std::bad_cast here.
                      return std::make_unique<MemoryStore>(dynamic_cast<const MemoryStore&>(old).Text());
                  }},
        StoreKind{"File", [](const TempDir& d) { return std::make_unique<FileStore>(d.Path("store.txt")); },
                  [](const TempDir& d, const KeyValueStore&) {
                      return std::make_unique<FileStore>(d.Path("store.txt"));
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// The memory store opens on a text as the file store opens on its file.
TEST(MemoryStore, OpensOnAWrittenTextAndOnADamagedOneWithWhatCameBefore) {
    // The log is shared, so it is emptied first to make the line counts below speak for this test
    // alone.
    Log::Clear();
    MemoryStore first;
    first.SetInt("points", 7);
    first.SetInt("props1", 2);
    EXPECT_EQ(first.Text(), "") << "nothing written before the first flush";
    first.Flush();
    EXPECT_EQ(MemoryStore(first.Text()).All(), first.All());
    EXPECT_TRUE(Log::Lines().empty());

    // Cuts the text right where the name props1 begins. The points entry before it stays whole, so
    // it must be read back as 7, with a single log line about the damage.
    const std::string cut = first.Text().substr(0, first.Text().find("props1"));
    EXPECT_EQ(MemoryStore(cut).All(), (std::map<std::string, int32_t>{{"points", 7}}));
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines()[0].find("damaged"), std::string::npos) << Log::Lines()[0];
}
