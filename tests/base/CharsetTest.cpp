// Decoding the charsets pages name: the same table runs against glibc's
// iconv on Linux and Windows' code pages under Wine, each case fed whole and
// fed one byte at a time, which must give the same text.
#include <gtest/gtest.h>

#include "platform/base/CodePage.h"
#include "platform/base/Text.h"
#include "tests/support/CaseName.h"

namespace {

// One decoding case: name is what a failure and the generated test name show, label is handed to
// the decoder as written (capitals and blanks included), bytes is the input and utf8 the expected
// text.
struct CharsetCase {
    const char* name;
    const char* label;
    // A std::string, so the UTF-16 cases, built with an explicit length, keep their zero bytes;
    // built from a plain literal, they would stop at the first one.
    std::string bytes;
    std::string utf8;  // the expected text
};

// A failing case is named, not dumped as bytes.
void PrintTo(const CharsetCase& c, std::ostream* os) { *os << c.name; }

// U+FFFD in UTF-8, the mark the bad-byte cases expect for each piece that makes no character; it
// is joined into the expected UTF-8 before the whole is turned into UTF-16.
const std::string kBad = "\xEF\xBF\xBD";

}  // namespace

class CharsetTable : public ::testing::TestWithParam<CharsetCase> {};

// Both paths must agree with the same expected text: the one-call ToUtf16, whose result (a value
// that can be empty, as the unknown-label test shows) equals it only when it holds this text, and
// a streaming Decoder fed byte by byte.
TEST_P(CharsetTable, DecodesWholeAndByteByByte) {
    const CharsetCase& c = GetParam();
    const std::u16string expected = text::Utf8ToUtf16(c.utf8);
    EXPECT_EQ(charset::ToUtf16(c.label, c.bytes), expected);

    charset::Decoder decoder(c.label);
    // ASSERT rather than EXPECT: with an unknown label the decoder gives nothing, so the
    // byte-by-byte comparison below would only repeat the failure.
    ASSERT_TRUE(decoder.IsKnown());
    std::u16string out;
    // Each byte goes in alone, so every double-byte character, escape sequence, UTF-8 sequence and
    // UTF-16 unit is split across calls; the decoder must carry the unfinished bytes from one call
    // to the next.
    for (char b : c.bytes) decoder.Decode(std::string_view(&b, 1), out);
    // Finish gives what the decoder still holds; a lone lead byte or cut sequence at the end must
    // come out here as one U+FFFD, as the cases cut by the end expect.
    decoder.Finish(out);
    EXPECT_EQ(out, expected);
}

// The label column also checks matching without regard to case and surrounding blanks, as in the
// Shift_JIS row with a leading space and a trailing tab.
INSTANTIATE_TEST_SUITE_P(
    Texts, CharsetTable,
    ::testing::Values(
        CharsetCase{"utf-8", "utf-8", "\xE6\x97\xA5\xE6\x9C\xAC \xF0\xA0\xAE\xB7", "日本 𠮷"},
        CharsetCase{"shift_jis in capitals with blanks", " Shift_JIS\t", "\x93\xFA\x96\x7B \xB1", "日本 ｱ"},
        CharsetCase{"sjis", "sjis", "\x83\x65\x83\x58\x83\x67", "テスト"},
        CharsetCase{"windows-31j vendor extension", "windows-31j", "\x87\x40", "①"},
        CharsetCase{"euc-jp half-width katakana", "x-euc-jp", "\x8E\xB1\x8E\xDF", "ｱﾟ"},
        CharsetCase{"euc-jp", "EUC-JP", "\xC6\xFC\xCB\xDC\xB8\xEC a", "日本語 a"},
        CharsetCase{"iso-2022-jp", "iso-2022-jp", "a \x1B$BF|K\\\x1B(B b", "a 日本 b"},
        CharsetCase{"iso-2022-jp rows past 0x5E", "csiso2022jp", "\x1B$@pV\x1B(B", "靫"},
        CharsetCase{"iso-2022-jp katakana set", "iso-2022-jp", "\x1B(I12\x1B(B3", "ｱｲ3"},
        CharsetCase{"iso-2022-jp roman set read as ascii", "iso-2022-jp", "\x1B(Ja\\~\x1B(B", "a\\~"},
        CharsetCase{"iso-2022-jp line end returns to ascii", "iso-2022-jp", "\x1B$BF|\nK\\", "日\nK\\"},
        CharsetCase{"windows-1252", "windows-1252", "caf\xE9 \x80 \x93q\x94", "café € “q”"},
        CharsetCase{"iso-8859-1 read as windows-1252", "iso-8859-1", "\xA9 \x85", "© …"},
        CharsetCase{"us-ascii", "us-ascii", "plain <p>", "plain <p>"},
        CharsetCase{"utf-16le", "utf-16le", std::string("\xE5\x65\x2C\x67\x20\x00\x42\xD8\xB7\xDF", 10), "日本 𠮷"},
        CharsetCase{"utf-16be", "UTF-16BE", std::string("\x65\xE5\x67\x2C\x00\x20\xD8\x42\xDF\xB7", 10), "日本 𠮷"},
        CharsetCase{"gbk", "gbk", "\x80\xC4\xE3\xBA\xC3", "€你好"},
        CharsetCase{"big5", "big5", "\xA4\xA4\xA4\xE5", "中文"},
        CharsetCase{"euc-kr", "euc-kr", "\xC7\xD1\xB1\xDB", "한글"}),
    testsupport::CaseName<CharsetCase>);

