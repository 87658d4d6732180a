// The difference window opened from the main window: a page changes between
// two checks against a server on 127.0.0.1, and the window shows the lines
// that went and came as a reader sees them, with the time of the change;
// without a previous version, or for a name the checks refuse, it shows no
// lines and reads nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/ui/App.h"
#include "shell/DiffDlg.h"
#include "tests/support/MainWindowTest.h"

using namespace testkit;

namespace {

struct Shown {
    std::string title;
    std::string heading;
    CPageDiff::Result nResult = CPageDiff::kOk;
    std::vector<CDiffLine> lines;
    std::vector<std::string> cells;  // column 2 of each row, UTF-8
};

class DiffDlgTest : public MainWindowTest {
protected:
    // The entry's page at version one, registered; then at version two,
    // checked by a manual pass.
    void Change(const std::string& name, const std::string& one, const std::string& two) {
        m_server.SetPage("/p", one);
        m_presenter.m_scripts.push_back(TypeEntry(name, m_server.Url("/p")));
        Command(IDC_NEW);
        m_server.SetPage("/p", two);
        Command(IDC_REFRESH);
    }
    // What the difference window of the row shows when it opens.
    Shown Open(int nRow) {
        Shown shown;
        m_presenter.m_scripts.push_back([&](CDialog& dlg) {
            auto& diff = dynamic_cast<CDiffDlg&>(dlg);
            CString str;
            diff.GetWindowText(str);
            shown.title = Utf8(str.Bytes());
            diff.GetDlgItem(IDC_DIFF_TIME)->GetWindowText(str);
            shown.heading = Utf8(str.Bytes());
            shown.nResult = diff.m_nResult;
            shown.lines = diff.m_view.GetLines();
            for (int i = 0; i < diff.m_view.GetItemCount(); ++i)
                shown.cells.push_back(Utf8(diff.m_view.GetItemText(i, 2).Bytes()));
            Press(dlg, IDCANCEL);
        });
        Dlg().ShowDiff(nRow);
        return shown;
    }
};

struct Line {
    CDiffLine::Kind nKind;
    std::u16string text;
};

struct PageCase {
    const char* label;
    std::string one, two;
    std::vector<Line> lines;
};

TEST_F(DiffDlgTest, ShowsTheLinesThatChangedAsAReaderSeesThem) {
    const PageCase cases[] = {
        {"plain text, one line changed",
         "a\nb\nc\n",
         "a\nB\nc\n",
         {{CDiffLine::kSame, u"a"}, {CDiffLine::kRemoved, u"b"}, {CDiffLine::kAdded, u"B"}, {CDiffLine::kSame, u"c"}}},
        {"markup, scripts and entities",
         "<html><script>var t=1;</script><p>price &amp; tax</p><p>old</p></html>",
         "<html><script>var t=2;</script><p>price &amp; tax</p><p>new &lt;1&gt;</p></html>",
         {{CDiffLine::kSame, u"price & tax"}, {CDiffLine::kRemoved, u"old"}, {CDiffLine::kAdded, u"new <1>"}}},
        {"Shift_JIS named by the page",
         "<meta charset=\"Shift_JIS\"><p>" + cp932::FromUtf8("日本") + "</p>",
         "<meta charset=\"Shift_JIS\"><p>" + cp932::FromUtf8("日本語") + "</p>",
         {{CDiffLine::kRemoved, u"日本"}, {CDiffLine::kAdded, u"日本語"}}},
        {"characters code page 932 lacks stay themselves",
         "<p>caf\xc3\xa9 \xe2\x9c\x93</p>",
         "<p>caf\xc3\xa9 \xe2\x9c\x97</p>",
         {{CDiffLine::kRemoved, u"café ✓"}, {CDiffLine::kAdded, u"café ✗"}}},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.label);
        OpenWindow();
        Change("a", c.one, c.two);
        ASSERT_EQ(Cell(0, 2), "更新有り");
        const Shown shown = Open(0);
        EXPECT_EQ(shown.title, "変更点 - a");
        EXPECT_EQ(shown.nResult, CPageDiff::kOk);
        ASSERT_EQ(shown.lines.size(), c.lines.size());
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(shown.lines[i].nKind, c.lines[i].nKind) << i;
            EXPECT_TRUE(shown.lines[i].strText == c.lines[i].text)
                << i << ": " << cp932::ToUtf8(cp932::FromUtf16(shown.lines[i].strText));
        }
        // The rows say in their text what the colours say.
        for (size_t i = 0; i < c.lines.size(); ++i) {
            const char* mark = c.lines[i].nKind == CDiffLine::kRemoved ? "- "
                               : c.lines[i].nKind == CDiffLine::kAdded ? "+ "
                                                                       : "  ";
            EXPECT_EQ(shown.cells[i].substr(0, 2), mark) << i;
        }
        EXPECT_TRUE(m_presenter.m_boxes.empty());
        CloseWindow();
        for (const std::string& name : List()) std::filesystem::remove(name);
    }
}

