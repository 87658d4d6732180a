// What the Qt backend does of its own in a dialog run modally: a push button
// with the focus takes the default look and Enter, whatever gave it the
// focus, also the dialog's first focus (the system's dialog manager leaves
// the default with the template's default button unless Tab moved the
// focus), and the keypad's Enter, which Qt tells from the main one (the
// system's VK_RETURN is both). The keys, buttons, data exchange, owner and
// placement of a running dialog are tested with every backend
// (tests/ui/DialogModalTest.cpp).
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "tests/ui/TestResources.h"
#include "tests/ui/qt/QtTestUtil.h"

namespace {

// A main window's template, with a handler for its first button.
class CMainLikeDlg : public CDialog {
public:
    CMainLikeDlg() : CDialog(IDD_TEST_LIST) {}

protected:
    void OnStart() { EndDialog(IDC_TEST_BUTTON); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMainLikeDlg, CDialog)
ON_BN_CLICKED(IDC_TEST_BUTTON, &CMainLikeDlg::OnStart)
END_MESSAGE_MAP()

TEST(DialogModal, EnterGoesToThePushButtonFocusedAtTheStart) {
    struct Case {
        const char* name;
        Qt::Key key;
    } cases[] = {{"Enter", Qt::Key_Return}, {"keypad Enter likewise", Qt::Key_Enter}};
    for (const Case& c : cases) {
        CMainLikeDlg dlg;
        INT_PTR result = testkit::RunWithSteps(dlg, {[&](CDialog& d) {
                                                   ui::DialogWindow* w = DialogWindowOf(d);
                                                   QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, c.key);
                                               }});
        EXPECT_EQ(result, IDC_TEST_BUTTON) << c.name;
        EXPECT_EQ(dlg.m_hWnd, nullptr) << c.name;
    }
}

TEST(DialogModal, AFocusedPushButtonTakesTheDefaultLookAndGivesItBack) {
    CMainLikeDlg dlg;
    bool startDefault = false, exitDefaultMeanwhile = true, exitDefaultAfter = false;
    testkit::RunWithSteps(dlg, {[&](CDialog& d) {
                              ui::DialogWindow* w = DialogWindowOf(d);
                              Activate(w);
                              w->Control(IDC_TEST_BUTTON)->setFocus(Qt::TabFocusReason);
                              startDefault = static_cast<QPushButton*>(w->Control(IDC_TEST_BUTTON))->isDefault();
                              exitDefaultMeanwhile = static_cast<QPushButton*>(w->Control(IDOK))->isDefault();
                              w->Control(IDC_TEST_LIST)->setFocus(Qt::TabFocusReason);
                              exitDefaultAfter = static_cast<QPushButton*>(w->Control(IDOK))->isDefault();
                              d.EndDialog(IDOK);
                          }});
    EXPECT_TRUE(startDefault);
    EXPECT_FALSE(exitDefaultMeanwhile);
    EXPECT_TRUE(exitDefaultAfter);
}

}  // namespace
