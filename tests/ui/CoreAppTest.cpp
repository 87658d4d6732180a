// The application object and the windows' own operations: the string
// table, icons, showing, minimising and enabling windows, and help through
// F1 and the command routing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/App.h"
#include "platform/ui/Resource.h"
#include "tests/support/InputDriver.h"
#include "tests/support/ScriptedPresenter.h"
#include "tests/support/TestWindow.h"
#include "tests/support/Texts.h"
#include "tests/ui/TestResources.h"

using namespace testkit;

namespace {

// A window class with no message map of its own, so every message falls to CWnd's handling.
class CPlainWnd : public CWnd {};

// Half-width katakana stay single bytes, so the length is the code page 932 byte count. An unknown
// id returns FALSE and empties a string that held text.
TEST(CoreStrings, ATextAndNothingForAnUnknownId) {
    CString s;
    EXPECT_TRUE(AfxLoadString(IDS_TEST_TEXT, s));
    EXPECT_EQ(s.Bytes(), Cp("ﾃｽﾄの項目(&T)..."));
    EXPECT_EQ(s.GetLength(), 16) << "half-width katakana are single bytes";
    EXPECT_FALSE(AfxLoadString(IDS_TEST_TEXT + 1, s));
    EXPECT_TRUE(s.IsEmpty());
}

// The framework's LoadIcon returns the same handle as the API for the same id. A missing id,
// another module, or a string name in place of an integer id all give null.
TEST(CoreIcons, SharedHandlesThatWindowsTake) {
    HICON hApp = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_TEST_TWO_SIZES));
    ASSERT_NE(hApp, nullptr);
    CWinApp app;
    EXPECT_EQ(app.LoadIcon(IDI_TEST_TWO_SIZES), hApp) << "the same id gives the same handle";
    EXPECT_EQ(::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(999)), nullptr);
    EXPECT_EQ(::LoadIcon(nullptr, MAKEINTRESOURCE(IDI_TEST_TWO_SIZES)), nullptr) << "another module";
    EXPECT_EQ(::LoadIcon(AfxGetResourceHandle(), "IDI_TEST_TWO_SIZES"), nullptr) << "a name that is no id";
    HICON hOther = app.LoadIcon(IDI_TEST_LARGE_ONLY);
    ASSERT_NE(hOther, nullptr);

    Window<CPlainWnd> window;
    // SetIcon returns the previous icon of that size: none at first for big or small, then hApp
    // when the big one is replaced. Replacing the big icon leaves the small one as hApp.
    EXPECT_EQ(window.wnd().SetIcon(hApp, TRUE), nullptr);
    EXPECT_EQ(window.wnd().SetIcon(hApp, FALSE), nullptr);
    EXPECT_EQ(window.wnd().SetIcon(hOther, TRUE), hApp);
    EXPECT_EQ(window.wnd().GetIcon(FALSE), hApp);
}

// Both backends pick an icon's image for a size by this one rule: the
// images out of order, as a resource may list them.
TEST(CoreIcons, ImageForASizeItHasNoImageOf) {
    const IconImage images[] = {{32, nullptr}, {16, nullptr}, {48, nullptr}};
    const IconResource res = {1, images, 3};
    struct Case {
        int size;
        int shrinkLarger;
        int largestWithin;
    };
    // kShrinkLarger takes the smallest image at least as large, else the largest; kLargestWithin
    // takes the largest image no larger, else the smallest. For 20 they give 32 and 16; for 8 both
    // give 16, for 64 both give 48.
    const Case cases[] = {
        {16, 16, 16}, {32, 32, 32}, {48, 48, 48},  // its own
        {20, 32, 16}, {40, 48, 32},                // between two
        {8, 16, 16},                               // below the smallest
        {64, 48, 48},                              // above the largest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(PickIconImage(res, c.size, IconFit::kShrinkLarger)->size, c.shrinkLarger);
        EXPECT_EQ(PickIconImage(res, c.size, IconFit::kLargestWithin)->size, c.largestWithin);
    }
    // An icon with no images yields null under either rule.
    const IconResource none = {2, images, 0};
    EXPECT_EQ(PickIconImage(none, 16, IconFit::kShrinkLarger), nullptr);
    EXPECT_EQ(PickIconImage(none, 16, IconFit::kLargestWithin), nullptr);
}

