// The main window's row menu and the browser: the menu's commands act on the
// row clicked (edit, delete, open in the browser), 変更点 is offered where
// the entry has a previous version, and a row's URL reaches the user's
// browser once, as one argument, when it is a web address; anything else is
// refused with a message and started nowhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/App.h"
#include "res/Texts.h"
#include "tests/support/Browser.h"
#include "tests/support/InputDriver.h"
#include "tests/support/MainWindowTest.h"
#include "tests/support/System.h"

using namespace testkit;

namespace {

using Starts = std::vector<std::vector<std::string>>;

class RowMenu : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        OpenWindow();
    }

    void AddEntry(const std::string& nameUtf8, const std::string& urlUtf8) {
        auto* pEntry = new CWatchEntry;
        pEntry->SetName(Cp(nameUtf8).c_str());
        pEntry->SetUrl(Cp(urlUtf8).c_str());
        Dlg().m_entries.Add(pEntry);
        Dlg().AddRow(Cp(nameUtf8).c_str(), Cp(urlUtf8).c_str(), TXT_NOT_UPDATED);
    }
    // A right click on the row, its menu answered with the command (0: closed).
    void ChooseOnRow(int nRow, UINT nCommand) {
        m_presenter.m_menuAnswers = {nCommand};
        const size_t nMenus = m_presenter.m_menus.size();
        RightClick(Dlg().m_list, RowPoint(Dlg().m_list, nRow));
        ASSERT_EQ(m_presenter.m_menus.size(), nMenus + 1) << "the row's menu opened";
    }
    bool DiffGrayed() const { return m_presenter.m_menus.back().items.at(0).bGrayed; }
    // The browser was started with these arguments and no others: a last
    // start is asked for, and when it has come, so has any before it.
    void ExpectNoOtherStart(const CRecordingBrowser& browser, Starts expected) {
        ASSERT_TRUE(AfxOpenWebPage(Cp("http://127.0.0.1:9/end").c_str()));
        expected.push_back({"http://127.0.0.1:9/end"});
        EXPECT_EQ(browser.Starts(expected.size()), expected);
    }
    void ExpectBox(const char* textUtf8) {
        ASSERT_EQ(m_presenter.m_boxes.size(), 1U);
        EXPECT_EQ(m_presenter.m_boxes[0].text, Cp(textUtf8));
        EXPECT_EQ(m_presenter.m_boxes[0].caption, Cp("エラー"));
        EXPECT_EQ(m_presenter.m_boxes[0].pOwner, &Dlg());
    }
};

TEST_F(RowMenu, ItsCommandsActOnTheRowClicked) {
    CRecordingBrowser browser;
    AddEntry("a", "http://127.0.0.1:9/a");
    AddEntry("b", "http://127.0.0.1:9/b");
    AddEntry("c", "http://127.0.0.1:9/c");

    // 編集: the entry dialog of the row, as a double click opens it.
    std::string shownName;
    m_presenter.m_anyDialog = [&](CDialog& dlg) {
        shownName = TextOf(dlg.GetDlgItem(IDC_NAME_EDIT));
        dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
    };
    ChooseOnRow(1, ID_ROW_EDIT);
    EXPECT_EQ(m_presenter.m_dialogsRun, std::vector<UINT>{IDD_URL_ENTRY});
    EXPECT_EQ(shownName, "b");

    // ブラウザで開く: the row's URL, once.
    ChooseOnRow(2, ID_ROW_BROWSER);
    EXPECT_EQ(browser.Starts(1), (Starts{{"http://127.0.0.1:9/c"}}));

    // 削除: the row and its entry go, without a question.
    ChooseOnRow(0, ID_ROW_DELETE);
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(EntryName(0), "b");
    EXPECT_EQ(EntryName(1), "c");
    ExpectRowsInStep();

    // Closed without a choice: nothing happens.
    ChooseOnRow(1, 0);
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(m_presenter.m_dialogsRun.size(), 1U);
    EXPECT_TRUE(m_presenter.m_boxes.empty());
    ExpectNoOtherStart(browser, {{"http://127.0.0.1:9/c"}});
}

