// The difference of two snapshots of a page, on snapshot files written as
// the check writes them (text mode: LF stored as CR LF) in a fresh folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/PageDiff.h"
#include "platform/base/CodePage.h"
#include "platform/base/String.h"
#include "platform/base/Text.h"
#include "platform/file/File.h"
#include "tests/file/WorkDir.h"
#include "tests/support/CaseName.h"

namespace {

// A snapshot as FetchToFile writes one. The name is UTF-8.
void WriteSnapshot(const std::string& name, const std::string& page) {
    // Text mode writes each LF as CR LF, like the check does.
    CStdioFile file;
    // The name is converted to code page 932 because the file API takes names in the program's
    // code page. An ASSERT here ends only this helper, not the test that calls it.
    ASSERT_TRUE(file.Open(cp932::FromUtf8(name).c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText));
    file.WriteString(CString(std::string(page)));
    file.Close();
}

// Each line of the result as "<kind> <old line> <new line> <text>", kinds
// '=', '-', '+' and '~' (left out).
std::vector<std::string> Describe(const CPageDiff& diff) {
    std::vector<std::string> out;
    for (const CDiffLine& line : diff.lines) {
        // nKind indexes this string, so the kinds' values must run equal, removed, added, skipped
        // in that order.
        const char kind = "=-+~"[line.nKind];
        std::string s =
            std::string(1, kind) + " " + std::to_string(line.nOldLine) + " " + std::to_string(line.nNewLine);
        // A skipped run with no text gets no trailing text, so it reads just "~ 5 5". Every other
        // kind always gets its text, even when that text is empty.
        if (line.nKind != CDiffLine::kSkipped || !line.strText.empty())
            s += " " + *text::Utf16ToUtf8(line.strText, "<lone surrogate>");
        out.push_back(s);
    }
    return out;
}

// Lines "<p>L1</p>" ... of a page; each of `changed` reads "X<n>" instead.
std::string Numbered(int nLines, const std::vector<int>& changed = {}) {
    // The opening line carries no text, so text line n is "<p>Ln</p>". For example, Numbered(3,
    // {2}) has text lines L1, X2, L3.
    std::string page = "<html><body>\n";
    for (int i = 1; i <= nLines; ++i) {
        const bool bChanged = std::find(changed.begin(), changed.end(), i) != changed.end();
        page += "<p>" + std::string(bChanged ? "X" : "L") + std::to_string(i) + "</p>\n";
    }
    return page + "</body></html>\n";
}

// nContext is the number of unchanged lines kept beside each change. Judging by the cases, the
// first flag of `rules` lets white space inside a pre differ and the second lets digit runs
// differ, and {} turns both off.
struct DiffCase {
    const char* name;
    std::string oldPage;
    std::string newPage;
    int nContext;
    std::vector<std::string> expected;
    CCompareRules rules = {};  // what counts as a change
};

// A failing case is named, not dumped as bytes.
void PrintTo(const DiffCase& c, std::ostream* os) { *os << c.name; }

}  // namespace

// Each case runs in a fresh work folder, so one case's p.old and p.htc never reach the next.
class PageDiffTable : public testfiles::WorkDirTest, public ::testing::WithParamInterface<DiffCase> {};

TEST_P(PageDiffTable, ListsTheChangedLines) {
    const DiffCase& c = GetParam();
    WriteSnapshot("p.old", c.oldPage);
    WriteSnapshot("p.htc", c.newPage);
    const CPageDiff diff = DiffPages("p.old", "p.htc", c.nContext, c.rules);
    EXPECT_EQ(diff.nResult, CPageDiff::kOk);
    EXPECT_EQ(Describe(diff), c.expected);
}

