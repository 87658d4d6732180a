// Menus: the tray menu as loaded from the resources, its default item, the
// popup through the presenter and the command it sends; the system menu, how
// it is reached, and its Close.
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/ui/Menu.h"
#include "res/resource.h"
#include "tests/ui/CoreTestUtil.h"

using namespace coretest;

namespace {

class COwner : public CWnd {
public:
    void OnOpen() { m_log.push_back("open"); }
    void OnConfig() { m_log.push_back("config"); }
    void OnExit() { m_log.push_back("exit"); }
    void OnCancel() { m_log.push_back("cancel"); }
    void OnSysCommand(UINT nID, LPARAM lParam) {
        m_log.push_back("sys." + std::to_string(nID));
        CWnd::OnSysCommand(nID, lParam);
    }
    std::vector<std::string> m_log;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwner, CWnd)
    ON_COMMAND(ID_TRAY_OPEN, &COwner::OnOpen)
    ON_COMMAND(ID_TRAY_CONFIG, &COwner::OnConfig)
    ON_COMMAND(ID_TRAY_EXIT, &COwner::OnExit)
    ON_COMMAND(IDCANCEL, &COwner::OnCancel)
    ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

std::string MenuString(const CMenu& menu, UINT nItem, UINT nFlags) {
    CString s;
    menu.GetMenuString(nItem, s, nFlags);
    return s.Bytes();
}

TEST(CoreMenu, TrayMenuLoadsWithItsItemsAndTexts) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TRAY_MENU));
    EXPECT_EQ(menu.GetMenuItemCount(), 1U);
    EXPECT_EQ(MenuString(menu, 0, MF_BYPOSITION), Cp("メニュー"));
    CMenu* pPopup = menu.GetSubMenu(0);
    ASSERT_NE(pPopup, nullptr);
    EXPECT_EQ(menu.GetSubMenu(0), pPopup);
    EXPECT_EQ(menu.GetSubMenu(1), nullptr);

    struct Item {
        UINT id;
        const char* text;
    };
    const Item items[] = {{ID_TRAY_OPEN, "開く(&O)"}, {0, ""}, {ID_TRAY_CONFIG, "コンフィグ(&C)"}, {ID_TRAY_EXIT, "終了(&X)"}};
    ASSERT_EQ(pPopup->GetMenuItemCount(), 4U);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pPopup->GetMenuItemID(i), items[i].id) << i;
        EXPECT_EQ(MenuString(*pPopup, static_cast<UINT>(i), MF_BYPOSITION), Cp(items[i].text)) << i;
    }
    EXPECT_EQ(MenuString(menu, ID_TRAY_EXIT, MF_BYCOMMAND), Cp("終了(&X)")) << "by command, through the popup";
    EXPECT_EQ(pPopup->GetSubMenu(0), nullptr);

    EXPECT_TRUE(menu.DestroyMenu());
    EXPECT_FALSE(menu.DestroyMenu());
    CMenu none;
    EXPECT_FALSE(none.LoadMenu(999));
    EXPECT_EQ(none.m_hMenu, nullptr);
}

TEST(CoreMenu, OneDefaultItemThatIsNoSeparator) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TRAY_MENU));
    CMenu* pPopup = menu.GetSubMenu(0);
    EXPECT_EQ(pPopup->GetDefaultItem(0, TRUE), static_cast<UINT>(-1));
    EXPECT_TRUE(pPopup->SetDefaultItem(0, TRUE));
    EXPECT_EQ(pPopup->GetDefaultItem(0, TRUE), 0U);
    EXPECT_EQ(pPopup->GetDefaultItem(0, FALSE), static_cast<UINT>(ID_TRAY_OPEN));
    EXPECT_TRUE(pPopup->SetDefaultItem(ID_TRAY_EXIT, FALSE));
    EXPECT_EQ(pPopup->GetDefaultItem(0, TRUE), 3U);
    EXPECT_FALSE(pPopup->SetDefaultItem(1, TRUE)) << "a separator";
    EXPECT_FALSE(pPopup->SetDefaultItem(9, TRUE));
    EXPECT_EQ(pPopup->GetDefaultItem(0, TRUE), 3U);
}

