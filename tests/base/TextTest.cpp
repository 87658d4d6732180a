/*
 * Tests the text helpers: decimal parsing with a ceiling, conversion between UTF-16 and UTF-8 and
 * how each treats broken input, trimming, and case-insensitive comparison that folds ASCII only.
 * Each table row carries its input into a failure message, so a failing row names itself.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/base/Text.h"

namespace {

TEST(Text, ParseDecimalReadsAsAtolAndSaturates) {
    // One past INT_MAX: the table shows 2147483648 is the first value clamped, and that digits
    // beyond even long long clamp to kMax or -kMax instead of wrapping.
    const long long kMax = static_cast<long long>(INT_MAX) + 1;
    struct Case {
        const char* text;
        long long nMax;
        long long expected;
    } cases[] = {
        {"", kMax, 0},
        {"abc", kMax, 0},
        {"45", kMax, 45},
        {" \t\n\v\f\r45", kMax, 45},
        {"+30", kMax, 30},
        {"-5", kMax, -5},
        {"12abc", kMax, 12},
        {"1,000", kMax, 1},
        {"0x20", kMax, 0},
        {"- 5", kMax, 0},  // the sign must touch the digits
        {"+-5", kMax, 0},
        {"\xA0"
         "5",
         kMax, 0},  // not white space in the C locale
        {"2147483647", kMax, 2147483647},
        {"2147483648", kMax, kMax},
        {"99999999999999999999999999", kMax, kMax},
        {"-99999999999999999999999999", kMax, -kMax},
        {"67108865", 67108865, 67108865},
        {"67108866", 67108865, 67108865},
        {"9223372036854775807", 67108865, 67108865},
    };
    // Parsing stops at the first character that is not a digit, so "1,000" gives 1 and "0x20"
    // gives 0; with nMax 67108865 the value itself is kept, and anything above it, even the
    // largest long long, comes back as that ceiling.
    for (const Case& c : cases) EXPECT_EQ(text::ParseDecimal(c.text, c.nMax), c.expected) << '"' << c.text << '"';
}

// With lone null, one unpaired surrogate anywhere makes the whole result nullopt; with a
// replacement text, each unpaired unit becomes that text and a valid pair after it still joins: of
// the two high surrogates in the last row, the first is alone and gives '?', the second pairs with
// the low.
TEST(Text, Utf16ToUtf8JoinsPairsAndRefusesOrReplacesLoneSurrogates) {
    struct Case {
        std::u16string in;
        const char* lone;
        std::optional<std::string> expected;
    } cases[] = {
        {u"", nullptr, ""},
        {u"a\u00e9\u65e5", nullptr, "a\xC3\xA9\xE6\x97\xA5"},
        {u"\U0001F600", nullptr, "\xF0\x9F\x98\x80"},  // a pair
        {u"\U00010000\U0010FFFF", nullptr, "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
        {std::u16string(1, char16_t(0xD83D)), nullptr, std::nullopt},  // high alone at the end
        {std::u16string{char16_t(0xD83D), u'a'}, nullptr, std::nullopt},
        {std::u16string(1, char16_t(0xDE00)), nullptr, std::nullopt},                 // low alone
        {std::u16string{char16_t(0xDE00), char16_t(0xD83D)}, nullptr, std::nullopt},  // reversed pair
        {std::u16string{u'x', char16_t(0xDE00), u'y'}, "?", "x?y"},
        {std::u16string{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)}, "?", "?\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.in));
        EXPECT_EQ(text::Utf16ToUtf8(c.in, c.lone), c.expected);
    }
}

// Each maximal broken part becomes one U+FFFD: a sequence cut short gives a single mark for all
// its bytes, while bytes that can start or continue no valid sequence (overlong leads, surrogates,
// beyond U+10FFFF) give one mark each; an embedded NUL passes through.
TEST(Text, Utf8ToUtf16JoinsSequencesAndReplacesEachMaximalBrokenPart) {
    const char16_t kBad = 0xFFFD;
    struct Case {
        std::string in;
        std::u16string expected;
    } cases[] = {
        {"", u""},
        {"a\xC3\xA9\xE6\x97\xA5", u"a\u00e9\u65e5"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", u"\U00010000\U0010FFFF"},
        {"\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80", u"\u0080\u07FF\u0800\uD7FF\uE000"},
        {std::string("\0x", 2), std::u16string(u"\0x", 2)},
        {"\x80", {kBad}},
        {"\xBF\x80", {kBad, kBad}},                      // each stray continuation byte
        {"\xC0\x80", {kBad, kBad}},                      // overlong: C0 and C1 never lead
        {"\xE0\x9F\xBF", {kBad, kBad, kBad}},            // overlong three bytes
        {"\xF0\x8F\xBF\xBF", {kBad, kBad, kBad, kBad}},  // overlong four bytes
        {"\xED\xA0\x80", {kBad, kBad, kBad}},            // a surrogate
        {"\xF4\x90\x80\x80", {kBad, kBad, kBad, kBad}},  // past U+10FFFF
        {"\xF5\x80", {kBad, kBad}},
        {"\xE6\x97x", {kBad, u'x'}},  // cut short: one mark for the part
        {"\xF0\x9F\x98", {kBad}},     // cut short at the end
        {"\xF0\x9F\xE6\x97\xA5", {kBad, u'\u65e5'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.in));
        EXPECT_EQ(text::Utf8ToUtf16(c.in), c.expected);
    }
}

// Trim strips only space and tab unless given a set, so CR and LF stay by default; IEquals and
// IStartsWith fold ASCII letters only, and a prefix longer than the text gives false.
TEST(Text, TrimAndAsciiCaseFolding) {
    EXPECT_EQ(text::Trim("  a b\t"), "a b");
    EXPECT_EQ(text::Trim(" \t "), "");
    EXPECT_EQ(text::Trim("\r\n42\r\n", " \t\r\n"), "42");
    EXPECT_EQ(text::Trim("\r\n42\r\n"), "\r\n42\r\n");  // only blanks by default
    EXPECT_TRUE(text::IEquals("Content-Length", "content-LENGTH"));
    EXPECT_FALSE(text::IEquals("Content-Length", "Content-Lengths"));
    EXPECT_FALSE(text::IEquals("\xC4", "\xE4"));  // no folding beyond ASCII
    EXPECT_TRUE(text::IStartsWith("DWORD:0000003c", "dword:"));
    EXPECT_FALSE(text::IStartsWith("dwor", "dword:"));
}

}  // namespace
