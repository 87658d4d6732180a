// Dialogs run modally by the real presenter and driven by the keyboard and
// the mouse while their loop runs: Enter, Escape, Alt+F4, the close box and
// the buttons; data exchange on OK and none on Cancel; the owner while a
// dialog runs over it; where a dialog opens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "tests/support/InputDriver.h"
#include "tests/support/TestWindow.h"
#include "tests/ui/TestResources.h"

using namespace testkit;

namespace {

// A key pressed where the dialog, the active window, has the keyboard's
// focus.
void Key(CDialog& dlg, UINT nVirtKey, unsigned modifiers = kNoModifier) {
    // Activating first makes the key go to the control with the focus. If nothing has the focus,
    // the key goes to the dialog itself.
    Activate(dlg);
    CWnd* pFocus = CWnd::GetFocus();
    PressKey(pFocus ? *pFocus : dlg, nVirtKey, modifiers);
}

// The system's VK_F4 and VK_TAB, which the layer's names leave out.
const UINT kF4 = VK_F1 + 3;
const UINT kTab = 0x09;

// GetDlgItem's result is used unchecked, so nID must be a control of the template.
void FocusOn(CDialog& dlg, int nID) {
    Activate(dlg);
    dlg.GetDlgItem(nID)->SetFocus();
}

// The main window's template; a press of its other button would leave it
// open. Enter on a push button that has the focus from the start is the Qt
// backend's alone (tests/ui/qt/DialogModalTest.cpp).
TEST(DialogModal, EnterReachesTheDefaultButtonAndEscapeCancelsInTheMainWindow) {
    // Each case opens a fresh dialog, moves the focus, and presses one key inside the modal loop.
    // The null m_hWnd afterwards shows that the window went away as the loop ended.
    struct Case {
        const char* name;
        int focusId;
        UINT nVirtKey;
        INT_PTR result;
    } cases[] = {
        {"Enter in the list reaches the default button", IDC_TEST_LIST, VK_RETURN, IDOK},
        {"Enter on the default button", IDOK, VK_RETURN, IDOK},
        {"Escape cancels though there is no cancel button", IDC_TEST_LIST, VK_ESCAPE, IDCANCEL},
    };
    for (const Case& c : cases) {
        CDialog dlg(IDD_TEST_LIST);
        // RunWithSteps runs the dialog modally, calls each step inside its loop, and returns the
        // dialog's result.
        INT_PTR result = RunWithSteps(dlg, {[&](CDialog&) {
                                          FocusOn(dlg, c.focusId);
                                          Key(dlg, c.nVirtKey);
                                      }});
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(dlg.m_hWnd, nullptr) << c.name;
    }
}

// Cases in which the dialog starts with the name edit focused. Shift+Tab from there reaches the
// cancel button.
TEST(DialogModal, EntryDialogKeysAndButtons) {
    struct Case {
        const char* name;
        DialogStep step;
        INT_PTR result;
    } cases[] = {
        {"Enter in the name edit", [](CDialog& dlg) { Key(dlg, VK_RETURN); }, IDOK},
        {"Enter on the cancel button, reached by Shift+Tab",
         [](CDialog& dlg) {
             Key(dlg, kTab, kShift);
             Key(dlg, VK_RETURN);
         },
         IDCANCEL},
        {"Escape", [](CDialog& dlg) { Key(dlg, VK_ESCAPE); }, IDCANCEL},
        {"Alt+F4", [](CDialog& dlg) { Key(dlg, kF4, kAlt); }, IDCANCEL},
        {"the close box", [](CDialog& dlg) { ClickCloseBox(dlg); }, IDCANCEL},
        {"a click on the default button", [](CDialog& dlg) { Click(*dlg.GetDlgItem(IDOK)); }, IDOK},
        {"Space on the focused cancel button",
         [](CDialog& dlg) {
             FocusOn(dlg, IDCANCEL);
             Key(dlg, VK_SPACE);
         },
         IDCANCEL},
    };
    // Each case gets a fresh dialog, so every result comes from that case's single step alone.
    for (const Case& c : cases) {
        CDialog dlg(IDD_TEST_EDITS);
        EXPECT_EQ(RunWithSteps(dlg, {c.step}), c.result) << c.name;
    }
}

// Steps run in order. Hiding must not end the loop, so the second step still sees IsModalEnded
// false before it shows the dialog and ends it itself.
TEST(DialogModal, HidingTheMainWindowKeepsItsLoopRunning) {
    CDialog dlg(IDD_TEST_LIST);
    bool endedWhileHidden = true;
    INT_PTR result = RunWithSteps(dlg, {[](CDialog& d) { d.ShowWindow(SW_HIDE); },
                                        [&](CDialog& d) {
                                            endedWhileHidden = d.IsModalEnded();
                                            d.ShowWindow(SW_SHOWNORMAL);
                                            d.EndDialog(IDOK);
                                        }});
    EXPECT_FALSE(endedWhileHidden);
    EXPECT_EQ(result, IDOK);
}

// Records the data exchanges and binds one control.
class CExchangeDlg : public CDialog {
public:
    // Every DoDataExchange call records its direction and the edit's handle at that moment. It
    // also checks that the exchange belongs to this dialog.
    CExchangeDlg() : CDialog(IDD_TEST_SPIN) {}
    CEdit m_edit;
    std::vector<BOOL> m_exchanges;
    std::vector<HWND> m_bound;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        // The first exchange binds m_edit to IDC_TEST_NUMBER. The test below checks that the later
        // exchange keeps the same handle.
        DDX_Control(pDX, IDC_TEST_NUMBER, m_edit);
        m_exchanges.push_back(pDX->m_bSaveAndValidate);
        m_bound.push_back(m_edit.m_hWnd);
        EXPECT_EQ(pDX->m_pDlgWnd, this);
    }
};

