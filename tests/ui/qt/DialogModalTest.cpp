// Dialogs run modally by the real presenter and driven by the keyboard and
// the mouse while their loop runs; data exchange; the owner while a dialog
// runs over it; placement.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/ui/Controls.h"
#include "platform/ui/Modal.h"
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

// Runs the dialog with the real presenter; the script runs once its loop
// does. A dialog the script fails to end is ended with -2 after a while, so
// a failing case does not hang the suite.
INT_PTR RunScripted(CDialog& dlg, const std::function<void(ui::DialogWindow*)>& script) {
    AfxSetModalPresenter(nullptr);
    QTimer::singleShot(0, [&] { script(DialogWindowOf(dlg)); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (!dlg.IsModalEnded()) dlg.EndDialog(-2);
    });
    guard.start(10000);
    return dlg.DoModal();
}

void Key(ui::DialogWindow* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* target = w->focusWidget() ? w->focusWidget() : w;
    QTest::keyClick(target, static_cast<Qt::Key>(key), mods);
}

void FocusOn(ui::DialogWindow* w, int nID) {
    Activate(w);
    ControlOf(*CWnd::FromHandle(HandleOf(w)), nID)->setFocus(Qt::TabFocusReason);
}

TEST(DialogModal, EnterGoesToTheFocusedPushButtonOrElseToTheDefaultOne) {
    struct Case {
        const char* name;
        int focusId;  // 0: as the dialog opened
        int key;
        INT_PTR result;
    } cases[] = {
        {"Enter on the first button, focused at the start", 0, Qt::Key_Return, IDC_TEST_BUTTON},
        {"keypad Enter likewise", 0, Qt::Key_Enter, IDC_TEST_BUTTON},
        {"Enter in the list reaches the default button", IDC_TEST_LIST, Qt::Key_Return, IDOK},
        {"Enter on the default button", IDOK, Qt::Key_Return, IDOK},
        {"Escape cancels though there is no cancel button", IDC_TEST_LIST, Qt::Key_Escape, IDCANCEL},
    };
    for (const Case& c : cases) {
        CMainLikeDlg dlg;
        INT_PTR result = RunScripted(dlg, [&](ui::DialogWindow* w) {
            if (c.focusId) FocusOn(w, c.focusId);
            Key(w, c.key);
        });
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(dlg.m_hWnd, nullptr) << c.name;
    }
}

TEST(DialogModal, EntryDialogKeysAndButtons) {
    struct Case {
        const char* name;
        std::function<void(ui::DialogWindow*)> script;
        INT_PTR result;
    } cases[] = {
        {"Enter in the name edit", [](ui::DialogWindow* w) { Key(w, Qt::Key_Return); }, IDOK},
        {"Enter on the focused cancel button",
         [](ui::DialogWindow* w) {
             FocusOn(w, IDCANCEL);
             Key(w, Qt::Key_Return);
         },
         IDCANCEL},
        {"Escape", [](ui::DialogWindow* w) { Key(w, Qt::Key_Escape); }, IDCANCEL},
        {"Alt+F4", [](ui::DialogWindow* w) { Key(w, Qt::Key_F4, Qt::AltModifier); }, IDCANCEL},
        {"the close box", [](ui::DialogWindow* w) { w->close(); }, IDCANCEL},
        {"a click on the default button",
         [](ui::DialogWindow* w) { QTest::mouseClick(w->Control(IDOK), Qt::LeftButton); }, IDOK},
        {"Space on the focused cancel button",
         [](ui::DialogWindow* w) {
             FocusOn(w, IDCANCEL);
             Key(w, Qt::Key_Space);
         },
         IDCANCEL},
    };
    for (const Case& c : cases) {
        CDialog dlg(IDD_TEST_EDITS);
        EXPECT_EQ(RunScripted(dlg, c.script), c.result) << c.name;
    }
}

TEST(DialogModal, AFocusedPushButtonTakesTheDefaultLookAndGivesItBack) {
    CMainLikeDlg dlg;
    bool startDefault = false, exitDefaultMeanwhile = true, exitDefaultAfter = false;
    RunScripted(dlg, [&](ui::DialogWindow* w) {
        Activate(w);
        w->Control(IDC_TEST_BUTTON)->setFocus(Qt::TabFocusReason);
        startDefault = static_cast<QPushButton*>(w->Control(IDC_TEST_BUTTON))->isDefault();
        exitDefaultMeanwhile = static_cast<QPushButton*>(w->Control(IDOK))->isDefault();
        w->Control(IDC_TEST_LIST)->setFocus(Qt::TabFocusReason);
        exitDefaultAfter = static_cast<QPushButton*>(w->Control(IDOK))->isDefault();
        dlg.EndDialog(IDOK);
    });
    EXPECT_TRUE(startDefault);
    EXPECT_FALSE(exitDefaultMeanwhile);
    EXPECT_TRUE(exitDefaultAfter);
}

