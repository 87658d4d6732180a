// Dialogs built from the templates, as every backend shows them through the
// framework's API: a template that does not exist, the controls in template
// order with their classes, their places, the tab order and the focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Dialog.h"
#include "tests/support/InputDriver.h"
#include "tests/support/TestWindow.h"
#include "tests/ui/TestResources.h"

using namespace testkit;

namespace {

TEST(DialogTemplates, UnknownTemplateCreatesNoWindow) {
    CDialog dlg(999);
    EXPECT_FALSE(dlg.CreateModalWindow());
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.DoModal(), -1);
}

std::string ClassOf(HWND hWnd) {
    char name[32] = "?";
    GetClassName(hWnd, name, sizeof name);
    return name;
}

TEST(DialogWindows, ControlsInTemplateOrderWithTheirClasses) {
    CDialog dlg(IDD_TEST_SPIN);
    OpenDialog open(dlg);
    ASSERT_TRUE(open.Created());
    std::vector<std::pair<int, std::string>> controls;
    for (CWnd* p = dlg.GetWindow(GW_CHILD); p && controls.size() < 10; p = p->GetWindow(GW_HWNDNEXT))
        controls.push_back({p->GetDlgCtrlID(), ClassOf(p->m_hWnd)});
    const std::vector<std::pair<int, std::string>> expected = {{IDC_TEST_NUMBER, "Edit"},
                                                               {IDC_TEST_SPIN, "msctls_updown32"},
                                                               {IDOK, "Button"},
                                                               {IDCANCEL, "Button"},
                                                               {IDC_STATIC, "Static"}};
    EXPECT_EQ(controls, expected);
    EXPECT_EQ(dlg.GetWindow(GW_HWNDNEXT), nullptr) << "a top-level window has no sibling here";
    EXPECT_EQ(dlg.GetDlgItem(IDOK)->GetWindow(GW_CHILD), nullptr);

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
    auto order = [&](BOOL bPrevious) {
        std::vector<int> ids;
        CWnd* first = dlg.GetNextDlgTabItem(nullptr, bPrevious);
        for (CWnd* p = first; p && ids.size() < 10; p = dlg.GetNextDlgTabItem(p, bPrevious)) {
            ids.push_back(p->GetDlgCtrlID());
            if (dlg.GetNextDlgTabItem(p, bPrevious) == first) break;
        }
        return ids;
    };
    EXPECT_EQ(order(FALSE), (std::vector<int>{IDC_TEST_EDIT, IDC_TEST_EDIT2, IDOK, IDCANCEL}));
    EXPECT_EQ(order(TRUE), (std::vector<int>{IDCANCEL, IDOK, IDC_TEST_EDIT2, IDC_TEST_EDIT}));

    dlg.GetDlgItem(IDC_TEST_EDIT2)->EnableWindow(FALSE);
    dlg.GetDlgItem(IDOK)->ShowWindow(SW_HIDE);
    EXPECT_EQ(order(FALSE), (std::vector<int>{IDC_TEST_EDIT, IDCANCEL}));
    EXPECT_EQ(dlg.GetNextDlgTabItem(dlg.GetDlgItem(IDOK)), dlg.GetDlgItem(IDCANCEL)) << "from a hidden control";
}

TEST(DialogWindows, TheFocusIsWhereTheUserOrTheProgramPutIt) {
    CDialog dlg(IDD_TEST_EDITS);
    OpenDialog open(dlg);
    ASSERT_TRUE(open.Created());
    Activate(dlg);
    ASSERT_NE(CWnd::GetFocus(), nullptr);
    EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(IDC_TEST_EDIT)) << "the first tab stop";
    dlg.GetDlgItem(IDCANCEL)->SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(IDCANCEL));
    dlg.DestroyModalWindow();
    EXPECT_EQ(CWnd::GetFocus(), nullptr) << "no window of the layer is left";
}

}  // namespace