// Initialisation exchanges toward the controls (FALSE), and OK exchanges back (TRUE). Once the
// dialog's window is gone, m_edit's handle is null.
TEST(DialogModal, InitialisationExchangesToTheControlsAndOkExchangesBack) {
    CExchangeDlg dlg;
    HWND hEdit = nullptr;
    INT_PTR result = RunWithSteps(dlg, {[&](CDialog&) {
                                      hEdit = dlg.GetDlgItem(IDC_TEST_NUMBER)->m_hWnd;
                                      Key(dlg, VK_RETURN);
                                  }});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_exchanges, (std::vector<BOOL>{FALSE, TRUE}));
    ASSERT_EQ(dlg.m_bound.size(), 2u);
    EXPECT_EQ(dlg.m_bound[0], hEdit) << "bound on the first exchange";
    EXPECT_EQ(dlg.m_bound[1], hEdit) << "still bound, not bound again";
    EXPECT_EQ(dlg.m_edit.m_hWnd, nullptr) << "the control went with its window";
}

// Escape ends the dialog after only the initialisation exchange.
TEST(DialogModal, CancelEndsWithoutExchange) {
    CExchangeDlg dlg;
    EXPECT_EQ(RunWithSteps(dlg, {[](CDialog& d) { Key(d, VK_ESCAPE); }}), IDCANCEL);
    EXPECT_EQ(dlg.m_exchanges, (std::vector<BOOL>{FALSE}));
}

// While the dialog runs, its owner is disabled, the dialog itself is enabled, and GetParent is the
// owner. Once the dialog ends, the owner is enabled again.
TEST(DialogOwner, DisabledWhileTheDialogRunsAndEnabledAfter) {
    CDialog owner(IDD_TEST_LIST);
    OpenDialog openOwner(owner);
    ASSERT_TRUE(openOwner.Created());
    CDialog dlg(IDD_TEST_SPIN, &owner);
    bool ownerEnabled = true, dlgEnabled = false;
    CWnd* parent = nullptr;
    RunWithSteps(dlg, {[&](CDialog&) {
                     ownerEnabled = owner.IsWindowEnabled();
                     dlgEnabled = dlg.IsWindowEnabled();
                     parent = dlg.GetParent();
                     dlg.EndDialog(IDOK);
                 }});
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(dlgEnabled);
    EXPECT_EQ(parent, &owner);
    EXPECT_TRUE(owner.IsWindowEnabled());
}

// Integer division truncates, so an odd width or height puts the centre half a pixel low.
POINT CentreOf(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Within a pixel: the halves of an odd size round either way.
void ExpectCentredOn(const RECT& placed, const RECT& on, const char* what) {
    POINT a = CentreOf(placed), b = CentreOf(on);
    EXPECT_LE(std::abs(a.x - b.x), 1) << what;
    EXPECT_LE(std::abs(a.y - b.y), 1) << what;
}

// The main window opens centred on the work area. After it moves, a dialog over it centres on it.
// Once the owner is hidden, a dialog centres on the work area again.
TEST(DialogPlacement, CentredOverAVisibleOwnerAndOnTheWorkAreaOtherwise) {
    CDialog owner(IDD_TEST_LIST);
    OpenDialog openOwner(owner);
    ASSERT_TRUE(openOwner.Created());
    const RECT work = WorkArea();
    CRect ownerRect;
    owner.GetWindowRect(ownerRect);
    ExpectCentredOn(ownerRect, work, "the main window opens centred");

    // Moving the owner away from the middle gives it a different centre from the work area, so the
    // two placement rules give different results.
    MoveWindowTo(owner, work.left + 10, work.top + 20);
    CDialog over(IDD_TEST_EDITS, &owner);
    CRect placed;
    RunWithSteps(over, {[&](CDialog& d) {
                     d.GetWindowRect(placed);
                     d.EndDialog(IDOK);
                 }});
    owner.GetWindowRect(ownerRect);
    ASSERT_EQ(ownerRect.left, work.left + 10);
    ExpectCentredOn(placed, ownerRect, "over its owner");

    owner.ShowWindow(SW_HIDE);
    CDialog alone(IDD_TEST_SPIN, &owner);
    RunWithSteps(alone, {[&](CDialog& d) {
                     d.GetWindowRect(placed);
                     d.EndDialog(IDOK);
                 }});
    ExpectCentredOn(placed, work, "its owner hidden");
}

}  // namespace