TEST(CoreMenu, ChosenItemIsSentToTheOwnerAndNoChoiceSendsNothing) {
    CRecordingPresenter presenter;
    ScopedPresenter scope(&presenter);
    Window<COwner> owner;
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TRAY_MENU));
    CMenu* pPopup = menu.GetSubMenu(0);

    presenter.m_nMenuAnswer = ID_TRAY_CONFIG;
    EXPECT_TRUE(pPopup->TrackPopupMenu(0, 120, 340, &owner.wnd()));
    ASSERT_EQ(presenter.m_menus.size(), 1U);
    EXPECT_EQ(presenter.m_menus[0].hMenu, pPopup->m_hMenu);
    EXPECT_EQ(presenter.m_menus[0].x, 120);
    EXPECT_EQ(presenter.m_menus[0].y, 340);
    EXPECT_EQ(presenter.m_menus[0].pOwner, &owner.wnd());
    EXPECT_EQ(owner.wnd().m_log, std::vector<std::string>{"config"});

    presenter.m_nMenuAnswer = 0;
    pPopup->TrackPopupMenu(0, 0, 0, &owner.wnd());
    EXPECT_EQ(owner.wnd().m_log.size(), 1U);

    presenter.m_nMenuAnswer = ID_TRAY_EXIT;
    EXPECT_EQ(pPopup->TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner.wnd()), ID_TRAY_EXIT);
    EXPECT_EQ(owner.wnd().m_log.size(), 1U) << "returned, not sent";
}

