// Menus: a popup menu as loaded from the resources, its default item, its
// greyed items, the popup through the presenter and the command it sends; the system menu, and
// its Close reached from the keyboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/Menu.h"
#include "tests/support/InputDriver.h"
#include "tests/support/ScriptedPresenter.h"
#include "tests/support/TestWindow.h"
#include "tests/support/Texts.h"
#include "tests/ui/TestResources.h"

using namespace testkit;

namespace {

// COwner logs every command and system command it handles, so a test can check what a menu sent
// and in what order. OnSysCommand logs "sys." followed by the id and then calls the base handler,
// because the close test relies on that base handling going on to reach the cancel command.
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
    // One entry per handled message, in arrival order. Tests compare either the whole vector or
    // only its size.
    std::vector<std::string> m_log;

    DECLARE_MESSAGE_MAP()
};

// Routes the three test menu ids and IDCANCEL to the logging handlers. ON_WM_SYSCOMMAND sends
// system-menu picks to OnSysCommand.
BEGIN_MESSAGE_MAP(COwner, CWnd)
ON_COMMAND(ID_TEST_OPEN, &COwner::OnOpen)
ON_COMMAND(ID_TEST_CONFIG, &COwner::OnConfig)
ON_COMMAND(ID_TEST_EXIT, &COwner::OnExit)
ON_COMMAND(IDCANCEL, &COwner::OnCancel)
ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

std::string MenuString(const CMenu& menu, UINT nItem, UINT nFlags) {
    // Reads an item's text into a CString and returns its bytes, so it can be compared with Cp of
    // a literal. nFlags says whether nItem is a position (MF_BYPOSITION) or a command id
    // (MF_BYCOMMAND).
    CString s;
    menu.GetMenuString(nItem, s, nFlags);
    return s.Bytes();
}

// The resource menu has one top-level entry whose popup holds Open, a separator, Config and Exit,
// in that order.
TEST(CoreMenu, PopupMenuLoadsWithItsItemsAndTexts) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TEST_MENU));
    EXPECT_EQ(menu.GetMenuItemCount(), 1U);
    EXPECT_EQ(MenuString(menu, 0, MF_BYPOSITION), Cp("メニュー"));
    CMenu* pPopup = menu.GetSubMenu(0);
    ASSERT_NE(pPopup, nullptr);
    // Asking again for the same submenu gives back the same wrapper pointer, and a position past
    // the end gives nullptr.
    EXPECT_EQ(menu.GetSubMenu(0), pPopup);
    EXPECT_EQ(menu.GetSubMenu(1), nullptr);

    struct Item {
        UINT id;
        const char* text;
    };
    // Expected popup contents by position. The separator reads as id 0 with empty text.
    const Item items[] = {
        {ID_TEST_OPEN, "開く(&O)"}, {0, ""}, {ID_TEST_CONFIG, "設定(&C)"}, {ID_TEST_EXIT, "終了(&X)"}};
    ASSERT_EQ(pPopup->GetMenuItemCount(), 4U);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pPopup->GetMenuItemID(i), items[i].id) << i;
        EXPECT_EQ(MenuString(*pPopup, static_cast<UINT>(i), MF_BYPOSITION), Cp(items[i].text)) << i;
    }
    // A search by command on the top menu also finds an item that sits inside its popup.
    EXPECT_EQ(MenuString(menu, ID_TEST_EXIT, MF_BYCOMMAND), Cp("終了(&X)")) << "by command, through the popup";
    EXPECT_EQ(pPopup->GetSubMenu(0), nullptr);

    // The second DestroyMenu returns FALSE because the handle is already gone. Loading an unknown
    // resource id fails and leaves m_hMenu null.
    EXPECT_TRUE(menu.DestroyMenu());
    EXPECT_FALSE(menu.DestroyMenu());
    CMenu none;
    EXPECT_FALSE(none.LoadMenu(999));
    EXPECT_EQ(none.m_hMenu, nullptr);
}

