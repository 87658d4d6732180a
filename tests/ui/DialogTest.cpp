// Dialogs built from the templates, as every backend shows them through the
// framework's API: a template that does not exist, each template's caption,
// its controls in template order with their ids, classes and texts, its tab
// order and default button; the controls' places, the tab order as controls
// are hidden and disabled, and the focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Dialog.h"
#include "tests/support/InputDriver.h"
#include "tests/support/TestWindow.h"
#include "tests/support/Texts.h"
#include "tests/ui/TestResources.h"

using namespace testkit;

namespace {

// 999 names no template here, so CreateModalWindow returns false, m_hWnd stays null, and DoModal
// reports the same failure as -1 instead of running a modal loop.
TEST(DialogTemplates, UnknownTemplateCreatesNoWindow) {
    CDialog dlg(999);
    EXPECT_FALSE(dlg.CreateModalWindow());
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.DoModal(), -1);
}

std::string ClassOf(HWND hWnd) {
    // Names longer than 31 characters would come back cut, because GetClassName fills only the
    // buffer it is given; the longest class expected, "msctls_updown32", has 15.
    char name[32] = "?";
    GetClassName(hWnd, name, sizeof name);
    return name;
}

// The controls that Tab (or Shift+Tab) goes through, once round.
std::vector<int> TabOrder(const CDialog& dlg, BOOL bPrevious) {
    std::vector<int> ids;
    CWnd* first = dlg.GetNextDlgTabItem(nullptr, bPrevious);
    // The walk starts at the stop GetNextDlgTabItem gives for nullptr and ends when the next stop
    // wraps back to it. For example, EDIT, EDIT2, OK and CANCEL are followed by EDIT again. The
    // cap of 10 ends a chain that never returns to the first stop.
    for (CWnd* p = first; p && ids.size() < 10; p = dlg.GetNextDlgTabItem(p, bPrevious)) {
        ids.push_back(p->GetDlgCtrlID());
        if (dlg.GetNextDlgTabItem(p, bPrevious) == first) break;
    }
    return ids;
}

// One expected child, in the order GW_CHILD then GW_HWNDNEXT visit them, which is template order
// and not screen order.
struct Control {
    int id;
    const char* cls;
    const char* text;  // UTF-8; null: not checked
};

// tabOrder holds only controls with WS_TABSTOP, and defaultId is compared with the low word of
// GetDefID.
struct Expected {
    UINT id;
    const char* caption;  // UTF-8
    std::vector<Control> controls;
    std::vector<int> tabOrder;
    int defaultId;
};

// Mirrors TestResources.cpp: "下の欄" comes before "上の欄" though it sits lower, and the statics and
// the up-down are left out of the tab orders because they carry no WS_TABSTOP.
const Expected kDialogs[] = {
    {IDD_TEST_LIST,
     "一覧",
     {{IDC_TEST_BUTTON, "Button", "押す"}, {IDOK, "Button", "終わり"}, {IDC_TEST_LIST, "SysListView32", "List1"}},
     {IDC_TEST_BUTTON, IDOK, IDC_TEST_LIST},
     IDOK},
    {IDD_TEST_EDITS,
     "入力",
     {{IDC_TEST_EDIT, "Edit", ""},
      {IDC_TEST_EDIT2, "Edit", ""},
      {IDOK, "Button", "登録"},
      {IDCANCEL, "Button", "取り消し"},
      {IDC_STATIC, "Static", "下の欄"},
      {IDC_STATIC, "Static", "上の欄"}},
     {IDC_TEST_EDIT, IDC_TEST_EDIT2, IDOK, IDCANCEL},
     IDOK},
    {IDD_TEST_SPIN,
     "数値",
     {{IDC_TEST_NUMBER, "Edit", ""},
      {IDC_TEST_SPIN, "msctls_updown32", "Spin1"},
      {IDOK, "Button", "OK"},
      {IDCANCEL, "Button", "ｷｬﾝｾﾙ"},
      {IDC_STATIC, "Static", "秒数"}},
     {IDC_TEST_NUMBER, IDOK, IDCANCEL},
     IDOK},
    {IDD_TEST_ICON,
     "ｱｲｺﾝ",
     {{IDC_STATIC, "Static", nullptr},
      {IDC_STATIC, "Static", "A & B"},
      {IDC_STATIC, "Static", "ﾃｽﾄの窓"},
      {IDOK, "Button", "OK"}},
     {IDOK},
     IDOK},
};

