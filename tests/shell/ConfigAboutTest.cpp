// The interval dialog over a real main window (the text it shows, the number
// it stores on OK, nothing on Cancel; likewise its two check boxes) and the About box: the system menu's
// item, the ids that open it, and the ways it closes.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/IntervalSetting.h"
#include "platform/ui/App.h"
#include "platform/ui/Menu.h"
#include "res/resource.h"
#include "shell/ConfigDlg.h"
#include "tests/support/InputDriver.h"
#include "tests/support/MainWindowTest.h"

using namespace testkit;

namespace {

// The main window, opened as the program opens it.
class OpenMainWindow : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (HasFatalFailure()) return;
        OpenWindow();
    }
};

class ConfigDialog : public OpenMainWindow {
protected:
    // Opens the dialog on the main window, records the text it shows, runs
    // the action and records what the edit shows afterwards.
    INT_PTR Run(const std::function<void(CConfigDlg&)>& action) {
        m_shown.clear();
        m_after.clear();
        m_presenter.m_scripts.push_back([&](CDialog& dlg) {
            auto& config = dynamic_cast<CConfigDlg&>(dlg);
            m_shown = TextOf(config.GetDlgItem(IDC_INTERVAL_EDIT));
            action(config);
            m_after = TextOf(&config.m_editInterval);
        });
        CConfigDlg dlg(&Dlg());
        return dlg.DoModal();
    }
    // Actions on the open dialog: a click on a control, a key in the edit.
    static std::function<void(CConfigDlg&)> ClickOn(int nID) {
        return [nID](CConfigDlg& dlg) { Click(*dlg.GetDlgItem(nID)); };
    }
    static std::function<void(CConfigDlg&)> PressInEdit(UINT nVirtKey) {
        return [nVirtKey](CConfigDlg& dlg) { PressKey(*dlg.GetDlgItem(IDC_INTERVAL_EDIT), nVirtKey); };
    }
    static void TypeAndOk(CConfigDlg& dlg, const std::string& text) {
        dlg.m_editInterval.SetWindowText(text.c_str());
        dlg.SendMessage(WM_COMMAND, IDOK, 0);
    }

    std::string m_shown, m_after;
};

// The text is read as a number: leading white space, one sign, decimal
// digits up to the first other character; no digits give 0; a number beyond
// 32 bits stops at the nearest limit.
TEST_F(ConfigDialog, OkStoresTheTypedNumber) {
    ASSERT_EQ(Dlg().m_nInterval, 60) << "the interval of a fresh settings store";
    struct Case {
        std::string text;
        int stored;
    } cases[] = {
        {" 45", 45},
        {"+30", 30},
        {"-5", -5},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"1,000", 1},
        {"0x20", 0},
        {"\t\n\v\f\r 7", 7},
        {"0060", 60},
        {"+-3", 0},
        {"- 3", 0},
        {"   ", 0},
        {Cp("４５"), 0},  // full-width digits are no digits
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"-99999999999999999999999", INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        Dlg().m_nInterval = 60;
        EXPECT_EQ(Run([&](CConfigDlg& dlg) { TypeAndOk(dlg, c.text); }), IDOK);
        EXPECT_EQ(m_shown, "60");
        EXPECT_EQ(Dlg().m_nInterval, c.stored);
        EXPECT_EQ(m_after, std::to_string(c.stored)) << "OK writes the stored number back into the edit";
    }
}