// The heading gives the local time at which the check found the change: the
// time the current version was written.
TEST_F(DiffDlgTest, HeadingGivesTheTimeOfTheChange) {
    OpenWindow();
    Change("a", "one", "two");
    std::tm when = {};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 0;
    when.tm_mday = 2;
    when.tm_hour = 3;
    when.tm_min = 4;
    when.tm_sec = 5;
    when.tm_isdst = -1;
    const auto since = std::chrono::system_clock::from_time_t(std::mktime(&when)) - std::chrono::system_clock::now();
    std::filesystem::last_write_time("a.htc", std::filesystem::file_time_type::clock::now() + since);
    EXPECT_EQ(Open(0).heading, "2026/01/02 03:04:05 に変更されました");
}

TEST_F(DiffDlgTest, WithoutAChangeOfTheReadersTextTheHeadingSaysSo) {
    OpenWindow();
    Change("a", "<b>same</b>", "<i>same</i>");
    const Shown shown = Open(0);
    EXPECT_EQ(shown.nResult, CPageDiff::kOk);
    EXPECT_TRUE(shown.lines.empty());
    EXPECT_NE(shown.heading.find("に変更されました  読める文字に違いはありません"), std::string::npos) << shown.heading;
}

// With digits not counted, a counter that moved beside a real change is no
// changed line: the window marks what made the check count a change.
TEST_F(DiffDlgTest, UnderTheComparisonRulesOnlyWhatCountedIsMarked) {
    OpenWindow();
    Dlg().m_compareRules.bDigits = TRUE;
    Change("a", "<p>visitors 41</p><p>old</p>", "<p>visitors 42</p><p>new</p>");
    ASSERT_EQ(Cell(0, 2), "更新有り");
    const Shown shown = Open(0);
    ASSERT_EQ(shown.lines.size(), 3u);
    EXPECT_EQ(shown.lines[0].nKind, CDiffLine::kSame);
    EXPECT_TRUE(shown.lines[0].strText == u"visitors 42");
    EXPECT_EQ(shown.lines[1].nKind, CDiffLine::kRemoved);
    EXPECT_EQ(shown.lines[2].nKind, CDiffLine::kAdded);
}

// An entry that has not changed since it was registered has no previous
// version; an entry whose name the checks refuse gets none read, even where
// files of its names exist outside the folder.
TEST_F(DiffDlgTest, NoPreviousVersionShowsNoLines) {
    m_server.SetPage("/p", "page");
    std::filesystem::create_directory("sub");
    std::filesystem::current_path("sub");
    WriteBytes("../out.old", "outside one");
    WriteBytes("../out.htc", "outside two");
    WriteBytes("pelkin.dat", ListRecord("fresh", m_server.Url("/p")) + ListRecord("../out", m_server.Url("/p")));
    OpenWindow();
    Command(IDC_REFRESH);
    for (int nRow : {0, 1}) {
        SCOPED_TRACE(nRow);
        const Shown shown = Open(nRow);
        EXPECT_EQ(shown.nResult, CPageDiff::kNoPrevious);
        EXPECT_EQ(shown.heading, "前の版がまだありません");
        EXPECT_TRUE(shown.lines.empty());
        EXPECT_EQ(shown.cells.size(), 0u);
    }
    EXPECT_EQ(ReadBytes("../out.old"), "outside one");
    EXPECT_EQ(ReadBytes("../out.htc"), "outside two");
    std::filesystem::current_path("..");
}

}  // namespace
