#include <gtest/gtest.h>

#include "platform/base/CodePage.h"
#include "platform/base/String.h"
#include "res/Texts.h"

TEST(CString, HoldsNulBytesAndShowsTextUpToTheFirst) {
    CString s("ab\0cd", 5);
    EXPECT_EQ(s.GetLength(), 5);
    EXPECT_STREQ(static_cast<LPCTSTR>(s), "ab");
    EXPECT_EQ(s.Bytes(), std::string("ab\0cd", 5));
}

TEST(CString, FormatsCodePage932BytesUnchanged) {
    CString s;
    s.Format("%s.htc", "\x83\x65\x83\x58\x83\x67");  // "テスト"
    EXPECT_EQ(s.Bytes(), "\x83\x65\x83\x58\x83\x67.htc");
    s.Format("%d", -5);
    EXPECT_EQ(s, "-5");
}

struct ConversionCase {
    const char* name;
    const char* utf8;
    const char* cp932;
};

class CodePageTable : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(CodePageTable, RoundTrips) {
    const ConversionCase& c = GetParam();
    EXPECT_EQ(cp932::FromUtf8(c.utf8), c.cp932) << c.name;
    EXPECT_EQ(cp932::ToUtf8(c.cp932), c.utf8) << c.name;
    std::u16string u16 = cp932::ToUtf16(c.cp932);
    EXPECT_EQ(cp932::FromUtf16(u16), c.cp932) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CodePageTable,
    ::testing::Values(ConversionCase{"ascii", "Zandowa", "Zandowa"},
                      ConversionCase{"half-width katakana", "ｷｬﾝｾﾙ", "\xB7\xAC\xDD\xBE\xD9"},
                      ConversionCase{"double-byte", "未更新", "\x96\xA2\x8D\x58\x90\x56"},
                      ConversionCase{"mixed", "zandowa(エラー)", "zandowa(\x83\x47\x83\x89\x81\x5B)"},
                      ConversionCase{"full-width face", "ＭＳ Ｐゴシック",
                                     "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E"}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(CodePage, BadBytesStillConvert) {
    // A lone lead byte at the end and an unmapped byte do not stop the rest.
    EXPECT_EQ(cp932::ToUtf8("a\x81"), "a\xEF\xBF\xBD");
    EXPECT_EQ(cp932::FromUtf8("a\xF0\x9F\x98\x80" "b"), "a?b");  // emoji has no code page 932 form
}

TEST(CodePage, FitBytesNeverSplitsADoubleByteCharacter) {
    std::string s = "ab\x96\xA2";  // "ab未"
    EXPECT_EQ(cp932::FitBytes(s, 4), 4u);
    EXPECT_EQ(cp932::FitBytes(s, 3), 2u);
    EXPECT_EQ(cp932::FitBytes("\xB7\xAC", 1), 1u);  // half-width katakana are single bytes
}

TEST(ResText, TipsFitTheTrayRecord) {
    EXPECT_EQ(strlen(TXT_TIP_NO_NEWS), 21u);
    EXPECT_EQ(strlen(TXT_TIP_UPDATED), 21u);
}