// No item is the default at first, so the answer is (UINT)-1. Setting position 0 and then reading
// by command gives ID_TEST_OPEN. Setting ID_TEST_EXIT by command moves the default to position 3,
// so only one item is ever the default. The separator at 1 and the missing position 9 are refused,
// and those failed calls leave position 3 as the default.
TEST(CoreMenu, OneDefaultItemThatIsNoSeparator) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TEST_MENU));
    CMenu* pPopup = menu.GetSubMenu(0);
    EXPECT_EQ(pPopup->GetDefaultItem(0, TRUE), static_cast<UINT>(-1));
    EXPECT_TRUE(pPopup->SetDefaultItem(0, TRUE));
    EXPECT_EQ(pPopup->GetDefaultItem(0, TRUE), 0U);
    EXPECT_EQ(pPopup->GetDefaultItem(0, FALSE), static_cast<UINT>(ID_TEST_OPEN));
    EXPECT_TRUE(pPopup->SetDefaultItem(ID_TEST_EXIT, FALSE));
    EXPECT_EQ(pPopup->GetDefaultItem(0, TRUE), 3U);
    EXPECT_FALSE(pPopup->SetDefaultItem(1, TRUE)) << "a separator";
    EXPECT_FALSE(pPopup->SetDefaultItem(9, TRUE));
    EXPECT_EQ(pPopup->GetDefaultItem(0, TRUE), 3U);
}

// An item greyed by command or by position shows so in its state and in
// the menu as it opens; enabling it again gives the state it had; an item
// that is not there answers (UINT)-1 and changes nothing.
TEST(CoreMenu, ItemsAreGreyedAndEnabledByCommandOrPosition) {
    // Each step checks what EnableMenuItem returns: the item's earlier state, or kNone for an item
    // that does not exist. For example, the first step greys Config at position 2 and gets
    // MF_ENABLED back. The second greys it again and gets MF_GRAYED, with nothing changed.
    CScriptedPresenter presenter;
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TEST_MENU));
    CMenu* pPopup = menu.GetSubMenu(0);
    const UINT kNone = static_cast<UINT>(-1);
    struct Step {
        UINT nItem, nFlags;
        UINT nBefore;                   // what the call returns
        std::vector<bool> grayedAfter;  // by position
    } steps[] = {
        {ID_TEST_CONFIG, MF_BYCOMMAND | MF_GRAYED, MF_ENABLED, {false, false, true, false}},
        {ID_TEST_CONFIG, MF_BYCOMMAND | MF_GRAYED, MF_GRAYED, {false, false, true, false}},
        {3, MF_BYPOSITION | MF_GRAYED, MF_ENABLED, {false, false, true, true}},
        {ID_TEST_CONFIG, MF_BYCOMMAND | MF_ENABLED, MF_GRAYED, {false, false, false, true}},
        {ID_TEST_EXIT, MF_BYCOMMAND | MF_ENABLED, MF_GRAYED, {false, false, false, false}},
        {999, MF_BYCOMMAND | MF_GRAYED, kNone, {false, false, false, false}},
        {9, MF_BYPOSITION | MF_GRAYED, kNone, {false, false, false, false}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.nItem << " flags " << s.nFlags);
        EXPECT_EQ(pPopup->EnableMenuItem(s.nItem, s.nFlags), s.nBefore);
        // Clearing first makes m_menus[0] the menu opened by this step. The presenter records each
        // item's greyed flag as the menu opens.
        presenter.m_menus.clear();
        pPopup->TrackPopupMenu(0, 0, 0, nullptr);
        ASSERT_EQ(presenter.m_menus.size(), 1U);
        std::vector<bool> grayed;
        for (const auto& item : presenter.m_menus[0].items) grayed.push_back(item.bGrayed);
        EXPECT_EQ(grayed, s.grayedAfter);
        // Position 1 is skipped here because it is the separator.
        for (UINT i : {0U, 2U, 3U})  // 1 is the separator
            EXPECT_EQ((pPopup->GetMenuState(i, MF_BYPOSITION) & MF_GRAYED) != 0, s.grayedAfter[i]) << i;
    }
    // After the last step Exit is enabled again. Its full state, looked up by command through the
    // top menu, is 0.
    EXPECT_EQ(pPopup->GetMenuState(ID_TEST_EXIT, MF_BYCOMMAND) & MF_GRAYED, 0U);
    EXPECT_EQ(menu.GetMenuState(ID_TEST_EXIT, MF_BYCOMMAND), 0U) << "found through the popup";
    CMenu none;
    // A CMenu with no menu loaded answers kNone.
    EXPECT_EQ(none.EnableMenuItem(ID_TEST_EXIT, MF_GRAYED), kNone);
}

