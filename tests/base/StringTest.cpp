/*
 * Checks that CString holds raw bytes, NULs and code page 932 bytes included, and that the two
 * tray tip texts keep the length of 21 bytes that the tray record is checked against.
 */
#include <gtest/gtest.h>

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

TEST(ResText, TipsFitTheTrayRecord) {
    EXPECT_EQ(strlen(TXT_TIP_NO_NEWS), 21u);
    EXPECT_EQ(strlen(TXT_TIP_UPDATED), 21u);
}
