// The conversions behave alike on every system: the same table runs against
// glibc's iconv on Linux and Windows' own code page 932 under Wine.
#include <gtest/gtest.h>

#include "platform/base/CodePage.h"
#include "platform/base/Text.h"
#include "tests/support/CaseName.h"

namespace {

// Which half of the test a row takes: rows whose bytes cannot come back unchanged, such as bad
// input replaced by a mark, are checked in one direction only.
enum Direction {
    kBoth,         // each converts to the other
    kToUnicode,    // code page 932 bytes to UTF-8 and UTF-16 only
    kFromUnicode,  // UTF-8 (and its UTF-16) to code page 932 only
};

// cp932 holds the code page 932 bytes and utf8 the same text; both are std::string so the
// control-byte row, built with a length, keeps its NUL.
struct ConversionCase {
    const char* name;
    std::string cp932;
    std::string utf8;
    Direction direction;
};

}  // namespace

class CodePageTable : public ::testing::TestWithParam<ConversionCase> {};

// kFromUnicode skips the decoding half and kToUnicode the encoding half; the UTF-16 side of each
// is made from the utf8 column by text::Utf8ToUtf16, so one column serves both forms.
TEST_P(CodePageTable, Converts) {
    const ConversionCase& c = GetParam();
    if (c.direction != kFromUnicode) {
        EXPECT_EQ(cp932::ToUtf8(c.cp932), c.utf8);
        EXPECT_EQ(cp932::ToUtf16(c.cp932), text::Utf8ToUtf16(c.utf8));
    }
    if (c.direction != kToUnicode) {
        EXPECT_EQ(cp932::FromUtf8(c.utf8), c.cp932);
        EXPECT_EQ(cp932::FromUtf16(text::Utf8ToUtf16(c.utf8)), c.cp932);
    }
}

// Rows that convert both ways unchanged; the empty row checks empty in, empty out, and the control
// row that bytes below 0x80, NUL included, pass straight through.
INSTANTIATE_TEST_SUITE_P(
    Texts, CodePageTable,
    ::testing::Values(ConversionCase{"ascii", "Zandowa", "Zandowa", kBoth},
                      ConversionCase{"half-width katakana", "\xB7\xAC\xDD\xBE\xD9", "ｷｬﾝｾﾙ", kBoth},
                      ConversionCase{"double-byte", "\x96\xA2\x8D\x58\x90\x56", "未更新", kBoth},
                      ConversionCase{"mixed", "zandowa(\x83\x47\x83\x89\x81\x5B)", "zandowa(エラー)", kBoth},
                      ConversionCase{"full-width face", "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E",
                                     "ＭＳ Ｐゴシック", kBoth},
                      ConversionCase{"full-width tilde", "\x81\x60", "～", kBoth},
                      ConversionCase{"vendor extension", "\x87\x40\xFA\x40", "①ⅰ", kBoth},
                      ConversionCase{"user-defined area", "\xF0\x40", "\xEE\x80\x80", kBoth},
                      ConversionCase{"control and nul bytes", std::string("\x01\x00\x7F", 3),
                                     std::string("\x01\x00\x7F", 3), kBoth},
                      ConversionCase{"empty", "", "", kBoth}),
    testsupport::CaseName<ConversionCase>);

// Bytes that do not convert: U+FFFD stands for each towards Unicode, and the
// bytes after it still convert.
INSTANTIATE_TEST_SUITE_P(
    BadBytes, CodePageTable,
    ::testing::Values(ConversionCase{"lone lead byte at the end", "a\x81", "a\xEF\xBF\xBD", kToUnicode},
                      ConversionCase{"lead byte before no trail byte", "\x81 b", "\xEF\xBF\xBD b", kToUnicode},
                      ConversionCase{"unassigned double-byte code", "\x85\x40x", "\xEF\xBF\xBD@x", kToUnicode},
                      ConversionCase{"bytes that are no character", "\x80\xA0\xFD\xFE\xFFz",
                                     "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz", kToUnicode},
                      ConversionCase{"two lead bytes", "\xFC\xFC", "\xEF\xBF\xBD\xEF\xBF\xBD", kToUnicode}),
    testsupport::CaseName<ConversionCase>);