// The presenter picks the scripted answer. Without TPM_RETURNCMD, TrackPopupMenu sends that pick
// to the owner as a command, so the log reads "config". The recorded handle, position and owner
// all match the call.
TEST(CoreMenu, ChosenItemIsSentToTheOwnerAndNoChoiceSendsNothing) {
    CScriptedPresenter presenter;
    Window<COwner> owner;
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TEST_MENU));
    CMenu* pPopup = menu.GetSubMenu(0);

    presenter.m_menuAnswers = {ID_TEST_CONFIG};
    EXPECT_TRUE(pPopup->TrackPopupMenu(0, 120, 340, &owner.wnd()));
    ASSERT_EQ(presenter.m_menus.size(), 1U);
    EXPECT_EQ(presenter.m_menus[0].hMenu, pPopup->m_hMenu);
    EXPECT_EQ(presenter.m_menus[0].x, 120);
    EXPECT_EQ(presenter.m_menus[0].y, 340);
    EXPECT_EQ(presenter.m_menus[0].pOwner, &owner.wnd());
    EXPECT_EQ(owner.wnd().m_log, std::vector<std::string>{"config"});

    // An answer of 0 means no choice was made, so nothing is sent and the log keeps one entry.
    presenter.m_menuAnswers = {0};
    pPopup->TrackPopupMenu(0, 0, 0, &owner.wnd());
    EXPECT_EQ(owner.wnd().m_log.size(), 1U);

    // With TPM_RETURNCMD the chosen id comes back as the return value and no command is sent.
    presenter.m_menuAnswers = {ID_TEST_EXIT};
    EXPECT_EQ(pPopup->TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner.wnd()), ID_TEST_EXIT);
    EXPECT_EQ(owner.wnd().m_log.size(), 1U) << "returned, not sent";
}

// A child window with control id 1000 has no system menu. A top-level window's system menu is the
// same pointer on every call and starts as Move, a separator and Close.
TEST(CoreSystemMenu, OwnCopyWithMoveAndCloseThatTheProgramExtends) {
    Window<COwner> window;
    Window<COwner> child(&window.wnd(), 1000);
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

    // Appended items go into this window's copy and show up on the next GetSystemMenu(FALSE).
    pMenu->AppendMenu(MF_SEPARATOR);
    pMenu->AppendMenu(MF_STRING, IDM_TEST_SYSITEM, "About");
    EXPECT_EQ(pMenu->GetMenuItemCount(), 5U);
    EXPECT_EQ(pMenu->GetMenuItemID(3), 0U);
    EXPECT_EQ(pMenu->GetMenuItemID(4), static_cast<UINT>(IDM_TEST_SYSITEM));
    EXPECT_EQ(window.wnd().GetSystemMenu(FALSE)->GetMenuItemCount(), 5U);

    Window<COwner> other;
    EXPECT_EQ(other.wnd().GetSystemMenu(FALSE)->GetMenuItemCount(), 3U) << "each window has its own copy";
    // Passing TRUE reverts the copy and returns nullptr. Afterwards the menu has its three
    // original items again.
    EXPECT_EQ(window.wnd().GetSystemMenu(TRUE), nullptr);
    EXPECT_EQ(window.wnd().GetSystemMenu(FALSE)->GetMenuItemCount(), 3U) << "reverted";
}

// Alt+Space opens the system menu through the presenter. The script answers SC_CLOSE twice, once
// for this window and once for the dialog below. The log shows SC_CLOSE's value, 61536, and then
// the base handler's route to the cancel command.
TEST(CoreSystemMenu, CloseGoesThroughWmCloseToTheCancelCommand) {
    CScriptedPresenter presenter;
    Window<COwner> window;
    presenter.m_menuAnswers = {SC_CLOSE, SC_CLOSE};
    PressKey(window.wnd(), VK_SPACE, kAlt);
    EXPECT_EQ(window.wnd().m_log, (std::vector<std::string>{"sys.61536", "cancel"}));

    // A dialog's cancel command ends it with IDCANCEL.
    CDialog dlg(IDD_TEST_ICON);
    // The last recorded menu is the dialog's own system menu. Its Close pick ends the dialog with
    // IDCANCEL.
    ASSERT_TRUE(dlg.CreateModalWindow());
    PressKey(dlg, VK_SPACE, kAlt);
    EXPECT_EQ(presenter.m_menus.back().hMenu, dlg.GetSystemMenu(FALSE)->m_hMenu);
    EXPECT_TRUE(dlg.IsModalEnded());
    EXPECT_EQ(dlg.ModalResult(), IDCANCEL);
    dlg.DestroyModalWindow();
}

}  // namespace
