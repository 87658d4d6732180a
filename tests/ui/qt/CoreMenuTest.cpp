// Menus as the Qt backend shows them: the real popup with its default item,
// and the system menu reached by Alt+Space and by a right click on the
// window's background.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "platform/ui/Menu.h"
#include "platform/ui/Modal.h"
#include "tests/support/ScriptedPresenter.h"
#include "tests/support/TestWindow.h"
#include "tests/ui/TestResources.h"
#include "tests/ui/qt/QtTestUtil.h"

using testkit::CScriptedPresenter;
using testkit::Window;

namespace {

// Logs the commands and system commands that reach it.
class COwner : public CWnd {
public:
    // The log is written before the message is passed on, so default handling still runs. For
    // WM_COMMAND only LOWORD(wParam) is kept, so a menu choice logs as "command.<id>".
    // WM_SYSCOMMAND logs its whole wParam as "sys.<id>".
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND) m_log.push_back("command." + std::to_string(LOWORD(wParam)));
        if (message == WM_SYSCOMMAND) m_log.push_back("sys." + std::to_string(wParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::string> m_log;
};

// The real popup on the offscreen platform, driven by its keyboard.
TEST(CoreMenu, RealPopupShowsTheDefaultItemBoldAndSendsTheChoice) {
    // With no presenter set, TrackPopupMenu shows a real QMenu, which the timer below finds as the
    // application's active popup.
    AfxSetModalPresenter(nullptr);
    Window<COwner> owner;
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TEST_MENU));
    CMenu* pPopup = menu.GetSubMenu(0);
    // TRUE makes 0 a position, so the first item becomes the default. It is the only one expected
    // bold below.
    pPopup->SetDefaultItem(0, TRUE);

    // The timer fills this from inside the popup's loop, and the test reads it once TrackPopupMenu
    // has returned.
    struct Seen {
        QStringList texts;
        std::vector<bool> bold;
        QPoint pos;
    } seen;
    // Picks the action whose text starts with `text`, or closes the menu.
    auto drive = [&](const QString& text) {
        // A zero-delay timer runs only once an event loop spins, which here is the popup's own
        // loop inside TrackPopupMenu. So drive must be called before each TrackPopupMenu, or the
        // menu would wait for keys that never come.
        QTimer::singleShot(0, [&seen, text] {
            auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!m) return;
            // Reset so that each run records only the menu it saw.
            seen = {};
            seen.pos = m->pos();
            for (QAction* a : m->actions()) {
                seen.texts << a->text();
                seen.bold.push_back(a->font().bold());
            }
            for (QAction* a : m->actions())
                if (!text.isEmpty() && a->text().startsWith(text)) m->setActiveAction(a);
            QTest::keyClick(m, text.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
        });
    };

    drive(QString::fromUtf8("終了"));
    pPopup->TrackPopupMenu(0, 50, 60, &owner.wnd());
    EXPECT_EQ(owner.wnd().m_log, std::vector<std::string>{"command." + std::to_string(ID_TEST_EXIT)});
    // The separator reads as an empty text, and the items keep their '&' mnemonics in the action
    // text.
    EXPECT_EQ(seen.texts, (QStringList{QString::fromUtf8("開く(&O)"), QString(), QString::fromUtf8("設定(&C)"),
                                       QString::fromUtf8("終了(&X)")}));
    EXPECT_EQ(seen.bold, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(seen.pos, QPoint(50, 60));

    drive(QString());
    pPopup->TrackPopupMenu(0, 50, 60, &owner.wnd());
    // Escape adds nothing, so the log still holds only the first run's command.
    EXPECT_EQ(owner.wnd().m_log.size(), 1U) << "closed without a choice";
}

// A screen reader chooses an item through the item's press action, not the
// menu's keys: the choice reaches the owner as a click would.
TEST(CoreMenu, AnItemPressedByAScreenReaderIsTheChoice) {
    AfxSetModalPresenter(nullptr);
    Window<COwner> owner;
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TEST_MENU));
    CMenu* pPopup = menu.GetSubMenu(0);
    QString pressed;
    // Posted before TrackPopupMenu so that it runs inside the popup's loop.
    QTimer::singleShot(0, [&pressed] {
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!m) return;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(m);
        for (int i = 0; iface && i < iface->childCount(); ++i) {
            QAccessibleInterface* item = iface->child(i);
            // Accessible names drop the '&', so "設定(&C)" reads as "設定(C)".
            if (!item || !item->text(QAccessible::Name).startsWith(QString::fromUtf8("設定"))) continue;
            pressed = item->text(QAccessible::Name);
            item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            return;
        }
        // If no item is found, closing the menu lets TrackPopupMenu return, and the checks then
        // fail instead of hanging.
        m->close();
    });
    pPopup->TrackPopupMenu(0, 50, 60, &owner.wnd());
    EXPECT_EQ(pressed, QString::fromUtf8("設定(C)")) << "the item reads as it shows";
    EXPECT_EQ(owner.wnd().m_log, std::vector<std::string>{"command." + std::to_string(ID_TEST_CONFIG)});
}

