// The Qt backend's tray service: the real one where no notification area
// exists (the offscreen platform), and the menu that an icon exports to a
// StatusNotifierItem host, captured from the owner's own popup. The
// recording service is tested with every backend (tests/ui/TrayTest.cpp);
// the real service with a tray host (XEmbed and StatusNotifierItem) under
// Xvfb in tests/e2e.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <cstring>
#include <memory>
#include <string>

#include "platform/ui/Icon.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Tray.h"
#include "platform/ui/qt/TrayMenu.h"
#include "tests/support/ScriptedPresenter.h"
#include "tests/support/TestWindow.h"
#include "tests/ui/TestResources.h"

using namespace testkit;

namespace {

class CPlainWnd : public CWnd {};

// The callback message the owner's icon uses; CMenuOwner's message map routes it to OnTrayNotify,
// and the fixture's TrayMenu sends it with IDR_TEST_MENU as wParam and a mouse message as lParam.
constexpr UINT kTrayNotify = WM_USER + 10;

// The service installed before the test is set aside and restored at the end; without a
// notification area, adding fails, and so do modifying and deleting an icon that was never added.
TEST(TrayReal, RefusesEverythingWithoutANotificationArea) {
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "the offscreen platform has no tray";
    ITrayService* pOld = AfxSetTrayService(nullptr);
    Window<CPlainWnd> owner;
    NOTIFYICONDATA nid = {};
    nid.cbSize = sizeof nid;
    nid.hWnd = owner.wnd().m_hWnd;
    nid.uID = IDR_TEST_MENU;
    nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    nid.uCallbackMessage = kTrayNotify;
    nid.hIcon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_TEST_LARGE_ONLY));
    std::strcpy(nid.szTip, "tip");
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &nid));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_MODIFY, &nid)) << "an icon that is not there";
    EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, &nid)) << "an icon that is not there";
    AfxSetTrayService(pOld);
}

// An owner that handles the right button as the program does, and records
// the mouse messages and commands it gets.
class CMenuOwner : public CWnd {
public:
    // Every mouse message is recorded from the low word of lParam, but only a right button release
    // opens the popup, unless m_bNoPopup is set; m_bPopupReturned is set only once TrackPopupMenu
    // has returned, and 0 is returned if the menu cannot be loaded.
    LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam) {
        EXPECT_EQ(wParam, static_cast<WPARAM>(IDR_TEST_MENU));
        m_mouse.push_back(static_cast<UINT>(LOWORD(lParam)));
        if (LOWORD(lParam) != WM_RBUTTONUP || m_bNoPopup) return 1;
        CMenu menu;
        if (!menu.LoadMenu(IDR_TEST_MENU)) return 0;
        CMenu* pPopup = menu.GetSubMenu(0);
        // Making item 0 the default is what shows up as the bold first entry in kTestMenu.
        pPopup->SetDefaultItem(0, TRUE);
        // The appended grayed item lets a test change the popup between showings.
        if (m_bExtraItem) pPopup->AppendMenu(MF_STRING | MF_GRAYED, 40001, "extra");
        pPopup->TrackPopupMenu(0, 0, 0, this);
        m_bPopupReturned = true;
        return 1;
    }
    // The low word of wParam is the chosen item's command id, the value compared against
    // kTestMenu's ids.
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        m_commands.push_back(LOWORD(wParam));
        return TRUE;
    }
    std::vector<UINT> m_mouse;
    std::vector<UINT> m_commands;
    bool m_bNoPopup = false;
    bool m_bExtraItem = false;
    bool m_bPopupReturned = false;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMenuOwner, CWnd)
ON_MESSAGE(kTrayNotify, &CMenuOwner::OnTrayNotify)
END_MESSAGE_MAP()

struct MenuItem {
    std::string text;  // UTF-8
    UINT id;
    bool enabled, bold;
    bool operator==(const MenuItem& o) const {
        return text == o.text && id == o.id && enabled == o.enabled && bold == o.bold;
    }
};

// Snapshot of the exported menu: each action's text, its id from data(), enabled state and
// boldness; separators come out with empty text and id 0.
std::vector<MenuItem> Items(const QMenu* menu) {
    std::vector<MenuItem> items;
    for (QAction* a : menu->actions())
        items.push_back({a->text().toStdString(), a->data().toUInt(), a->isEnabled(), a->font().bold()});
    return items;
}