// The real popup on the offscreen platform, driven by its keyboard.
TEST(CoreMenu, RealPopupShowsTheDefaultItemBoldAndSendsTheChoice) {
    AfxSetModalPresenter(nullptr);
    Window<COwner> owner;
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TRAY_MENU));
    CMenu* pPopup = menu.GetSubMenu(0);
    pPopup->SetDefaultItem(0, TRUE);

    struct Seen {
        QStringList texts;
        std::vector<bool> bold;
        QPoint pos;
    } seen;
    // Picks the action whose text starts with `text`, or closes the menu.
    auto drive = [&](const QString& text) {
        QTimer::singleShot(0, [&seen, text] {
            auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!m) return;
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
    EXPECT_EQ(owner.wnd().m_log, std::vector<std::string>{"exit"});
    EXPECT_EQ(seen.texts, (QStringList{QString::fromUtf8("開く(&O)"), QString(), QString::fromUtf8("コンフィグ(&C)"),
                                       QString::fromUtf8("終了(&X)")}));
    EXPECT_EQ(seen.bold, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(seen.pos, QPoint(50, 60));

    drive(QString());
    pPopup->TrackPopupMenu(0, 50, 60, &owner.wnd());
    EXPECT_EQ(owner.wnd().m_log.size(), 1U) << "closed without a choice";
}

TEST(CoreSystemMenu, OwnCopyWithMoveAndCloseThatTheProgramExtends) {
    Window<COwner> window;
    Window<COwner> child(window.widget(), 1000);
    EXPECT_EQ(child.wnd().GetSystemMenu(FALSE), nullptr) << "a control has none";

    CMenu* pMenu = window.wnd().GetSystemMenu(FALSE);
    ASSERT_NE(pMenu, nullptr);
    EXPECT_EQ(window.wnd().GetSystemMenu(FALSE), pMenu);
    ASSERT_EQ(pMenu->GetMenuItemCount(), 3U);
    EXPECT_EQ(pMenu->GetMenuItemID(0), static_cast<UINT>(SC_MOVE));
    EXPECT_EQ(MenuString(*pMenu, 0, MF_BYPOSITION), Cp("移動(&M)"));
    EXPECT_EQ(pMenu->GetMenuItemID(1), 0U);
    EXPECT_EQ(pMenu->GetMenuItemID(2), static_cast<UINT>(SC_CLOSE));
    EXPECT_EQ(MenuString(*pMenu, SC_CLOSE, MF_BYCOMMAND), Cp("閉じる(&C)\tAlt+F4"));

    pMenu->AppendMenu(MF_SEPARATOR);
    pMenu->AppendMenu(MF_STRING, IDM_ABOUT, "About");
    EXPECT_EQ(pMenu->GetMenuItemCount(), 5U);
    EXPECT_EQ(pMenu->GetMenuItemID(3), 0U);
    EXPECT_EQ(pMenu->GetMenuItemID(4), static_cast<UINT>(IDM_ABOUT));
    EXPECT_EQ(window.wnd().GetSystemMenu(FALSE)->GetMenuItemCount(), 5U);

    Window<COwner> other;
    EXPECT_EQ(other.wnd().GetSystemMenu(FALSE)->GetMenuItemCount(), 3U) << "each window has its own copy";
    EXPECT_EQ(window.wnd().GetSystemMenu(TRUE), nullptr);
    EXPECT_EQ(window.wnd().GetSystemMenu(FALSE)->GetMenuItemCount(), 3U) << "reverted";
}

TEST(CoreSystemMenu, ReachedByAltSpaceAndByARightClickOnTheBackground) {
    CRecordingPresenter presenter;
    ScopedPresenter scope(&presenter);
    Window<COwner> window;
    QWidget* w = window.widget();
    w->setGeometry(100, 80, 300, 200);
    auto* label = new QLabel("x", w);
    label->setGeometry(10, 10, 50, 20);
    w->show();
    CMenu* pSysMenu = window.wnd().GetSystemMenu(FALSE);
    pSysMenu->AppendMenu(MF_STRING, IDM_ABOUT, "About");

    presenter.m_nMenuAnswer = IDM_ABOUT;
    QTest::keyClick(label, Qt::Key_Space, Qt::AltModifier);
    ASSERT_EQ(presenter.m_menus.size(), 1U);
    EXPECT_EQ(presenter.m_menus[0].hMenu, pSysMenu->m_hMenu);
    EXPECT_EQ(QPoint(presenter.m_menus[0].x, presenter.m_menus[0].y), w->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(window.wnd().m_log, std::vector<std::string>{"sys.16"});

    QContextMenuEvent onBackground(QContextMenuEvent::Mouse, QPoint(200, 150), w->mapToGlobal(QPoint(200, 150)));
    QApplication::sendEvent(w, &onBackground);
    ASSERT_EQ(presenter.m_menus.size(), 2U);
    EXPECT_EQ(QPoint(presenter.m_menus[1].x, presenter.m_menus[1].y), w->mapToGlobal(QPoint(200, 150)));
    EXPECT_EQ(window.wnd().m_log.size(), 2U);

    QContextMenuEvent onLabel(QContextMenuEvent::Mouse, QPoint(5, 5), label->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(label, &onLabel);
    EXPECT_EQ(presenter.m_menus.size(), 2U) << "not over a control";

    presenter.m_nMenuAnswer = 0;
    QTest::keyClick(w, Qt::Key_Space, Qt::AltModifier);
    EXPECT_EQ(presenter.m_menus.size(), 3U);
    EXPECT_EQ(window.wnd().m_log.size(), 2U) << "closed without a choice";
}

TEST(CoreSystemMenu, CloseGoesThroughWmCloseToTheCancelCommand) {
    CRecordingPresenter presenter;
    ScopedPresenter scope(&presenter);
    Window<COwner> window;
    presenter.m_nMenuAnswer = SC_CLOSE;
    QTest::keyClick(window.widget(), Qt::Key_Space, Qt::AltModifier);
    EXPECT_EQ(window.wnd().m_log, (std::vector<std::string>{"sys.61536", "cancel"}));

    // A dialog's cancel command ends it with IDCANCEL.
    CDialog dlg(IDD_ABOUT);
    ASSERT_TRUE(dlg.CreateModalWindow());
    QTest::keyClick(WidgetOf(dlg.m_hWnd), Qt::Key_Space, Qt::AltModifier);
    EXPECT_EQ(presenter.m_menus.back().hMenu, dlg.GetSystemMenu(FALSE)->m_hMenu);
    EXPECT_TRUE(dlg.IsModalEnded());
    EXPECT_EQ(dlg.ModalResult(), IDCANCEL);
    dlg.DestroyModalWindow();
}

}  // namespace