// Bytes that are no character: U+FFFD for each, and what follows decodes.
INSTANTIATE_TEST_SUITE_P(
    BadBytes, CharsetTable,
    ::testing::Values(
        CharsetCase{"shift_jis lead byte before a blank", "shift_jis", "\x81 b\x93\xFA", kBad + " b日"},
        CharsetCase{"shift_jis lead byte at the end", "shift_jis", "a\x81", "a" + kBad},
        CharsetCase{"shift_jis byte 0x80", "shift_jis", "\x80z", kBad + "z"},
        CharsetCase{"utf-8 sequence cut by the end", "utf-8", "x\xE3\x81", "x" + kBad},
        CharsetCase{"utf-8 stray byte", "utf-8", "\xFF\xE3\x81\x82", kBad + "あ"},
        CharsetCase{"euc-jp lead byte before a blank", "euc-jp", "\xC6 \xC6\xFC", kBad + " 日"},
        CharsetCase{"windows-1252 unassigned byte", "windows-1252", "a\x81z", "a" + kBad + "z"},
        CharsetCase{"iso-2022-jp lead byte cut by the end", "iso-2022-jp", "a\x1B$BF", "a" + kBad},
        CharsetCase{"iso-2022-jp unknown escape and 8-bit byte", "iso-2022-jp", "\x1B$(D\xB1x",
                    kBad + "$(D" + kBad + "x"},
        CharsetCase{"utf-16le lone high surrogate", "utf-16le", std::string("\x3D\xD8\x61\x00", 4), kBad + "a"},
        CharsetCase{"utf-16le lone low surrogate", "utf-16le", std::string("\x00\xDC\x61\x00", 4), kBad + "a"},
        CharsetCase{"utf-16le odd byte at the end", "utf-16le", std::string("\x61\x00\x62", 3), "a" + kBad},
        CharsetCase{"utf-16be high surrogate at the end", "utf-16be", std::string("\x00\x61\xD8\x3D", 4), "a" + kBad}),
    testsupport::CaseName<CharsetCase>);

// Aliases collapse to one name per charset: utf-16 reports utf-16le, and latin1 reports
// windows-1252, matching the case above that reads iso-8859-1 as windows-1252.
TEST(Charset, LabelsNameTheirCharset) {
    const struct {
        const char* label;
        const char* name;
    } cases[] = {{"x-sjis", "shift_jis"},      {"MS_Kanji", "shift_jis"},  {"utf8", "utf-8"},
                 {"utf-16", "utf-16le"},       {"latin1", "windows-1252"}, {"x-euc-jp", "euc-jp"},
                 {"ks_c_5601-1987", "euc-kr"}, {"gb2312", "gbk"},          {"csiso2022jp", "iso-2022-jp"}};
    // The label is streamed into the message so a failure names the row.
    for (const auto& c : cases) EXPECT_STREQ(charset::Decoder(c.label).Name(), c.name) << c.label;
}

// An unknown label yields a decoder that reports itself unknown, has an empty name and drops every
// byte, Finish included.
TEST(Charset, UnknownLabelDecodesNothing) {
    // GB18030 reads apart on the two systems (Wine has no table of it).
    for (const char* label : {"", "klingon", "utf-9", "shift_jis2", "x-user-defined", "gb18030"}) {
        charset::Decoder decoder(label);
        EXPECT_FALSE(decoder.IsKnown()) << label;
        EXPECT_STREQ(decoder.Name(), "") << label;
        std::u16string out;
        decoder.Decode("abc", out);
        decoder.Finish(out);
        EXPECT_EQ(out, u"") << label;
        // No value at all, not an empty text, so a caller can tell an unknown charset from input
        // that decodes to nothing.
        EXPECT_FALSE(charset::ToUtf16(label, "abc").has_value()) << label;
    }
}

// Far past any piece the decoder keeps, with the text cut at every blank.
TEST(Charset, LongTextInPiecesOfAnySize) {
    // 4000 repeats of a four-byte unit (a double-byte character, a letter and a newline), 16000
    // bytes in all, far more than one piece at any of the sizes below but the largest.
    std::string sjis;
    std::string utf8;
    for (int i = 0; i < 4000; ++i) {
        sjis += "\x83\x65x\n";
        utf8 += "テx\n";
    }
    // A lead byte with nothing after it, so the text ends on bytes only Finish can turn into a
    // U+FFFD.
    sjis += "\x81";
    utf8 += kBad;
    // Piece 1 splits every character; 7 is not a multiple of the four-byte unit, so the cuts move
    // through every offset inside it (7 mod 4 is 3); 4096 gives few large pieces; the full size
    // feeds the text in one call.
    for (size_t piece : {size_t(1), size_t(7), size_t(4096), sjis.size()}) {
        charset::Decoder decoder("shift_jis");
        std::u16string out;
        // substr clamps the last piece to what is left: the 16001 bytes at piece 4096 go in as
        // three full pieces and one of 3713.
        for (size_t at = 0; at < sjis.size(); at += piece)
            decoder.Decode(std::string_view(sjis).substr(at, piece), out);
        decoder.Finish(out);
        EXPECT_EQ(out, text::Utf8ToUtf16(utf8)) << piece;
    }
}