// A changed line shows as its removal followed by its addition. A block of changes lists all
// removed lines before all added ones. The comparison works on the text lines a reader sees, so
// differences in markup, comments, scripts or charset alone give no lines. Under an ignoring rule,
// a line that counts as unchanged shows with the current version's text.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageDiffTable,
    ::testing::Values(
        DiffCase{"changed line",
                 "<p>a</p><p>b</p><p>c</p>",
                 "<p>a</p><p>B</p><p>c</p>",
                 3,
                 {"= 1 1 a", "- 2 0 b", "+ 0 2 B", "= 3 3 c"}},
        DiffCase{
            "added line", "<p>a</p>\n<p>c</p>", "<p>a</p>\n<p>b</p>\n<p>c</p>", 3, {"= 1 1 a", "+ 0 2 b", "= 2 3 c"}},
        DiffCase{"removed lines",
                 "<p>a</p><p>b</p><p>c</p><p>d</p>",
                 "<p>a</p><p>d</p>",
                 3,
                 {"= 1 1 a", "- 2 0 b", "- 3 0 c", "= 4 2 d"}},
        DiffCase{"lines interleaved: removed before added",
                 "<p>a</p><p>b</p><p>c</p>",
                 "<p>x</p><p>y</p>",
                 3,
                 {"- 1 0 a", "- 2 0 b", "- 3 0 c", "+ 0 1 x", "+ 0 2 y"}},
        DiffCase{"distant changes: context and lines left out",
                 Numbered(20),
                 Numbered(20, {2, 18}),
                 2,
                 {"= 1 1 L1", "- 2 0 L2", "+ 0 2 X2", "= 3 3 L3", "= 4 4 L4", "~ 5 5", "= 16 16 L16", "= 17 17 L17",
                  "- 18 0 L18", "+ 0 18 X18", "= 19 19 L19", "= 20 20 L20"}},
        DiffCase{"lines left out before and after",
                 Numbered(20),
                 Numbered(20, {10}),
                 1,
                 {"~ 1 1", "= 9 9 L9", "- 10 0 L10", "+ 0 10 X10", "= 11 11 L11", "~ 12 12"}},
        DiffCase{"contexts that meet join",
                 Numbered(12),
                 Numbered(12, {3, 7}),
                 2,
                 {"= 1 1 L1", "= 2 2 L2", "- 3 0 L3", "+ 0 3 X3", "= 4 4 L4", "= 5 5 L5", "= 6 6 L6", "- 7 0 L7",
                  "+ 0 7 X7", "= 8 8 L8", "= 9 9 L9", "~ 10 10"}},
        DiffCase{"no context", Numbered(5), Numbered(5, {3}), 0, {"~ 1 1", "- 3 0 L3", "+ 0 3 X3", "~ 4 4"}},
        DiffCase{"same text in other markup",
                 "<p>a</p>\n<div>b  c</div>\n",
                 "<!DOCTYPE html><div>a</div><br><p>b\nc<!-- x --></p><script>var y;</script>",
                 3,
                 {}},
        DiffCase{"a change in a script only",
                 "<p>a</p><script>var n = 1;</script>",
                 "<p>a</p><script>var n = 2;</script>",
                 3,
                 {}},
        DiffCase{"everything new", "", "<p>a</p><p>b</p>", 3, {"+ 0 1 a", "+ 0 2 b"}},
        DiffCase{"charsets differ, text the same",
                 "<meta charset=shift_jis><p>\x93\xFA\x96\x7B\x8C\xEA</p>",
                 "<p>日本語</p>",
                 3,
                 {}},
        DiffCase{"a character code page 932 lacks",
                 "<p>チェック</p>",
                 "<p>チェック ✓ 𠮷</p>",
                 3,
                 {"- 1 0 チェック", "+ 0 1 チェック ✓ 𠮷"}},
        // With a rule on, a line that differs only by what the rule lets be
        // is unchanged, and shows as the current version has it.
        DiffCase{"a counter beside a real change, digits counted",
                 "<p>訪問者 1234 人</p><p>a</p>",
                 "<p>訪問者 1235 人</p><p>b</p>",
                 3,
                 {"- 1 0 訪問者 1234 人", "- 2 0 a", "+ 0 1 訪問者 1235 人", "+ 0 2 b"}},
        DiffCase{"a counter beside a real change, digits not counted",
                 "<p>訪問者 1234 人</p><p>a</p>",
                 "<p>訪問者 1235 人</p><p>b</p>",
                 3,
                 {"= 1 1 訪問者 1235 人", "- 2 0 a", "+ 0 2 b"},
                 {FALSE, TRUE}},
        DiffCase{"full-width and ASCII digit runs, digits not counted",
                 "<p>第１２回 10:05</p><p>a</p><p>c</p>",
                 "<p>第３回 9:59</p><p>b</p><p>c</p>",
                 0,
                 {"~ 1 1", "- 2 0 a", "+ 0 2 b", "~ 3 3"},
                 {FALSE, TRUE}},
        DiffCase{"white space inside a pre, text only",
                 "<pre>a  b\n\tc</pre><p>x</p>",
                 "<pre>a b\nc</pre><p>y</p>",
                 3,
                 {"= 1 1 a b", "= 2 2 c", "- 3 0 x", "+ 0 3 y"},
                 {TRUE, FALSE}},
        DiffCase{
            "white space inside a pre, counted", "<pre>a  b</pre>", "<pre>a b</pre>", 3, {"- 1 0 a  b", "+ 0 1 a b"}},
        DiffCase{"a digit run that splits, digits not counted",
                 "<p>1 2</p>",
                 "<p>12</p>",
                 3,
                 {"- 1 0 1 2", "+ 0 1 12"},
                 {TRUE, TRUE}}),
    testsupport::CaseName<DiffCase>);

