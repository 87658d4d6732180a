/*
 * Builds menus from resources, one popup per resource entry, with item texts turned from UTF-8
 * into code page 932, and wraps HMENU handles in CMenu objects whose m_bOwner says whether the
 * object destroys the menu. Submenu wrappers from GetSubMenu are cached per handle and dropped,
 * for the whole tree, when their parent menu is destroyed. Popup tracking goes through the modal
 * presenter. A window's system menu is emptied once and filled with the layer's own items.
 */
#include "platform/ui/Menu.h"

#include <map>
#include <memory>

#include "platform/base/CodePage.h"
#include "platform/ui/AfxTexts.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Modal.h"

namespace {

// The objects that GetSubMenu hands out, by submenu; they go with their menu.
std::map<HMENU, std::unique_ptr<CMenu>>& SubMenus() {
    // Never freed, for the same reason as any static registry that must outlive its users.
    static auto* menus = new std::map<HMENU, std::unique_ptr<CMenu>>;
    return *menus;
}

// Depth first, so nested submenus are released before their parent's entry. Pointers from
// GetSubMenu become invalid here.
void ForgetSubMenus(HMENU hMenu) {
    int count = ui::GetMenuItemCount(hMenu);
    for (int i = 0; i < count; ++i) {
        HMENU hSub = ui::GetSubMenu(hMenu, i);
        if (!hSub) continue;
        ForgetSubMenus(hSub);
        auto it = SubMenus().find(hSub);
        if (it == SubMenus().end()) continue;
        it->second->m_hMenu = nullptr;
        SubMenus().erase(it);
    }
}

void AppendItems(HMENU hMenu, const MenuItemResource* items, int count) {
    for (int i = 0; i < count; ++i) {
        // An entry without text is a separator.
        if (items[i].text)
            ui::AppendMenu(hMenu, MF_STRING, items[i].id, CString(cp932::FromUtf8(items[i].text)));
        else
            ui::AppendMenu(hMenu, MF_SEPARATOR, 0, nullptr);
    }
}

// An item of the menu itself (not of a submenu) that may be its default: no
// separator, and by command no popup either.
bool IsDefaultable(HMENU hMenu, UINT uItem, BOOL fByPos) {
    const int count = ui::GetMenuItemCount(hMenu);
    for (int i = 0; i < count; ++i) {
        const UINT state = ui::GetMenuState(hMenu, static_cast<UINT>(i), MF_BYPOSITION);
        if (state & MF_SEPARATOR) continue;
        // By position, any non-separator index matches, and an index past the end matches nothing.
        // By command, popups are skipped because they carry no command id.
        if (fByPos ? static_cast<UINT>(i) == uItem : !(state & MF_POPUP) && ui::GetMenuItemID(hMenu, i) == uItem)
            return true;
    }
    return false;
}

}  // namespace

CMenu::CMenu() = default;

CMenu::~CMenu() {
    // Submenu wrappers and system-menu wrappers do not own their handle, so they never destroy it.
    if (m_bOwner) DestroyMenu();
}

BOOL CMenu::LoadMenu(UINT nIDResource) {
    const MenuResource* res = FindMenuResource(nIDResource);
    if (!res) return FALSE;
    // Loading again first releases the menu this object owns.
    if (m_bOwner) DestroyMenu();
    HMENU hMenu = ui::CreateMenu();
    for (int i = 0; i < res->count; ++i) {
        HMENU hPopup = ui::CreatePopupMenu();
        AppendItems(hPopup, res->popups[i].items, res->popups[i].count);
        ui::AppendMenu(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hPopup),
                       CString(cp932::FromUtf8(res->popups[i].text)));
    }
    m_hMenu = hMenu;
    m_bOwner = true;
    return TRUE;
}

BOOL CMenu::CreatePopupMenu() {
    if (m_bOwner) DestroyMenu();
    m_hMenu = ui::CreatePopupMenu();
    // Ownership follows success, so a failed create leaves an object that destroys nothing.
    m_bOwner = m_hMenu != nullptr;
    return m_bOwner;
}

BOOL CMenu::DestroyMenu() {
    if (!m_hMenu) return FALSE;
    // Runs even for a menu that is not owned, so cached submenu wrappers go with it.
    ForgetSubMenus(m_hMenu);
    if (m_bOwner) ui::DestroyMenu(m_hMenu);
    m_hMenu = nullptr;
    m_bOwner = false;
    return TRUE;
}

