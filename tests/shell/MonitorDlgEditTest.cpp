// Editing the watch list from the main window: New, Edit and Delete, with
// the entry dialog played by the scripted presenter and the pages served on
// 127.0.0.1. Rows and entries must stay in step through every command.
#include <gtest/gtest.h>

#include "platform/ui/App.h"
#include "shell/UrlEntryDlg.h"
#include "tests/support/InputDriver.h"
#include "tests/support/MainWindowTest.h"

using namespace testkit;

namespace {

class MonitorDlgEdit : public MainWindowTest {
protected:
    const std::string kFetchFailed = "指定されたURLのデータは取得できませんでした";
    // A port on which nothing listens.
    const std::string kDeadUrl = "http://127.0.0.1:1/none";
};

TEST_F(MonitorDlgEdit, NewOkAddsTheRowAndTheEntryAndFetchesTheBaseline) {
    m_server.SetPage("/news", "line1\nline2");
    CMonitorDlg& dlg = OpenWindow();
    std::string shownName = "?", shownUrl = "?";
    // The script reads both boxes before typing, so the texts checked below are the ones the
    // dialog shows on opening, not the typed ones.
    m_presenter.m_scripts.push_back([&](CDialog& entry) {
        shownName = TextOf(entry, IDC_NAME_EDIT);
        shownUrl = TextOf(entry, IDC_URL_EDIT);
        TypeEntry("ニュース", m_server.Url("/news"))(entry);
    });

    Command(IDC_NEW);

    // Exactly one dialog ran, and it was the entry dialog; a second dialog or box during New would
    // show up here.
    EXPECT_EQ(m_presenter.m_dialogsRun, std::vector<UINT>{IDD_URL_ENTRY});
    EXPECT_EQ(shownName, "");
    EXPECT_EQ(shownUrl, "http://");
    ASSERT_EQ(Rows(), 1);
    ExpectRowsInStep();
    EXPECT_EQ(Cell(0, 0), "ニュース");
    EXPECT_EQ(Cell(0, 1), m_server.Url("/news"));
    EXPECT_EQ(Cell(0, 2), "未更新");
    EXPECT_EQ(Entry(0)->m_bUpdated, 0);
    EXPECT_EQ(dlg.m_list.GetNextItem(-1, LVNI_SELECTED), 0);
    EXPECT_EQ(ReadBytes("ニュース.htc"), "line1\r\nline2");
    // Only the baseline is written: no .dat file appears, and the folder holds the .htc file
    // alone.
    EXPECT_FALSE(Exists("ニュース.dat"));
    EXPECT_EQ(List(), std::vector<std::string>{"ニュース.htc"});
    EXPECT_EQ(m_server.RequestCount("/news"), 1);
    EXPECT_TRUE(m_presenter.m_boxes.empty());
    EXPECT_EQ(Utf8(dlg.m_strName.Bytes()), "ニュース") << "the transfer strings keep the typed texts";
    EXPECT_FALSE(Exists("pelkin.dat")) << "the list reaches the disk only at the exit";
}

// After two loaded rows, New appends at index 2 and leaves exactly one row selected, the new one.
TEST_F(MonitorDlgEdit, NewAfterLoadedRowsAppendsAndSelectsTheNewRow) {
    m_server.SetPage("/x", "x");
    WriteBytes("pelkin.dat", ListRecord("a", "http://127.0.0.1:1/a") + ListRecord("b", "http://127.0.0.1:1/b"));
    CMonitorDlg& dlg = OpenWindow();
    m_presenter.m_scripts.push_back(TypeEntry("c", m_server.Url("/x")));
    Command(IDC_NEW);
    ASSERT_EQ(Rows(), 3);
    ExpectRowsInStep();
    EXPECT_EQ(Cell(2, 0), "c");
    EXPECT_EQ(dlg.m_list.GetNextItem(-1, LVNI_SELECTED), 2);
    EXPECT_EQ(dlg.m_list.GetSelectedCount(), 1U);
}

// A URL nobody answers still becomes an entry: the row reads "エラー", no baseline file is made, and
// IDOK writes the entry to the list.
TEST_F(MonitorDlgEdit, NewWithAFailingUrlShowsErrorKeepsTheEntryAndSavesItAtTheExit) {
    CMonitorDlg& dlg = OpenWindow();
    m_presenter.m_scripts.push_back(TypeEntry("dead", kDeadUrl));
    // The box comes once the row and the entry are complete.
    int rowsAtBox = -1, entriesAtBox = -1;
    std::string statusAtBox;
    // m_onBox runs while the box is up, so these values are the state at that moment; a value left
    // at -1 would mean the box never came.
    m_presenter.m_onBox = [&] {
        rowsAtBox = Rows();
        entriesAtBox = dlg.m_entries.GetSize();
        statusAtBox = Cell(0, 2);
    };
    Command(IDC_NEW);

    ASSERT_EQ(m_presenter.m_boxes.size(), 1U);
    EXPECT_EQ(m_presenter.m_boxes[0].text, Cp(kFetchFailed));
    EXPECT_EQ(m_presenter.m_boxes[0].caption, Cp("エラー"));
    EXPECT_EQ(m_presenter.m_boxes[0].nType, MB_OK);
    EXPECT_EQ(m_presenter.m_boxes[0].hOwner, dlg.m_hWnd);
    EXPECT_EQ(rowsAtBox, 1);
    EXPECT_EQ(entriesAtBox, 1);
    EXPECT_EQ(statusAtBox, "エラー");
    ExpectRowsInStep();
    EXPECT_FALSE(Exists("dead.htc"));

    // IDOK ends the window and writes pelkin.dat, which must then hold the failed entry's record
    // alone.
    Command(IDOK);
    EXPECT_EQ(ReadBytes("pelkin.dat"), ListRecord("dead", kDeadUrl));
}

TEST_F(MonitorDlgEdit, NewCancelChangesNothing) {
    m_server.SetPage("/x", "x");
    WriteBytes("pelkin.dat", ListRecord("a", m_server.Url("/x")));
    CMonitorDlg& dlg = OpenWindow();
    // Text is typed into both boxes before Cancel, so the checks below show that it reaches
    // neither the server, the folder nor the transfer strings.
    m_presenter.m_scripts.push_back([&](CDialog& entry) {
        SetTextOf(entry, IDC_NAME_EDIT, "typed");
        SetTextOf(entry, IDC_URL_EDIT, m_server.Url("/x"));
        Press(entry, IDCANCEL);
    });
    Command(IDC_NEW);
    EXPECT_EQ(Rows(), 1);
    ExpectRowsInStep();
    EXPECT_EQ(m_server.Requests().size(), 0U);
    EXPECT_EQ(List(), std::vector<std::string>{"pelkin.dat"});
    EXPECT_TRUE(m_presenter.m_boxes.empty());
    EXPECT_EQ(Utf8(dlg.m_strUrl.Bytes()), "http://") << "Cancel leaves the starting texts";
}

// Edit, confirmed without a change: the row goes back to "未更新" (or to
// "エラー" when the page cannot be had), the flag is cleared and the
// baseline is fetched again.
TEST_F(MonitorDlgEdit, EditOkWithoutAChangeClearsTheStatusAndTheFlagAndFetchesAgain) {
    // bPageThere picks the served page or the dead URL; status and nBoxes are what the row and the
    // box count must be after OK.
    struct Case {
        const char* name;
        bool bPageThere;
        const char* status;
        size_t nBoxes;
    } cases[] = {
        {"the page is there", true, "未更新", 0},
        {"the page is gone", false, "エラー", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A server per case, so its request count starts at zero in each case; in the dead-URL
        // case it is never asked.
        testsupport::HttpServer server;
        server.SetPage("/p", "new text");
        const std::string url = c.bPageThere ? server.Url("/p") : kDeadUrl;
        // The second record carries flag 1 and an old baseline, and its row is set to "更新有り", so
        // clearing on OK shows in the row, the entry and the rewritten record.
        WriteBytes("pelkin.dat", ListRecord("one", "http://127.0.0.1:1/1") + ListRecord("two", url, 1));
        WriteBytes("two.htc", "old text");
        OpenWindow();
        SetStatus(1, "更新有り");
        std::string shownName, shownUrl;
        m_presenter.m_scripts.push_back([&](CDialog& entry) {
            shownName = TextOf(entry, IDC_NAME_EDIT);
            shownUrl = TextOf(entry, IDC_URL_EDIT);
            Press(entry, IDOK);
        });

        // EditEntry is called on row 1 directly, whatever row is selected.
        Dlg().EditEntry(1);

        EXPECT_EQ(shownName, "two");
        EXPECT_EQ(shownUrl, url);
        EXPECT_EQ(Cell(1, 2), c.status);
        EXPECT_EQ(Entry(1)->m_bUpdated, 0);
        ExpectRowsInStep();
        EXPECT_EQ(Cell(0, 2), "未更新") << "the other row is left alone";
        EXPECT_EQ(server.RequestCount("/p"), c.bPageThere ? 1 : 0);
        // The baseline is replaced only when the fetch succeeds; a failed fetch leaves the old
        // text in place.
        EXPECT_EQ(ReadBytes("two.htc"), c.bPageThere ? "new text" : "old text");
        ASSERT_EQ(m_presenter.m_boxes.size(), c.nBoxes);
        if (c.nBoxes) {
            EXPECT_EQ(m_presenter.m_boxes[0].text, Cp(kFetchFailed));
            EXPECT_EQ(m_presenter.m_boxes[0].caption, Cp("エラー"));
        }
        Command(IDOK);
        // In both cases the saved flag of "two" goes from 1 to 0, and "one" is written unchanged.
        EXPECT_EQ(ReadBytes("pelkin.dat"), ListRecord("one", "http://127.0.0.1:1/1") + ListRecord("two", url, 0));
        // Closing the window and clearing the boxes lets the next case start with a fresh window
        // and a box count of zero.
        CloseWindow();
        m_presenter.m_boxes.clear();
    }
}

// Renaming fetches the baseline under the new name; the files of the old name stay untouched.
TEST_F(MonitorDlgEdit, EditWithANewNameFetchesUnderItAndLeavesTheOldFiles) {
    m_server.SetPage("/p", "text");
    WriteBytes("pelkin.dat", ListRecord("old", m_server.Url("/p")));
    WriteBytes("old.htc", "baseline");
    WriteBytes("old.dat", "fresh");
    OpenWindow();
    m_presenter.m_scripts.push_back(TypeEntry("新しい", m_server.Url("/p")));
    Dlg().EditEntry(0);
    EXPECT_EQ(Cell(0, 0), "新しい");
    ExpectRowsInStep();
    EXPECT_EQ(ReadBytes("新しい.htc"), "text");
    EXPECT_EQ(ReadBytes("old.htc"), "baseline");
    EXPECT_EQ(ReadBytes("old.dat"), "fresh");
}

// Cancel after typing a new name keeps the row's name and its "エラー" status, the entry's name and
// flag 1, and sends no request.
TEST_F(MonitorDlgEdit, EditCancelChangesNothing) {
    m_server.SetPage("/p", "text");
    WriteBytes("pelkin.dat", ListRecord("one", m_server.Url("/p"), 1));
    OpenWindow();
    SetStatus(0, "エラー");
    m_presenter.m_scripts.push_back([&](CDialog& entry) {
        SetTextOf(entry, IDC_NAME_EDIT, "changed");
        Press(entry, IDCANCEL);
    });
    Dlg().EditEntry(0);
    EXPECT_EQ(Cell(0, 0), "one");
    EXPECT_EQ(Cell(0, 2), "エラー");
    EXPECT_EQ(EntryName(0), "one");
    EXPECT_EQ(Entry(0)->m_bUpdated, 1);
    EXPECT_EQ(m_server.Requests().size(), 0U);
    EXPECT_TRUE(m_presenter.m_boxes.empty());
}

TEST_F(MonitorDlgEdit, DeletingAMiddleRowKeepsRowsAndEntriesInStep) {
    const std::string a = ListRecord("a", "http://127.0.0.1:1/a"), b = ListRecord("b", "http://127.0.0.1:1/b"),
                      c = ListRecord("c", "http://127.0.0.1:1/c"), d = ListRecord("d", "http://127.0.0.1:1/d");
    WriteBytes("pelkin.dat", a + b + c + d);
    WriteBytes("b.htc", "kept");
    CMonitorDlg& dlg = OpenWindow();
    // Row 3 is deselected before row 1 is selected, so Delete is judged on row 1 alone.
    Deselect(3);
    Select(1);
    Command(IDC_DELETE);

    ASSERT_EQ(Rows(), 3);
    ExpectRowsInStep();
    EXPECT_EQ(EntryName(0), "a");
    EXPECT_EQ(EntryName(1), "c");
    EXPECT_EQ(EntryName(2), "d");
    EXPECT_TRUE(m_presenter.m_boxes.empty()) << "no confirmation";
    // Delete asks nothing, leaves b's snapshot on disk, and leaves no row selected.
    EXPECT_EQ(ReadBytes("b.htc"), "kept") << "snapshot files stay";
    EXPECT_EQ(dlg.m_list.GetSelectedCount(), 0U);

    // Deleting row 0 then leaves c and d; the list written at IDOK holds exactly their records, in
    // that order.
    Select(0);
    Command(IDC_DELETE);
    ExpectRowsInStep();
    Command(IDOK);
    EXPECT_EQ(ReadBytes("pelkin.dat"), c + d);
}

TEST_F(MonitorDlgEdit, DeleteWithNoSelectionWarnsAndDeletesNothing) {
    WriteBytes("pelkin.dat", ListRecord("a", "http://127.0.0.1:1/a") + ListRecord("b", "http://127.0.0.1:1/b"));
    CMonitorDlg& dlg = OpenWindow();
    Deselect(1);
    Command(IDC_DELETE);
    EXPECT_EQ(Rows(), 2);
    ExpectRowsInStep();

    // An empty list has no selection either.
    Select(0);
    // Two deletions with row 0 selected empty the list; the third Delete finds no row at all and
    // warns as the first did.
    Command(IDC_DELETE);
    Select(0);
    Command(IDC_DELETE);
    ASSERT_EQ(Rows(), 0);
    Command(IDC_DELETE);

    // Two boxes in all, from the Delete with nothing selected and the one on the empty list; the
    // two real deletions raised none.
    ASSERT_EQ(m_presenter.m_boxes.size(), 2U);
    for (const auto& box : m_presenter.m_boxes) {
        EXPECT_EQ(box.text, Cp("削除する項目を選択してください"));
        EXPECT_EQ(box.caption, Cp("警告"));
        EXPECT_EQ(box.nType, MB_OK);
        EXPECT_EQ(box.hOwner, dlg.m_hWnd);
    }
}

// The name and URL boxes stop at the 1023 bytes that a field of the list
// file holds, never splitting a double-byte character, so the row and the
// record show the same text.
TEST_F(MonitorDlgEdit, TheEntryBoxesTakeAtMost1023Bytes) {
    auto repeat = [](const std::string& utf8, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += utf8;
        return s;
    };
    // Each あ or い counts as two bytes: 1022 + 2 would pass 1023, so "あ" is dropped whole; 511 × 2
    // = 1022 leaves room for "x" alone.
    struct Case {
        const char* name;
        std::string pasted;  // UTF-8
        std::string kept;    // UTF-8
    } cases[] = {
        {"ASCII", std::string(1500, 'n'), std::string(1023, 'n')},
        {"exactly 1023 bytes", std::string(1023, 'n'), std::string(1023, 'n')},
        {"a double-byte character across the limit", std::string(1022, 'n') + "あい", std::string(1022, 'n')},
        {"double-byte characters up to the limit", repeat("あ", 511) + "xy", repeat("あ", 511) + "x"},
    };
    // Pasted over the whole box, as a user replaces its text.
    auto paste = [](CDialog& dlg, int nID, const std::string& text) {
        CWnd* edit = dlg.GetDlgItem(nID);
        ASSERT_NE(edit, nullptr);
        edit->SetFocus();
        // Ctrl+A selects the whole text first, so the paste replaces the box's contents rather
        // than inserting at the caret.
        PressKey(*edit, 'A', kControl);
        PasteText(*edit, text);
    };
    // The prefix is 19 bytes, so a URL cut to 1023 bytes keeps 1004 of the pasted 'u' characters.
    const std::string prefix = "http://127.0.0.1:1/";
    OpenWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The script captures c by reference; it runs inside the Command call of this same
        // iteration, while c is still alive.
        m_presenter.m_scripts.push_back([&](CDialog& dlg) {
            paste(dlg, IDC_NAME_EDIT, c.pasted);
            paste(dlg, IDC_URL_EDIT, prefix + std::string(1500, 'u'));
            Press(dlg, IDOK);
        });
        Command(IDC_NEW);
        // New appends, so the new entry is the last row; the assertion stops the case before Cell
        // reads a row that does not exist.
        int i = Rows() - 1;
        ASSERT_GE(i, 0);
        EXPECT_EQ(Cell(i, 0), c.kept);
        EXPECT_EQ(EntryName(i), c.kept);
        EXPECT_EQ(Cell(i, 1), prefix + std::string(1023 - prefix.size(), 'u'));
        // Row and entry must agree, so the text cut in the box is the text that reaches the list.
        EXPECT_EQ(EntryUrl(i), Cell(i, 1));
    }
}

}  // namespace