TEST(CoreSystemMenu, ReachedByAltSpaceAndByARightClickOnTheBackground) {
    // Each menu shown through the presenter is recorded in m_menus, and the next entry of
    // m_menuAnswers is taken as that menu's choice.
    CScriptedPresenter presenter;
    Window<COwner> window;
    QWidget* w = Widget(window.wnd());
    // A fixed geometry gives known global points for the checks. The label covers (10,10)-(60,30),
    // so (200,150) lies on the background.
    w->setGeometry(100, 80, 300, 200);
    auto* label = new QLabel("x", w);
    label->setGeometry(10, 10, 50, 20);
    w->show();
    // FALSE gives the window's own system menu. The appended item gives the answers a known id.
    CMenu* pSysMenu = window.wnd().GetSystemMenu(FALSE);
    pSysMenu->AppendMenu(MF_STRING, IDM_TEST_SYSITEM, "About");

    // One answer for each of the next two menus: Alt+Space and the background click.
    presenter.m_menuAnswers = {IDM_TEST_SYSITEM, IDM_TEST_SYSITEM};
    QTest::keyClick(label, Qt::Key_Space, Qt::AltModifier);
    ASSERT_EQ(presenter.m_menus.size(), 1U);
    EXPECT_EQ(presenter.m_menus[0].hMenu, pSysMenu->m_hMenu);
    // Alt+Space, even when the label has the key, places the menu at the window's top-left corner
    // in global coordinates.
    EXPECT_EQ(QPoint(presenter.m_menus[0].x, presenter.m_menus[0].y), w->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(window.wnd().m_log, std::vector<std::string>{"sys." + std::to_string(IDM_TEST_SYSITEM)});

    QContextMenuEvent onBackground(QContextMenuEvent::Mouse, QPoint(200, 150), w->mapToGlobal(QPoint(200, 150)));
    QApplication::sendEvent(w, &onBackground);
    ASSERT_EQ(presenter.m_menus.size(), 2U);
    EXPECT_EQ(QPoint(presenter.m_menus[1].x, presenter.m_menus[1].y), w->mapToGlobal(QPoint(200, 150)));
    // The second answer arrives as a second WM_SYSCOMMAND.
    EXPECT_EQ(window.wnd().m_log.size(), 2U);

    QContextMenuEvent onLabel(QContextMenuEvent::Mouse, QPoint(5, 5), label->mapToGlobal(QPoint(5, 5)));
    // Sent to the label itself: a right click over a control shows no system menu.
    QApplication::sendEvent(label, &onLabel);
    EXPECT_EQ(presenter.m_menus.size(), 2U) << "not over a control";

    // An answer of 0 stands for a menu closed with no choice, so no WM_SYSCOMMAND is logged.
    presenter.m_menuAnswers = {0};
    QTest::keyClick(w, Qt::Key_Space, Qt::AltModifier);
    EXPECT_EQ(presenter.m_menus.size(), 3U);
    EXPECT_EQ(window.wnd().m_log.size(), 2U) << "closed without a choice";
}

}  // namespace