// m_presenter is declared first, so it is constructed before and destroyed after the owner, the
// icon and m_menu; m_menu, declared last, is destroyed before the icon it was built over.
class TrayMenuCapture : public ::testing::Test {
protected:
    void SetUp() override {
        m_menu = std::make_unique<ui::TrayMenu>(
            m_tray, [this](LPARAM mouse) { m_owner.wnd().SendMessage(kTrayNotify, IDR_TEST_MENU, mouse); });
    }
    CMenuOwner& Owner() { return m_owner.wnd(); }
    QMenu* Exported() const { return m_tray.contextMenu(); }

    CScriptedPresenter m_presenter;
    Window<CMenuOwner> m_owner;
    QSystemTrayIcon m_tray;
    std::unique_ptr<ui::TrayMenu> m_menu;
};

// The first popup of IDR_TEST_MENU as exported: the default item bold, the separator as an empty
// entry.
const std::vector<MenuItem> kTestMenu = {
    {"開く(&O)", ID_TEST_OPEN, true, true},
    {"", 0, true, false},
    {"設定(&C)", ID_TEST_CONFIG, true, false},
    {"終了(&X)", ID_TEST_EXIT, true, false},
};

// The menu exists as soon as the icon is added, but the owner is asked only when the event loop
// runs, with exactly one right button release.
TEST_F(TrayMenuCapture, TheOwnersPopupBecomesTheExportedMenuOnceTheIconIsThereAndIsNeverShown) {
    ASSERT_NE(Exported(), nullptr) << "the icon has its menu before it is shown";
    EXPECT_TRUE(Owner().m_mouse.empty()) << "the handling runs from the event loop, not inside the icon's adding";
    QApplication::processEvents();
    EXPECT_EQ(Owner().m_mouse, std::vector<UINT>{WM_RBUTTONUP});
    EXPECT_TRUE(Owner().m_bPopupReturned) << "the popup returns at once";
    EXPECT_EQ(Items(Exported()), kTestMenu);
    EXPECT_TRUE(m_presenter.m_menus.empty()) << "the presenter is not asked to show the popup";
    EXPECT_EQ(&AfxGetModalPresenter(), &m_presenter) << "and is back in its place";
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(Owner().m_commands.empty());
}

// Each aboutToShow asks the owner again; an unchanged popup keeps the same QAction objects, a
// changed one is rebuilt from its current items, and no popup leaves the menu empty.
TEST_F(TrayMenuCapture, EachShowingAsksTheOwnerAgainAndKeepsAnUnchangedMenusItems) {
    QApplication::processEvents();
    QList<QAction*> first = Exported()->actions();

    emit Exported()->aboutToShow();
    EXPECT_EQ(Owner().m_mouse, (std::vector<UINT>{WM_RBUTTONUP, WM_RBUTTONUP}));
    EXPECT_EQ(Exported()->actions(), first) << "the host's ids of the items stay valid";

    Owner().m_bExtraItem = true;
    emit Exported()->aboutToShow();
    std::vector<MenuItem> expected = kTestMenu;
    expected.push_back({"extra", 40001, false, false});
    EXPECT_EQ(Items(Exported()), expected) << "a changed popup is taken as it is now";

    Owner().m_bNoPopup = true;
    emit Exported()->aboutToShow();
    EXPECT_TRUE(Exported()->actions().isEmpty()) << "no popup, no menu";
}

// Positions 2, 0 and 3 are the settings, open and exit items, skipping the separator at 1; each
// command arrives only after the event loop runs.
TEST_F(TrayMenuCapture, AChosenItemReachesTheOwnerAsItsCommandAfterTheHostsCall) {
    QApplication::processEvents();
    ASSERT_EQ(Exported()->actions().size(), 4);
    for (int pos : {2, 0, 3}) {
        Exported()->actions()[pos]->trigger();
        EXPECT_TRUE(Owner().m_commands.empty()) << "posted, not sent from inside the host's call";
        QApplication::processEvents();
        ASSERT_EQ(Owner().m_commands.size(), 1u) << pos;
        EXPECT_EQ(Owner().m_commands[0], kTestMenu[static_cast<size_t>(pos)].id);
        Owner().m_commands.clear();
    }
}

// The capture is destroyed before the event loop ever runs, so no request reaches the owner;
// flushing deferred deletions lets a menu removed with deleteLater disappear before the QPointer
// is checked.
TEST_F(TrayMenuCapture, AnIconRemovedBeforeItsFirstCaptureAsksNothing) {
    QPointer<QMenu> exported = Exported();
    m_menu.reset();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Owner().m_mouse.empty());
    EXPECT_TRUE(exported.isNull()) << "the menu goes with its icon";
}

}  // namespace