TEST(DialogModal, HidingTheMainWindowKeepsItsLoopRunning) {
    CDialog dlg(IDD_TEST_LIST);
    bool endedWhileHidden = true;
    INT_PTR result = RunScripted(dlg, [&](ui::DialogWindow*) {
        dlg.ShowWindow(SW_HIDE);
        QTimer::singleShot(0, [&] {
            endedWhileHidden = dlg.IsModalEnded();
            dlg.ShowWindow(SW_SHOWNORMAL);
            dlg.EndDialog(IDOK);
        });
    });
    EXPECT_FALSE(endedWhileHidden);
    EXPECT_EQ(result, IDOK);
}

// Records the data exchanges and binds one control.
class CExchangeDlg : public CDialog {
public:
    CExchangeDlg() : CDialog(IDD_TEST_SPIN) {}
    CEdit m_edit;
    std::vector<BOOL> m_exchanges;
    std::vector<HWND> m_bound;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_TEST_NUMBER, m_edit);
        m_exchanges.push_back(pDX->m_bSaveAndValidate);
        m_bound.push_back(m_edit.m_hWnd);
        EXPECT_EQ(pDX->m_pDlgWnd, this);
    }
};

TEST(DialogModal, InitialisationExchangesToTheControlsAndOkExchangesBack) {
    CExchangeDlg dlg;
    HWND hEdit = nullptr;
    INT_PTR result = RunScripted(dlg, [&](ui::DialogWindow* w) {
        hEdit = HandleOf(w->Control(IDC_TEST_NUMBER));
        Key(w, Qt::Key_Return);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_exchanges, (std::vector<BOOL>{FALSE, TRUE}));
    ASSERT_EQ(dlg.m_bound.size(), 2u);
    EXPECT_EQ(dlg.m_bound[0], hEdit) << "bound on the first exchange";
    EXPECT_EQ(dlg.m_bound[1], hEdit) << "still bound, not bound again";
    EXPECT_EQ(dlg.m_edit.m_hWnd, nullptr) << "the control went with its window";
}

TEST(DialogModal, CancelEndsWithoutExchange) {
    CExchangeDlg dlg;
    EXPECT_EQ(RunScripted(dlg, [](ui::DialogWindow* w) { Key(w, Qt::Key_Escape); }), IDCANCEL);
    EXPECT_EQ(dlg.m_exchanges, (std::vector<BOOL>{FALSE}));
}

TEST(DialogOwner, DisabledWhileTheDialogRunsAndEnabledAfter) {
    CDialog owner(IDD_TEST_LIST);
    OpenDialog openOwner(owner);
    ASSERT_TRUE(openOwner.Created());
    CDialog dlg(IDD_TEST_SPIN, &owner);
    bool ownerEnabled = true, dlgEnabled = false;
    CWnd* parent = nullptr;
    RunScripted(dlg, [&](ui::DialogWindow* w) {
        ownerEnabled = owner.IsWindowEnabled();
        dlgEnabled = w->isEnabled();
        parent = dlg.GetParent();
        dlg.EndDialog(IDOK);
    });
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(dlgEnabled);
    EXPECT_EQ(parent, &owner);
    EXPECT_TRUE(owner.IsWindowEnabled());
}

QRect WorkArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

TEST(DialogPlacement, CentredOverAVisibleOwnerAndOnTheWorkAreaOtherwise) {
    CDialog owner(IDD_TEST_LIST);
    OpenDialog openOwner(owner);
    ASSERT_TRUE(openOwner.Created());
    QWidget* ownerWindow = openOwner.Window();
    QRect work = WorkArea();
    EXPECT_LE(std::abs(ownerWindow->frameGeometry().center().x() - work.center().x()), 1)
        << "the main window opens centred";
    EXPECT_LE(std::abs(ownerWindow->frameGeometry().center().y() - work.center().y()), 1);

    ownerWindow->move(work.left() + 10, work.top() + 20);
    CDialog over(IDD_TEST_EDITS, &owner);
    QRect placed;
    RunScripted(over, [&](ui::DialogWindow* w) {
        placed = w->frameGeometry();
        over.EndDialog(IDOK);
    });
    QPoint ownerCentre = ownerWindow->frameGeometry().center();
    EXPECT_LE(std::abs(placed.center().x() - ownerCentre.x()), 1);
    EXPECT_LE(std::abs(placed.center().y() - ownerCentre.y()), 1);

    owner.ShowWindow(SW_HIDE);
    CDialog alone(IDD_TEST_SPIN, &owner);
    RunScripted(alone, [&](ui::DialogWindow* w) {
        placed = w->frameGeometry();
        alone.EndDialog(IDOK);
    });
    EXPECT_LE(std::abs(placed.center().x() - work.center().x()), 1);
    EXPECT_LE(std::abs(placed.center().y() - work.center().y()), 1);
}

}  // namespace
