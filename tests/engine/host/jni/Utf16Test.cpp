/*
 * Checks the conversions between the engine's UTF-8, Java's UTF-16 and the modified UTF-8 that JNI
 * uses for names. Broken input must never fail: it turns into U+FFFD, which is EF BF BD in UTF-8.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/host/jni/Utf16.h"

using namespace eng::jni;

namespace {

struct Case {
    const char* what;
    std::string utf8;
    std::u16string utf16;
    std::string back;  // UTF-8 after the round trip
};

TEST(Utf16, TextCrossesBothWaysAndBrokenSequencesBecomeReplacements) {
    const Case cases[] = {
        {"ASCII", "ADSS", u"ADSS", "ADSS"},
        {"empty", "", u"", ""},
        {"Chinese", "客服邮箱", u"客服邮箱", "客服邮箱"},
        {"beyond U+FFFF: a surrogate pair", "a😀b", u"a\xD83D\xDE00" u"b", "a😀b"},
        {"a lone continuation byte", "a\x80" "b", u"a\xFFFD" u"b", "a\xEF\xBF\xBD" "b"},
        {"a cut sequence before ASCII", "\xE5\xAE" "b", u"\xFFFD" u"b", "\xEF\xBF\xBD" "b"},
        {"a cut sequence at the end", "a\xF0\x9F\x98", u"a\xFFFD", "a\xEF\xBF\xBD"},
        {"an overlong slash", "\xC0\xAF", u"\xFFFD", "\xEF\xBF\xBD"},
        {"a surrogate written as UTF-8", "\xED\xA0\x80", u"\xFFFD", "\xEF\xBF\xBD"},
        {"a NUL inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ToUtf16(c.utf8), c.utf16);
        // The round trip equals the input except in the rows with broken bytes, where the
        // replacement stays.
        EXPECT_EQ(FromUtf16(ToUtf16(c.utf8)), c.back);
    }
}

TEST(Utf16, HalvesWithoutTheirOtherHalfFromJavaBecomeReplacements) {
    EXPECT_EQ(FromUtf16(u"a\xD83D"), "a\xEF\xBF\xBD");
    EXPECT_EQ(FromUtf16(u"\xDE00" u"b"), "\xEF\xBF\xBD" "b");
    // The first D83D has no partner and is replaced; the second pairs with DE00 and gives 😀.
    EXPECT_EQ(FromUtf16(u"\xD83D\xD83D\xDE00"), "\xEF\xBF\xBD😀");
}

TEST(Utf16, ModifiedUtf8WritesPairsAsTwoHalvesAndNulAsTwoBytes) {
    EXPECT_EQ(ToModifiedUtf8("ShowShopAD"), "ShowShopAD");
    EXPECT_EQ(ToModifiedUtf8("客"), "客");
    // U+1F600 is D83D DE00 in UTF-16, and each half is written as three bytes of its own.
    EXPECT_EQ(ToModifiedUtf8("😀"), "\xED\xA0\xBD\xED\xB8\x80");
    // A zero byte would end a C string early, so NUL becomes C0 80.
    EXPECT_EQ(ToModifiedUtf8(std::string("a\0b", 3)), "a\xC0\x80" "b");
}

}  // namespace