// Characters without a form in code page 932 and broken UTF-8: '?' stands
// for each character, or each maximal part of a broken sequence.
INSTANTIATE_TEST_SUITE_P(NoForm, CodePageTable,
                         ::testing::Values(ConversionCase{"accented letter", "caf?", "café", kFromUnicode},
                                           ConversionCase{"character past the first plane", "a?b",
                                                          "a\xF0\x9F\x98\x80"
                                                          "b",
                                                          kFromUnicode},
                                           ConversionCase{"replacement character", "?", "\xEF\xBF\xBD", kFromUnicode},
                                           ConversionCase{"sequence cut short", "?A",
                                                          "\xE3\x81"
                                                          "A",
                                                          kFromUnicode},
                                           ConversionCase{"sequence cut short at the end", "x?", "x\xE3\x81",
                                                          kFromUnicode},
                                           ConversionCase{"stray continuation byte", "?a",
                                                          "\x80"
                                                          "a",
                                                          kFromUnicode},
                                           ConversionCase{"overlong form", "??a",
                                                          "\xC0\xAF"
                                                          "a",
                                                          kFromUnicode},
                                           ConversionCase{"surrogate in UTF-8", "???a",
                                                          "\xED\xA0\x80"
                                                          "a",
                                                          kFromUnicode},
                                           ConversionCase{"past U+10FFFF", "????a",
                                                          "\xF4\x90\x80\x80"
                                                          "a",
                                                          kFromUnicode}),
                         testsupport::CaseName<ConversionCase>);

// A surrogate without its partner gives one '?'; a valid pair is one character, so the pair
// followed by a lone low gives two marks, not three.
TEST(CodePage, LoneSurrogatesGiveOneMarkEach) {
    const std::u16string high(1, char16_t(0xD83D)), low(1, char16_t(0xDE00));
    EXPECT_EQ(cp932::FromUtf16(u"a" + high + u"b"), "a?b");
    EXPECT_EQ(cp932::FromUtf16(low + high), "??");
    EXPECT_EQ(cp932::FromUtf16(u"\U0001F600" + low), "??");
}

TEST(CodePage, LongTextWithBadBytesConvertsWhole) {
    // Far past any buffer of the conversion, with damage at both ends.
    std::string cp = "\xA0";
    std::string utf8 = "\xEF\xBF\xBD";
    for (int i = 0; i < 5000; ++i) {
        cp += "\x83\x65x";
        utf8 += "テx";
    }
    cp += "\xFF";
    utf8 += "\xEF\xBF\xBD";
    EXPECT_EQ(cp932::ToUtf8(cp), utf8);
    // The reverse direction reuses the middle: substr(3, size - 6) drops the two three-byte marks,
    // and a stray continuation byte before and an accented letter after each turn into '?' around
    // the cp bytes without their damaged ends.
    EXPECT_EQ(cp932::FromUtf8("\x80" + utf8.substr(3, utf8.size() - 6) + "é"), "?" + cp.substr(1, cp.size() - 2) + "?");
}

// FitBytes gives how many leading bytes fit in the limit without cutting a character: at limit 3
// the double-byte character in bytes 2 and 3 would be cut, so the answer falls back to 2.
TEST(CodePage, FitBytesNeverSplitsADoubleByteCharacter) {
    std::string s = "ab\x96\xA2";  // "ab未"
    EXPECT_EQ(cp932::FitBytes(s, 4), 4u);
    EXPECT_EQ(cp932::FitBytes(s, 3), 2u);
    // Each byte here is a whole character, so a limit of 1 cuts between them and keeps one.
    EXPECT_EQ(cp932::FitBytes("\xB7\xAC", 1), 1u);  // half-width katakana are single bytes
}