class PageDiffTest : public testfiles::WorkDirTest {};

// With no p.old, the result is kNoPrevious with no lines, while a missing p.htc in
// UnreadableVersions gives kUnreadable instead.
TEST_F(PageDiffTest, WithoutPreviousVersion) {
    WriteSnapshot("p.htc", "<p>a</p>");
    const CPageDiff diff = DiffPages("p.old", "p.htc");
    EXPECT_EQ(diff.nResult, CPageDiff::kNoPrevious);
    EXPECT_TRUE(diff.lines.empty());
}

// The names are the program's, in code page 932, as the window passes them.
TEST_F(PageDiffTest, JapaneseEntryName) {
    WriteSnapshot("ニュース.old", "<p>昨日</p>");
    WriteSnapshot("ニュース.htc", "<p>今日</p>");
    // WriteSnapshot converted the UTF-8 names to code page 932, and the same bytes are passed
    // here, so both sides name the same files.
    const CPageDiff diff = DiffPages(cp932::FromUtf8("ニュース.old").c_str(), cp932::FromUtf8("ニュース.htc").c_str());
    EXPECT_EQ(diff.nResult, CPageDiff::kOk);
    // No lines are unchanged, so there is no context and no skipped run, only the removal and the
    // addition.
    EXPECT_EQ(Describe(diff), (std::vector<std::string>{"- 1 0 昨日", "+ 0 1 今日"}));
}