// 変更点 is there only for an entry whose previous version "N.old" exists
// beside the snapshots, the name as the list file holds it.
TEST_F(RowMenu, TheDifferenceItemNeedsAPreviousVersion) {
    AddEntry("a", "http://127.0.0.1:9/a");
    AddEntry("日本語", "http://127.0.0.1:9/j");
    AddEntry("c", "http://127.0.0.1:9/c");
    WriteBytes("日本語.old", "before");
    WriteBytes("c.htc", "baseline");
    WriteBytes("c.dat", "fresh");
    WriteBytes("a.OLD2", "not it");
    const bool grayed[] = {true, false, true};
    for (int nRow = 0; nRow < 3; ++nRow) {
        ChooseOnRow(nRow, 0);
        EXPECT_EQ(DiffGrayed(), grayed[nRow]) << nRow;
    }
    WriteBytes("a.old", "");
    ChooseOnRow(0, 0);
    EXPECT_FALSE(DiffGrayed()) << "an empty previous version is one";
}

// Only a web address is handed over, exactly as stored (in UTF-8 on the
// browser's command line), as one argument whatever it holds; anything
// else is refused with a message, by the window and again by the layer.
// On Windows a quote goes as %22, which the command line can carry. Under
// Wine, winebrowser hands the browser its own display form of the address
// (the scheme in small letters, what a URL may not hold percent-encoded):
// the table says so where that differs.
TEST_F(RowMenu, OnlyAWebAddressReachesTheBrowserAsOneArgument) {
    CRecordingBrowser browser;
    AddEntry("a", "http://127.0.0.1:9/");
    struct Case {
        const char* url;
        bool bHanded;
        const char* handedUnderWine;  // null: as on Linux
    } cases[] = {
        {"http://127.0.0.1:9/page", true, nullptr},
        {"HTTP://127.0.0.1:9/PAGE", true, "http://127.0.0.1:9/PAGE"},
        {"https://127.0.0.1:9/", true, nullptr},
        {"HtTpS://127.0.0.1:9/x", true, "https://127.0.0.1:9/x"},
        {"http://127.0.0.1:9/a b", true, "http://127.0.0.1:9/a%20b"},
        {"http://127.0.0.1:9/?q=\"x\"&y='1';z|w", true, "http://127.0.0.1:9/?q=%22x%22&y='1';z%7Cw"},
        {"http://127.0.0.1:9/$(touch x)`touch y`", true, "http://127.0.0.1:9/$(touch%20x)%60touch%20y%60"},
        {"http://日本語.jp/ページ.html", true, nullptr},
        {"file:///etc/passwd", false, nullptr},
        {"javascript:alert(1)", false, nullptr},
        {"mailto:a@example.com", false, nullptr},
        {"ftp://127.0.0.1/", false, nullptr},
        {"calc.exe", false, nullptr},
        {"/bin/sh -c x", false, nullptr},
        {"-e http://127.0.0.1:9/", false, nullptr},
        {"", false, nullptr},
        {" http://127.0.0.1:9/", false, nullptr},
        {"http:/127.0.0.1:9/", false, nullptr},
        {"http://", false, nullptr},
        {"http://127.0.0.1:9/\tx", false, nullptr},
        {"http://127.0.0.1:9/\nx", false, nullptr},
        {"http://127.0.0.1:9/\x7f", false, nullptr},
    };
    Starts expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        m_presenter.m_boxes.clear();
        Entry(0)->SetUrl(Cp(c.url).c_str());
        Dlg().OpenInBrowser(0);
        if (!c.bHanded) {
            ExpectBox("http:// か https:// で始まるURLだけをブラウザで開けます");
            EXPECT_FALSE(AfxOpenWebPage(Cp(c.url).c_str())) << "the layer refuses it as well";
            continue;
        }
        EXPECT_TRUE(m_presenter.m_boxes.empty());
        expected.push_back({testsupport::UnderWine() && c.handedUnderWine ? c.handedUnderWine : c.url});
        const Starts starts = browser.Starts(expected.size());
        ASSERT_EQ(starts.size(), expected.size());
        EXPECT_EQ(starts.back(), expected.back());
    }
    ExpectNoOtherStart(browser, expected);
    EXPECT_FALSE(Exists("x")) << "no shell ran what the address holds";
    EXPECT_FALSE(Exists("y"));
}

TEST_F(RowMenu, WithoutABrowserTheUserIsTold) {
    CRecordingBrowser browser;
    browser.Remove();
    AddEntry("a", "http://127.0.0.1:9/a");
    ChooseOnRow(0, ID_ROW_BROWSER);
    ExpectBox("ブラウザを起動できませんでした");
    EXPECT_FALSE(AfxOpenWebPage(Cp("http://127.0.0.1:9/a").c_str()));
}

}  // namespace
