// When two snapshots of a page count as the same page under the user's
// rules, and what CompareSnapshots then does with the files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/CompareRules.h"
#include "platform/file/File.h"
#include "tests/engine/FakeHost.h"
#include "tests/file/WorkDir.h"

namespace {

// Gives the text in pieces of at most the size asked for.
MbsReader ReaderOf(const std::string& text) {
    auto pos = std::make_shared<size_t>(0);
    return [text, pos](void* lpBuf, UINT nCount) {
        const size_t n = std::min<size_t>(nCount, text.size() - *pos);
        std::memcpy(lpBuf, text.data() + *pos, n);
        *pos += n;
        return static_cast<UINT>(n);
    };
}

enum Outcome { kChanged, kEqual };
const Outcome C = kChanged;
const Outcome E = kEqual;

struct PagePair {
    const char* label;
    std::string baseline;
    std::string fresh;
    // Under: both rules off, text only, digits only, both on.
    Outcome off, text, digits, both;
};

void PrintTo(const PagePair& c, std::ostream* os) { *os << c.label; }

const std::string kSjisMeta = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">";
const std::string kUtf8Meta = "<meta charset=\"utf-8\">";

const PagePair kPairs[] = {
    {"SessionTokenInAttribute", "<p>Hello</p><a href=\"/x?sid=ab12cd\">Go</a>",
     "<p>Hello</p><a href=\"/x?sid=ef34gh\">Go</a>", C, E, C, E},
    {"NumericTokenInAttribute", "<p>Hello</p><a href=\"/x?t=1700000001\">Go</a>",
     "<p>Hello</p><a href=\"/x?t=1700000999\">Go</a>", C, E, E, E},
    {"InlineScript", "<script>var r = \"abc\";</script><p>Hi</p>", "<script>var r = \"xyz\";</script><p>Hi</p>", C, E,
     C, E},
    {"Comment", "<p>Hi</p><!-- built by abc -->", "<p>Hi</p><!-- built by xyz -->", C, E, C, E},
    {"VisitorCount", "<p>Visitors: 1234</p>", "<p>Visitors: 12350</p>", C, C, E, E},
    {"ServedAt", "<p>Served 2026-12-17 09:59:58</p>", "<p>Served 2026-12-17 10:00:03</p>", C, C, E, E},
    {"WhiteSpace", "<p>Hello   world</p>", "<p>Hello\n\tworld</p>", C, E, C, E},
    {"LineEndings", "<p>One</p>\r\n<p>Two</p>\r\n", "<p>One</p>\n<p>Two</p>\n", C, E, C, E},
    {"CharacterReference", "<p>A&amp;B</p>", "<p>A&#38;B</p>", C, E, C, E},
    {"TextChangeNextToToken", "<p>Price 100</p><a href=\"?sid=abc\">x</a>", "<p>Cost 100</p><a href=\"?sid=def\">x</a>",
     C, C, C, C},
    // Runs apart stay two runs, white space between them or not.
    {"DigitRunsApart", "<p>1 2</p>", "<p>12</p>", C, C, C, C},
    {"DigitsBecomeLetters", "<p>Room 101</p>", "<p>Room ABC</p>", C, C, C, C},
    {"SameBytes", "<p>Hi 1</p>", "<p>Hi 1</p>", E, E, E, E},
    // 訪問者 ４２ 人 / 訪問者 ４３ 人 in Shift_JIS, full-width digits.
    {"ShiftJisFullWidthCount", kSjisMeta + "<p>\x96\x4B\x96\xE2\x8E\xD2 \x82\x53\x82\x51 \x90\x6C</p>",
     kSjisMeta + "<p>\x96\x4B\x96\xE2\x8E\xD2 \x82\x53\x82\x52 \x90\x6C</p>", C, C, E, E},
    // 残り１２個 / 残り３個 in UTF-8.
    {"Utf8FullWidthCount", kUtf8Meta + "<p>\xE6\xAE\x8B\xE3\x82\x8A\xEF\xBC\x91\xEF\xBC\x92\xE5\x80\x8B</p>",
     kUtf8Meta + "<p>\xE6\xAE\x8B\xE3\x82\x8A\xEF\xBC\x93\xE5\x80\x8B</p>", C, C, E, E},
    // 個1 / 個2 in UTF-8: the digit right after a character of three bytes.
    {"Utf8DigitAfterCharacter",
     kUtf8Meta + "<p>\xE5\x80\x8B"
                 "1</p>",
     kUtf8Meta + "<p>\xE5\x80\x8B"
                 "2</p>",
     C, C, E, E},
    // 本文 / 更新 in Shift_JIS: a real change of Japanese text.
    {"ShiftJisTextChange", kSjisMeta + "<p>\x96\x7B\x95\xB6 1</p>", kSjisMeta + "<p>\x8D\x58\x90\x56 2</p>", C, C, C,
     C},
    // A full-width digit's second byte after another lead byte is no digit:
    // 0x82 0x50 inside 0x81 0x82 | 0x50 ... stays a pair.
    {"TrailByteThatLooksLikeLead", "a\x81\x82\x50z", "a\x81\x82\x51z", C, C, C, C},
    {"PlainTextIsItsLines", "line one\r\nline two\r\n", "line one\nline   two", C, E, C, E},
    {"PlainTextCount", "count 7\r\n", "count 8\r\n", C, C, E, E},
    {"UnclosedTags", "<div><p>Hi<b>there", "<div><p>Hi<b class=\"x\">there", C, E, C, E},
    {"ScriptWithoutEnd", "<p>Hi</p><script>var x = 'a", "<p>Hi</p><script>var x = 'b", C, E, C, E},
    // The text ends at its first NUL, in every comparison.
    {"AfterNul", std::string("<p>Hi</p>\0<p>1", 14), std::string("<p>Hi</p>\0<p>2", 14), E, E, E, E},
    // A lead byte just before the end is not counted in the raw bytes; the
    // text decodes it as the page's charset does, into a character shown.
    {"LeadByteAtEnd", "count 1\x82", "count 2", C, C, E, C},
    {"OneIsEmpty", "<p>Hi</p>", "", C, C, C, C},
    {"TextOnlyInTags", "<p>Hi</p>", "<p>Hi</p><p>there</p>", C, C, C, C},
};

class CompareRulesTable : public ::testing::TestWithParam<PagePair> {};

TEST_P(CompareRulesTable, CountsEqualUnderEachRule) {
    const PagePair& c = GetParam();
    struct {
        BOOL bText, bDigits;
        Outcome expected;
    } const rules[] = {{FALSE, FALSE, c.off}, {TRUE, FALSE, c.text}, {FALSE, TRUE, c.digits}, {TRUE, TRUE, c.both}};
    // Blocks of every size a chunk boundary can fall in, from the smallest.
    for (size_t nBlock : {size_t{2}, size_t{3}, size_t{7}, MBS_TEXT_BLOCK}) {
        for (const auto& r : rules) {
            CCompareRules compare;
            compare.bText = r.bText;
            compare.bDigits = r.bDigits;
            const BOOL bExpected = r.expected == kEqual;
            EXPECT_EQ(SnapshotTextsEqual(ReaderOf(c.baseline), ReaderOf(c.fresh), compare, nBlock), bExpected)
                << "text " << r.bText << " digits " << r.bDigits << " block " << nBlock;
            EXPECT_EQ(SnapshotTextsEqual(ReaderOf(c.fresh), ReaderOf(c.baseline), compare, nBlock), bExpected)
                << "swapped: text " << r.bText << " digits " << r.bDigits << " block " << nBlock;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, CompareRulesTable, ::testing::ValuesIn(kPairs),
                         [](const ::testing::TestParamInfo<PagePair>& info) { return info.param.label; });

// Pages far longer than a block, with the noise throughout: the comparison
// keeps to the blocks and finds a change at the very end.
TEST(CompareRulesLong, NoiseThroughoutAndChangeAtTheEnd) {
    std::string baseline, fresh;
    for (int i = 0; i < 20000; ++i) {
        baseline += "<p>row " + std::to_string(i) + "<a href=\"?t=" + std::to_string(i * 7) + "\">x</a></p>\n";
        fresh += "<p>row " + std::to_string(i + 1) + "<a href=\"?t=" + std::to_string(i * 11) + "\">x</a></p>\r\n";
    }
    CCompareRules both;
    both.bText = TRUE;
    both.bDigits = TRUE;
    EXPECT_TRUE(SnapshotTextsEqual(ReaderOf(baseline), ReaderOf(fresh), both));
    EXPECT_FALSE(SnapshotTextsEqual(ReaderOf(baseline), ReaderOf(fresh + "<p>new</p>"), both));
    CCompareRules digits;
    digits.bDigits = TRUE;
    EXPECT_FALSE(SnapshotTextsEqual(ReaderOf(baseline), ReaderOf(fresh), digits));  // the CR of each line
}

// A reader that fails passes its exception through, under the rules too.
TEST(CompareRulesLong, ReaderFailurePassesThrough) {
    CCompareRules both;
    both.bText = TRUE;
    both.bDigits = TRUE;
    MbsReader failing = [](void*, UINT) -> UINT { throw 7; };
    EXPECT_THROW(SnapshotTextsEqual(ReaderOf("<p>x</p>"), failing, both), int);
}

class CompareRulesSnapshots : public testfiles::WorkDirTest {
protected:
    CFakeHost m_host;
};

// Equal under the rules: 0 and both files as they were. Changed: the
// baseline becomes the previous version and the fresh snapshot the baseline.
TEST_F(CompareRulesSnapshots, CompareSnapshotsFollowsTheRules) {
    struct {
        const char* label;
        BOOL bText, bDigits;
        const char* fresh;
        int expected;
    } const cases[] = {
        {"noise, rules off", FALSE, FALSE, "<p>Hi 2</p><a href=\"?t=b\">", 1},
        {"noise, both rules", TRUE, TRUE, "<p>Hi 2</p><a href=\"?t=b\">", 0},
        {"counter, text only", TRUE, FALSE, "<p>Hi 2</p><a href=\"?t=b\">", 1},
        {"real edit, both rules", TRUE, TRUE, "<p>Bye 2</p><a href=\"?t=b\">", 1},
    };
    const std::string kBaseline = "<p>Hi 1</p><a href=\"?t=a\">";
    CWatchEntry* pEntry = m_host.Add("a", "http://127.0.0.1:1/");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        WriteBytes("a.htc", kBaseline);
        WriteBytes("a.dat", c.fresh);
        m_host.m_compareRules.bText = c.bText;
        m_host.m_compareRules.bDigits = c.bDigits;
        EXPECT_EQ(m_host.CompareSnapshots(pEntry), c.expected);
        if (c.expected == 0) {
            EXPECT_EQ(ReadBytes("a.htc"), kBaseline);
            EXPECT_EQ(ReadBytes("a.dat"), c.fresh);
            EXPECT_FALSE(Exists("a.old"));
        } else {
            EXPECT_EQ(ReadBytes("a.old"), kBaseline);
            EXPECT_EQ(ReadBytes("a.htc"), c.fresh);
            EXPECT_FALSE(Exists("a.dat"));
        }
        for (const char* name : {"a.htc", "a.dat", "a.old"})
            if (Exists(name)) CFile::Remove(name);
    }
}

}  // namespace