// A file that exists but does not open: a folder in its place, or the file
// held open elsewhere (opens do not share).
TEST_F(PageDiffTest, UnreadableVersions) {
    enum How { kFolder, kHeld, kMissing };
    const struct {
        const char* name;
        const char* file;
        How how;
    } cases[] = {
        {"previous version is a folder", "p.old", kFolder}, {"current version is a folder", "p.htc", kFolder},
        {"previous version held open", "p.old", kHeld},     {"current version held open", "p.htc", kHeld},
        {"current version missing", "p.htc", kMissing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Any leftover file or folder from the previous case is removed first. Both snapshots are
        // then written, except the one under test, which is written only when it is to be held
        // open.
        for (const std::string name : {"p.old", "p.htc"}) {
            std::filesystem::remove_all(name);
            if (name != c.file || c.how == kHeld) WriteSnapshot(name, "<p>" + name + "</p>");
        }
        if (c.how == kFolder) {
            ASSERT_TRUE(std::filesystem::create_directory(c.file));
        }
        // held lives until the end of the loop body, so the file is still open while DiffPages
        // reads.
        CFile held;
        if (c.how == kHeld) {
            ASSERT_TRUE(held.Open(c.file, CFile::modeRead | CFile::typeBinary));
        }
        const CPageDiff diff = DiffPages("p.old", "p.htc");
        EXPECT_EQ(diff.nResult, CPageDiff::kUnreadable);
        EXPECT_TRUE(diff.lines.empty());
    }
}

// A page of 5 MB with three lines changed far apart: only they and their
// context come out.
TEST_F(PageDiffTest, LargePageWithFewChanges) {
    // About 59 bytes a line over 100000 lines gives near 5.9 MB, which the ASSERT_GT below makes
    // sure of.
    const int nLines = 100000;
    std::string oldPage = "<html><body>\n", newPage = oldPage;
    for (int i = 1; i <= nLines; ++i) {
        const std::string line = "<p>line " + std::to_string(i) + ": the quick brown fox jumps over the dog.</p>\n";
        oldPage += line;
        newPage += i == 7 || i == 50000 || i == 99998 ? "<p>changed " + std::to_string(i) + "</p>\n" : line;
    }
    ASSERT_GT(oldPage.size(), 5000000u);
    WriteSnapshot("p.old", oldPage);
    WriteSnapshot("p.htc", newPage);
    // One line of context beside each change.
    const CPageDiff diff = DiffPages("p.old", "p.htc", 1);
    ASSERT_EQ(diff.nResult, CPageDiff::kOk);
    auto text = [](int i) { return "line " + std::to_string(i) + ": the quick brown fox jumps over the dog."; };
    auto same = [&](int i) { return "= " + std::to_string(i) + " " + std::to_string(i) + " " + text(i); };
    auto change = [&](int i) {
        // One change shows as the line before, the removal, the addition and the line after.
        return std::vector<std::string>{same(i - 1), "- " + std::to_string(i) + " 0 " + text(i),
                                        "+ 0 " + std::to_string(i) + " changed " + std::to_string(i), same(i + 1)};
    };
    // The left-out runs begin after the line of context that ends a change.
    std::vector<std::string> expected;
    const std::pair<int, const char*> runs[] = {
        {0, "~ 1 1"}, {7, "~ 9 9"}, {50000, "~ 50002 50002"}, {99998, "~ 100000 100000"}};
    for (const auto& [nChange, strSkipped] : runs) {
        if (nChange) {
            const auto lines = change(nChange);
            expected.insert(expected.end(), lines.begin(), lines.end());
        }
        expected.push_back(strSkipped);
    }
    EXPECT_EQ(Describe(diff), expected);
}

// The bound is the lines between the first and last change times the lines
// changed: the same page with few changes is within it, with many past it.
TEST_F(PageDiffTest, TooLargeBeyondTheBound) {
    const int nLines = 20000;
    // Changes spread over the whole page give a span close to nLines, and each change counts two
    // lines (one removed, one added). That makes the work nLines × 2 × changes, so nAllowed
    // changes just fit the bound.
    const long long nAllowed = kDiffWorkLimit / (2 * nLines);  // changes the bound allows on this page
    struct {
        long long nChanges;
        CPageDiff::Result nResult;
    } cases[] = {{nAllowed * 4 / 5, CPageDiff::kOk}, {nAllowed * 6 / 5, CPageDiff::kTooLarge}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nChanges);
        std::vector<int> changed;
        for (long long k = 0; k < c.nChanges; ++k) changed.push_back(static_cast<int>(1 + k * nLines / c.nChanges));
        WriteSnapshot("p.old", Numbered(nLines));
        WriteSnapshot("p.htc", Numbered(nLines, changed));
        const CPageDiff diff = DiffPages("p.old", "p.htc", 0);
        EXPECT_EQ(diff.nResult, c.nResult);
        if (c.nResult == CPageDiff::kOk) {
            size_t nRemoved = 0, nAdded = 0;
            for (const CDiffLine& line : diff.lines) {
                // Each bool adds 0 or 1. Every changed line must appear exactly once as removed
                // and once as added.
                nRemoved += line.nKind == CDiffLine::kRemoved;
                nAdded += line.nKind == CDiffLine::kAdded;
            }
            EXPECT_EQ(nRemoved, changed.size());
            EXPECT_EQ(nAdded, changed.size());
        } else {
            EXPECT_TRUE(diff.lines.empty());
        }
    }
    // Two unrelated pages of the same size are past it too.
    std::string other = "<p>other</p>";
    // No line matches a Numbered line, and p.old still holds Numbered(nLines) from the last case.
    // The whole page is therefore changed, and it goes past the bound even with the default
    // context.
    for (int i = 0; i < nLines; ++i) other += "<p>o" + std::to_string(i) + "</p>";
    WriteSnapshot("p.htc", other);
    EXPECT_EQ(DiffPages("p.old", "p.htc").nResult, CPageDiff::kTooLarge);
}