CMenu* CMenu::GetSubMenu(int nPos) const {
    HMENU hSub = m_hMenu && nPos >= 0 ? ui::GetSubMenu(m_hMenu, nPos) : nullptr;
    if (!hSub) return nullptr;
    // The same submenu handle always yields the same wrapper.
    auto& slot = SubMenus()[hSub];
    if (!slot) {
        slot = std::make_unique<CMenu>();
        slot->m_hMenu = hSub;
    }
    return slot.get();
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    if (!m_hMenu || (nFlags & MF_POPUP)) return FALSE;  // no submenus are built at run time
    if (nFlags & MF_SEPARATOR) return ui::AppendMenu(m_hMenu, nFlags, 0, nullptr);
    return ui::AppendMenu(m_hMenu, nFlags, nIDNewItem, lpszNewItem ? lpszNewItem : "");
}

UINT CMenu::GetMenuItemCount() const {
    // -1 when there is no menu, as the count is unsigned.
    return m_hMenu ? static_cast<UINT>(ui::GetMenuItemCount(m_hMenu)) : static_cast<UINT>(-1);
}

UINT CMenu::GetMenuItemID(int nPos) const {
    if (!m_hMenu || nPos < 0 || nPos >= ui::GetMenuItemCount(m_hMenu)) return static_cast<UINT>(-1);
    return ui::GetMenuItemID(m_hMenu, nPos);
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const {
    return m_hMenu ? ui::GetMenuState(m_hMenu, nID, nFlags) : static_cast<UINT>(-1);
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    return m_hMenu ? ui::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable) : static_cast<UINT>(-1);
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
    // Only the MF_BYPOSITION bit is passed on. Without a menu the string is emptied and 0 is
    // returned.
    rString = m_hMenu ? ui::GetMenuString(m_hMenu, nIDItem, nFlags & MF_BYPOSITION) : CString();
    return rString.GetLength();
}

BOOL CMenu::SetDefaultItem(UINT uItem, BOOL fByPos) {
    if (!m_hMenu) return FALSE;
    // -1, which clears the default, skips the check.
    if (uItem != static_cast<UINT>(-1) && !IsDefaultable(m_hMenu, uItem, fByPos)) return FALSE;
    return ui::SetMenuDefaultItem(m_hMenu, uItem, fByPos);
}

UINT CMenu::GetDefaultItem(UINT gmdiFlags, BOOL fByPos) const {
    if (!m_hMenu) return static_cast<UINT>(-1);
    return ui::GetMenuDefaultItem(m_hMenu, fByPos, gmdiFlags);
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT) {
    if (!m_hMenu) return FALSE;
    UINT nID = AfxGetModalPresenter().TrackPopupMenu(m_hMenu, x, y, pWnd);
    // With TPM_RETURNCMD the result is the chosen id, or 0 when nothing was chosen. Otherwise it
    // sends WM_COMMAND to pWnd and returns TRUE even when nothing was chosen.
    if (nFlags & TPM_RETURNCMD) return static_cast<BOOL>(nID);
    if (nID != 0 && pWnd) pWnd->SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0);
    return TRUE;
}

// ---- The system menu ----

// The window's own system menu, with the layer's items in the program's
// language whatever the system's language is.
CMenu* CWnd::GetSystemMenu(BOOL bRevert) {
    if (!IsWindow(m_hWnd) || !ui::IsTopLevel(m_hWnd)) return nullptr;
    // Reverting restores the system's menu and drops the cached wrapper, so the next call rebuilds
    // the layer's items.
    if (bRevert) {
        ui::GetSystemMenu(m_hWnd, TRUE);
        ui::DropSystemMenu(m_hWnd);
        return nullptr;
    }
    // The wrapper is cached per window, so the items are replaced only on the first call.
    CMenu* pMenu = ui::SystemMenuOf(m_hWnd, true);
    if (!pMenu->m_hMenu) {
        HMENU hMenu = ui::GetSystemMenu(m_hWnd, FALSE);
        if (!hMenu) return nullptr;
        while (ui::GetMenuItemCount(hMenu) > 0) ui::DeleteMenu(hMenu, 0, MF_BYPOSITION);
        const MenuPopupResource& res = SystemMenuResource();
        AppendItems(hMenu, res.items, res.count);
        pMenu->m_hMenu = hMenu;
        // Not the owner, so the wrapper never destroys the window's system menu.
        pMenu->m_bOwner = false;
    }
    return pMenu;
}

void ui::TrackSystemMenu(CWnd* pWnd, int x, int y) {
    CMenu* pMenu = pWnd->GetSystemMenu(FALSE);
    if (!pMenu) return;
    UINT nID = AfxGetModalPresenter().TrackPopupMenu(pMenu->m_hMenu, x, y, pWnd);
    // The chosen id goes to the window as the WM_SYSCOMMAND code in wParam.
    if (nID != 0) pWnd->SendMessage(WM_SYSCOMMAND, nID, 0);
}