// Typed for real into the edit; OK and Enter store it, the cancel button,
// Escape and the close box leave the interval alone.
TEST_F(ConfigDialog, OnlyOkAndEnterStoreTheText) {
    struct Case {
        const char* what;
        std::function<void(CConfigDlg&)> close;
        INT_PTR result;
        int stored;
    } cases[] = {
        {"OK", ClickOn(IDOK), IDOK, 45},
        {"Enter", PressInEdit(VK_RETURN), IDOK, 45},
        {"cancel button", ClickOn(IDCANCEL), IDCANCEL, 60},
        {"Escape", PressInEdit(VK_ESCAPE), IDCANCEL, 60},
        {"close box", [](CConfigDlg& dlg) { ClickCloseBox(dlg); }, IDCANCEL, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dlg().m_nInterval = 60;
        INT_PTR result = Run([&](CConfigDlg& dlg) {
            CWnd* edit = dlg.GetDlgItem(IDC_INTERVAL_EDIT);
            ASSERT_NE(edit, nullptr);
            edit->SetFocus();
            PressKey(*edit, 'A', kControl);
            TypeText(*edit, "45");
            ASSERT_EQ(TextOf(&dlg.m_editInterval), "45");
            c.close(dlg);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(Dlg().m_nInterval, c.stored);
    }
}

// The dialog shows the interval as it is when it opens, in "%d" form.
TEST_F(ConfigDialog, ShowsTheCurrentInterval) {
    for (int n : {-5, 0, 3600}) {
        Dlg().m_nInterval = n;
        Run([](CConfigDlg& dlg) { dlg.SendMessage(WM_COMMAND, IDCANCEL, 0); });
        EXPECT_EQ(m_shown, std::to_string(n));
    }
    Dlg().m_nInterval = 60;
    Run([](CConfigDlg& dlg) { TypeAndOk(dlg, "  +90x"); });
    Run([](CConfigDlg& dlg) { dlg.SendMessage(WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(m_shown, "90") << "the value entered before, the next time";
}

// The up-down control keeps the platform's default range, 100 at the bottom
// and 0 at the top: up lowers the number, down raises it, and the ends stop it.
// OK stores what the edit then shows.
TEST_F(ConfigDialog, TheArrowsStepTheNumberBetween0And100) {
    auto click = [](bool bUp) {
        return [bUp](CConfigDlg& dlg) {
            CWnd* spin = dlg.GetDlgItem(IDC_INTERVAL_SPIN);
            CRect rc;
            spin->GetClientRect(rc);
            Click(*spin, POINT{rc.Width() / 2, bUp ? rc.Height() / 4 : rc.Height() * 3 / 4});
        };
    };
    struct Case {
        const char* what;
        int start;
        std::function<void(CConfigDlg&)> step;
        int stored;
    } cases[] = {
        {"up arrow", 60, click(true), 59},      {"down arrow", 60, click(false), 61},
        {"up arrow at 0", 0, click(true), 0},   {"down arrow at 100", 100, click(false), 100},
        {"Up key", 60, PressInEdit(VK_UP), 59}, {"Down key", 60, PressInEdit(VK_DOWN), 61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dlg().m_nInterval = c.start;
        std::string stepped;
        EXPECT_EQ(Run([&](CConfigDlg& dlg) {
                      c.step(dlg);
                      stepped = TextOf(&dlg.m_editInterval);
                      dlg.SendMessage(WM_COMMAND, IDOK, 0);
                  }),
                  IDOK);
        EXPECT_EQ(stepped, std::to_string(c.stored));
        EXPECT_EQ(Dlg().m_nInterval, c.stored);
    }
}

// The check boxes show the main window's rules when the dialog opens; a
// click turns a box over; OK and Enter take both boxes into the rules, the
// cancel button, Escape and the close box leave the rules alone.
TEST_F(ConfigDialog, TheCheckBoxesShowTheRulesAndOnlyOkTakesThem) {
    struct Case {
        const char* what;
        BOOL bText, bDigits;            // the rules when the dialog opens
        bool bClickText, bClickDigits;  // the boxes clicked
        std::function<void(CConfigDlg&)> close;
        BOOL bTextAfter, bDigitsAfter;  // the rules then
    } cases[] = {
        {"OK unchanged, both off", FALSE, FALSE, false, false, ClickOn(IDOK), FALSE, FALSE},
        {"OK unchanged, both on", TRUE, TRUE, false, false, ClickOn(IDOK), TRUE, TRUE},
        {"OK after a click on text", FALSE, FALSE, true, false, ClickOn(IDOK), TRUE, FALSE},
        {"OK after a click on digits", FALSE, TRUE, false, true, ClickOn(IDOK), FALSE, FALSE},
        {"Enter after clicks on both", TRUE, FALSE, true, true, PressInEdit(VK_RETURN), FALSE, TRUE},
        {"cancel button", FALSE, FALSE, true, true, ClickOn(IDCANCEL), FALSE, FALSE},
        {"Escape", TRUE, FALSE, true, true, PressInEdit(VK_ESCAPE), TRUE, FALSE},
        {"close box", FALSE, TRUE, true, false, [](CConfigDlg& dlg) { ClickCloseBox(dlg); }, FALSE, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dlg().m_compareRules.bText = c.bText;
        Dlg().m_compareRules.bDigits = c.bDigits;
        int nShownText = -1, nShownDigits = -1, nClickedText = -1, nClickedDigits = -1;
        Run([&](CConfigDlg& dlg) {
            nShownText = dlg.m_checkText.GetCheck();
            nShownDigits = dlg.m_checkDigits.GetCheck();
            if (c.bClickText) Click(dlg.m_checkText);
            if (c.bClickDigits) Click(dlg.m_checkDigits);
            nClickedText = dlg.m_checkText.GetCheck();
            nClickedDigits = dlg.m_checkDigits.GetCheck();
            c.close(dlg);
        });
        EXPECT_EQ(nShownText, c.bText ? BST_CHECKED : BST_UNCHECKED);
        EXPECT_EQ(nShownDigits, c.bDigits ? BST_CHECKED : BST_UNCHECKED);
        EXPECT_EQ(nClickedText, (c.bText != FALSE) != c.bClickText ? BST_CHECKED : BST_UNCHECKED);
        EXPECT_EQ(nClickedDigits, (c.bDigits != FALSE) != c.bClickDigits ? BST_CHECKED : BST_UNCHECKED);
        EXPECT_EQ(Dlg().m_compareRules.bText, c.bTextAfter);
        EXPECT_EQ(Dlg().m_compareRules.bDigits, c.bDigitsAfter);
    }
}

// Through the main window: OK stores the rules in the settings store beside
// the interval, Cancel stores nothing.
TEST_F(ConfigDialog, TheMainWindowStoresTheRulesOnOk) {
    EXPECT_FALSE(LoadCompareRules().bText) << "a fresh settings store";
    m_presenter.m_scripts.push_back([](CDialog& dlg) {
        auto& config = dynamic_cast<CConfigDlg&>(dlg);
        Click(config.m_checkText);
        Click(config.m_checkDigits);
        Click(*config.GetDlgItem(IDOK));
    });
    Dlg().SendMessage(WM_COMMAND, ID_TRAY_CONFIG, 0);
    CCompareRules stored = LoadCompareRules();
    EXPECT_TRUE(stored.bText);
    EXPECT_TRUE(stored.bDigits);

    m_presenter.m_scripts.push_back([](CDialog& dlg) {
        auto& config = dynamic_cast<CConfigDlg&>(dlg);
        Click(config.m_checkDigits);
        Click(*config.GetDlgItem(IDCANCEL));
    });
    Dlg().SendMessage(WM_COMMAND, ID_TRAY_CONFIG, 0);
    stored = LoadCompareRules();
    EXPECT_TRUE(stored.bText);
    EXPECT_TRUE(stored.bDigits) << "Cancel stores nothing";
    EXPECT_TRUE(Dlg().m_compareRules.bDigits);
#ifndef _WIN32
    EXPECT_NE(RegistryFile().find("\"digits\"=dword:00000001"), std::string::npos) << RegistryFile();
#endif
}

class AboutBox : public OpenMainWindow {};

TEST_F(AboutBox, TheSystemMenuEndsWithASeparatorAndTheAboutItem) {
    CMenu* pMenu = Dlg().GetSystemMenu(FALSE);
    ASSERT_NE(pMenu, nullptr);
    const UINT n = pMenu->GetMenuItemCount();
    ASSERT_GE(n, 2U);
    EXPECT_EQ(pMenu->GetMenuItemID(static_cast<int>(n - 2)), 0U) << "a separator";
    EXPECT_EQ(pMenu->GetMenuItemID(static_cast<int>(n - 1)), static_cast<UINT>(IDM_ABOUT));
    CString text;
    pMenu->GetMenuString(n - 1, text, MF_BYPOSITION);
    EXPECT_EQ(text.Bytes(), Cp("Pelkin のﾊﾞｰｼﾞｮﾝ情報(&A)..."));
    CString loaded;
    ASSERT_TRUE(AfxLoadString(IDS_ABOUT_ITEM, loaded));
    EXPECT_EQ(text, loaded) << "string 101";
}

// Ids 16 to 31 open the About box; every other system command takes the
// default handling, which minimises for SC_MINIMIZE and ends the main window
// for SC_CLOSE.
TEST_F(AboutBox, SystemCommands16To31OpenIt) {
    m_presenter.m_anyDialog = PressOnly(IDCANCEL);
    for (UINT nID = 16; nID <= 31; ++nID) {
        m_presenter.m_dialogsRun.clear();
        Dlg().SendMessage(WM_SYSCOMMAND, nID, 0);
        EXPECT_EQ(m_presenter.m_dialogsRun, std::vector<UINT>{IDD_ABOUT}) << nID;
    }
    for (UINT nID : {0U, 1U, 15U, 32U, 33U, 0x110U, static_cast<UINT>(SC_MOVE), static_cast<UINT>(SC_RESTORE)}) {
        m_presenter.m_dialogsRun.clear();
        Dlg().SendMessage(WM_SYSCOMMAND, nID, 0);
        EXPECT_TRUE(m_presenter.m_dialogsRun.empty()) << nID;
        EXPECT_FALSE(Dlg().IsModalEnded()) << nID;
    }
    Dlg().SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(Dlg().IsIconic());
    EXPECT_TRUE(m_presenter.m_dialogsRun.empty());
    Dlg().SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(Dlg().IsModalEnded());
    EXPECT_TRUE(m_presenter.m_dialogsRun.empty());
}

// The About box ends on OK, Escape and the close box, and does nothing else:
// no box, the main window goes on.
TEST_F(AboutBox, ClosesOnOkEscapeAndTheCloseBox) {
    struct Case {
        const char* what;
        std::function<void(CDialog&)> close;
        INT_PTR result;
    } cases[] = {
        {"OK", [](CDialog& dlg) { Click(*dlg.GetDlgItem(IDOK)); }, IDOK},
        {"Enter", [](CDialog& dlg) { PressKey(dlg, VK_RETURN); }, IDOK},
        {"Escape", [](CDialog& dlg) { PressKey(dlg, VK_ESCAPE); }, IDCANCEL},
        {"close box", [](CDialog& dlg) { ClickCloseBox(dlg); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_presenter.m_results.clear();
        m_presenter.m_scripts.push_back([&](CDialog& dlg) {
            EXPECT_FALSE(Dlg().IsWindowEnabled()) << "the main window is disabled while it runs";
            c.close(dlg);
        });
        Dlg().SendMessage(WM_SYSCOMMAND, IDM_ABOUT, 0);
        EXPECT_EQ(m_presenter.m_results, std::vector<INT_PTR>{c.result});
        EXPECT_TRUE(Dlg().IsWindowEnabled());
        EXPECT_FALSE(Dlg().IsModalEnded());
        EXPECT_TRUE(m_presenter.m_boxes.empty());
    }
}

}  // namespace
