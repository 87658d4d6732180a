// The real presenter's message box on the Qt backend: its texts, icon and
// single OK button, read from inside its loop by a timer tick. The owner
// disabled meanwhile and the ticks are tested with every backend
// (tests/ui/CoreModalTest.cpp).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "platform/ui/Modal.h"
#include "tests/support/TestWindow.h"
#include "tests/support/Texts.h"
#include "tests/ui/qt/QtTestUtil.h"

using namespace testkit;

namespace {

// Answers every box by a timer tick, as a timed check pass would come while
// a box is open.
class CTickingOwner : public CWnd {
public:
    void OnTimer(UINT nIDEvent) {
        KillTimer(nIDEvent);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible()) continue;
            m_title = box->windowTitle();
            m_text = box->text();
            m_icon = box->icon();
            m_buttons = box->buttons().size();
            box->buttons().first()->click();
        }
    }
    QString m_title, m_text;
    QMessageBox::Icon m_icon = QMessageBox::NoIcon;
    qsizetype m_buttons = 0;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTickingOwner, CWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(CoreModal, MessageBoxShowsItsTextsAndIcon) {
    AfxSetModalPresenter(nullptr);
    struct Case {
        UINT nType;
        QMessageBox::Icon icon;
    };
    const Case cases[] = {{MB_OK, QMessageBox::NoIcon},
                          {MB_ICONSTOP | MB_OK, QMessageBox::Critical},
                          {MB_ICONEXCLAMATION | MB_OK, QMessageBox::Warning}};
    for (const Case& c : cases) {
        Window<CTickingOwner> owner;
        Widget(owner.wnd())->show();
        CTickingOwner& wnd = owner.wnd();
        wnd.SetTimer(1, 10);
        // Should no tick come, this closes the box so the case fails instead of hanging.
        QTimer guard;
        QObject::connect(&guard, &QTimer::timeout, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w)) box->done(0);
        });
        guard.start(5000);
        EXPECT_EQ(wnd.MessageBox(Cp("削除する項目を選択してください").c_str(), Cp("警告").c_str(), c.nType), IDOK);
        EXPECT_EQ(wnd.m_text, QString::fromUtf8("削除する項目を選択してください")) << c.nType;
        EXPECT_EQ(wnd.m_title, QString::fromUtf8("警告")) << c.nType;
        EXPECT_EQ(wnd.m_icon, c.icon) << c.nType;
        EXPECT_EQ(wnd.m_buttons, 1) << c.nType;
    }
}

}  // namespace