TEST(DialogWindows, ControlsInTemplateOrderWithTheirIdsClassesAndTexts) {
    for (const Expected& e : kDialogs) {
        SCOPED_TRACE(testing::Message() << "dialog " << e.id);
        CDialog dlg(e.id);
        OpenDialog open(dlg);
        ASSERT_TRUE(open.Created());
        EXPECT_EQ(TextOf(&dlg), e.caption);
        size_t i = 0;
        // The cap of 10 keeps a looping sibling chain from hanging the test; ASSERT_LT stops at a
        // child beyond the expected ones, and the check after the loop catches too few.
        for (CWnd* p = dlg.GetWindow(GW_CHILD); p && i < 10; p = p->GetWindow(GW_HWNDNEXT), ++i) {
            SCOPED_TRACE(testing::Message() << "control " << i + 1);
            ASSERT_LT(i, e.controls.size());
            const Control& c = e.controls[i];
            EXPECT_EQ(p->GetDlgCtrlID(), c.id);
            EXPECT_EQ(ClassOf(p->m_hWnd), c.cls);
            if (c.text) {
                EXPECT_EQ(TextOf(p), c.text);
            }
        }
        EXPECT_EQ(i, e.controls.size());
        EXPECT_EQ(TabOrder(dlg, FALSE), e.tabOrder);
        // The low word is taken because a DM_GETDEFID answer can carry DC_HASDEFID in the high
        // word.
        EXPECT_EQ(LOWORD(dlg.GetDefID()), e.defaultId);
    }
}

TEST(DialogWindows, ATopLevelWindowHasNoSiblingAndAClassNameIsCutToTheBuffer) {
    CDialog dlg(IDD_TEST_SPIN);
    OpenDialog open(dlg);
    ASSERT_TRUE(open.Created());
    EXPECT_EQ(dlg.GetWindow(GW_HWNDNEXT), nullptr) << "a top-level window has no sibling here";
    EXPECT_EQ(dlg.GetDlgItem(IDOK)->GetWindow(GW_CHILD), nullptr);

    // Four bytes hold three characters and the terminator, so "Button" becomes "But" with a count
    // of 3, while the dialog itself gets 0 and an empty string.
    char name[4] = "?";
    EXPECT_EQ(GetClassName(dlg.m_hWnd, name, sizeof name), 0) << "a dialog is no control";
    EXPECT_STREQ(name, "");
    EXPECT_EQ(GetClassName(dlg.GetDlgItem(IDOK)->m_hWnd, name, sizeof name), 3) << "cut to the buffer";
    EXPECT_STREQ(name, "But");
    EXPECT_EQ(GetClassName(nullptr, name, sizeof name), 0);
}

// A control's window rectangle, back in the dialog's client coordinates, is
// the template's place in dialog units.
TEST(DialogWindows, ControlsSitAtTheirTemplatePlaces) {
    CDialog dlg(IDD_TEST_EDITS);
    OpenDialog open(dlg);
    ASSERT_TRUE(open.Created());
    dlg.ShowWindow(SW_SHOWNORMAL);
    CRect place;
    dlg.GetDlgItem(IDC_TEST_EDIT2)->GetWindowRect(place);
    CRect client;
    dlg.GetClientRect(client);
    dlg.ScreenToClient(place);
    // EDIT2's template place is x 5, y 60, 120 by 14 dialog units. MapDialogRect turns it into
    // pixels with the dialog's font, to match the window rectangle mapped back from the screen.
    CRect expected(5, 60, 5 + 120, 60 + 14);
    dlg.MapDialogRect(expected);
    EXPECT_EQ(place.left, expected.left);
    EXPECT_EQ(place.top, expected.top);
    EXPECT_EQ(place.right, expected.right);
    EXPECT_EQ(place.bottom, expected.bottom);
    EXPECT_LT(place.bottom, client.bottom);
}

TEST(DialogWindows, TabGoesRoundTheVisibleEnabledTabStops) {
    CDialog dlg(IDD_TEST_EDITS);
    OpenDialog open(dlg);
    ASSERT_TRUE(open.Created());
    auto order = [&](BOOL bPrevious) { return TabOrder(dlg, bPrevious); };
    EXPECT_EQ(order(FALSE), (std::vector<int>{IDC_TEST_EDIT, IDC_TEST_EDIT2, IDOK, IDCANCEL}));
    EXPECT_EQ(order(TRUE), (std::vector<int>{IDCANCEL, IDOK, IDC_TEST_EDIT2, IDC_TEST_EDIT}));

    // A disabled stop and a hidden one both drop out, which leaves EDIT and CANCEL.
    dlg.GetDlgItem(IDC_TEST_EDIT2)->EnableWindow(FALSE);
    dlg.GetDlgItem(IDOK)->ShowWindow(SW_HIDE);
    EXPECT_EQ(order(FALSE), (std::vector<int>{IDC_TEST_EDIT, IDCANCEL}));
    // Starting from a hidden control still moves on to the next visible, enabled stop after it.
    EXPECT_EQ(dlg.GetNextDlgTabItem(dlg.GetDlgItem(IDOK)), dlg.GetDlgItem(IDCANCEL)) << "from a hidden control";
}

TEST(DialogWindows, TheFocusIsWhereTheUserOrTheProgramPutIt) {
    CDialog dlg(IDD_TEST_EDITS);
    OpenDialog open(dlg);
    ASSERT_TRUE(open.Created());
    Activate(dlg);
    ASSERT_NE(CWnd::GetFocus(), nullptr);
    // On activation the first tab stop gets the focus, not the default button IDOK.
    EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(IDC_TEST_EDIT)) << "the first tab stop";
    dlg.GetDlgItem(IDCANCEL)->SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(IDCANCEL));
    dlg.DestroyModalWindow();
    EXPECT_EQ(CWnd::GetFocus(), nullptr) << "no window of the layer is left";
}

}  // namespace