// ShowWindow returns whether the window was visible before the call. Minimising leaves a window
// visible, and a second SW_HIDE returns FALSE.
TEST(CoreWindow, ShowHideMinimiseRestore) {
    Window<CPlainWnd> window;
    CWnd& wnd = window.wnd();
    struct Step {
        int nCmdShow;
        BOOL wasVisible, visible, iconic;
    };
    const Step steps[] = {
        {SW_SHOWNORMAL, FALSE, TRUE, FALSE}, {SW_HIDE, TRUE, FALSE, FALSE},      {SW_SHOW, FALSE, TRUE, FALSE},
        {SW_MINIMIZE, TRUE, TRUE, TRUE},     {SW_SHOWNORMAL, TRUE, TRUE, FALSE}, {SW_MINIMIZE, TRUE, TRUE, TRUE},
        {SW_RESTORE, TRUE, TRUE, FALSE},     {SW_HIDE, TRUE, FALSE, FALSE},      {SW_HIDE, FALSE, FALSE, FALSE},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(wnd.ShowWindow(s.nCmdShow), s.wasVisible) << s.nCmdShow;
        EXPECT_EQ(wnd.IsWindowVisible(), s.visible) << s.nCmdShow;
        EXPECT_EQ(wnd.IsIconic(), s.iconic) << s.nCmdShow;
    }
    // The API call agrees: FALSE, because the last step left the window hidden.
    EXPECT_TRUE(::ShowWindow(wnd.m_hWnd, SW_SHOWNORMAL) == FALSE && wnd.IsWindowVisible());

    // EnableWindow returns nonzero only when the window was disabled before the call: FALSE the
    // first time, TRUE when enabling again.
    EXPECT_FALSE(wnd.EnableWindow(FALSE));
    EXPECT_FALSE(wnd.IsWindowEnabled());
    EXPECT_TRUE(wnd.EnableWindow(TRUE)) << "it was disabled";
    EXPECT_TRUE(wnd.IsWindowEnabled());
}

// Maps ID_HELP to CWinApp::OnHelp, which the F1 test expects to report a failure in a box.
class CHelpApp : public CWinApp {
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CHelpApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()
// clang-format on

class COwnHelpWnd : public CWnd {
public:
    std::vector<std::string> m_log;
    void OnOwnHelp() { m_log.push_back("own help"); }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(COwnHelpWnd, CWnd)
    ON_COMMAND(ID_HELP, &COwnHelpWnd::OnOwnHelp)
END_MESSAGE_MAP()
// clang-format on

TEST(CoreHelp, F1ReachesTheApplicationsHelpWhichSaysItFailed) {
    CScriptedPresenter presenter;
    CHelpApp app;
    Window<CPlainWnd> main;
    app.m_pMainWnd = &main.wnd();
    // A child with id 1004 of main, so F1 pressed on it must travel up to the application.
    Window<CPlainWnd> control(&main.wnd(), 1004);

    // The box is owned by the main window and carries test_ui as its caption.
    PressKey(control.wnd(), VK_F1);
    ASSERT_EQ(presenter.m_boxes.size(), 1U);
    EXPECT_EQ(presenter.m_boxes[0].text, Cp("ﾍﾙﾌﾟの起動に失敗しました。"));
    EXPECT_EQ(presenter.m_boxes[0].nType, MB_ICONEXCLAMATION | MB_OK);
    EXPECT_EQ(presenter.m_boxes[0].caption, "test_ui");
    EXPECT_EQ(presenter.m_boxes[0].pOwner, &main.wnd());

    // A window over the main window passes it on through its owner.
    CDialog over(IDD_TEST_EDITS, &main.wnd());
    {
        OpenDialog open(over);
        ASSERT_TRUE(open.Created());
        // F1 on an edit of a dialog owned by main adds a second box, so the command also reaches
        // the application from there.
        PressKey(*over.GetDlgItem(IDC_TEST_EDIT), VK_F1);
        EXPECT_EQ(presenter.m_boxes.size(), 2U);
    }

    // A window that handles help itself keeps it.
    Window<COwnHelpWnd> own;
    // COwnHelpWnd maps ID_HELP itself, so the command stops there and the box count does not
    // change.
    PressKey(own.wnd(), VK_F1);
    EXPECT_EQ(own.wnd().m_log, std::vector<std::string>{"own help"});
    EXPECT_EQ(presenter.m_boxes.size(), 2U);

    // Control ids are not routed to the application.
    EXPECT_EQ(main.wnd().SendMessage(WM_COMMAND, IDOK, 0), 0);
    EXPECT_EQ(presenter.m_boxes.size(), 2U);
}

}  // namespace
