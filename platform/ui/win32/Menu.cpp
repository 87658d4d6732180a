#include "platform/ui/Menu.h"

#include <map>
#include <memory>
#include <vector>

#include "platform/ui/AfxTexts.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Modal.h"
#include "platform/ui/win32/Win32.h"

namespace {

// The objects that GetSubMenu hands out, by submenu; they go with their menu.
std::map<HMENU, std::unique_ptr<CMenu>>& SubMenus() {
    static auto* menus = new std::map<HMENU, std::unique_ptr<CMenu>>;
    return *menus;
}

void ForgetSubMenus(HMENU hMenu) {
    int count = GetMenuItemCount(hMenu);
    for (int i = 0; i < count; ++i) {
        HMENU hSub = ::GetSubMenu(hMenu, i);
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
        if (items[i].text)
            AppendMenuW(hMenu, MF_STRING, items[i].id, ui::Utf8ToWide(items[i].text).c_str());
        else
            AppendMenuW(hMenu, MF_SEPARATOR, 0, nullptr);
    }
}

}  // namespace

CMenu::CMenu() = default;

CMenu::~CMenu() {
    if (m_bOwner) DestroyMenu();
}

BOOL CMenu::LoadMenu(UINT nIDResource) {
    const MenuResource* res = FindMenuResource(nIDResource);
    if (!res) return FALSE;
    if (m_bOwner) DestroyMenu();
    HMENU hMenu = ::CreateMenu();
    for (int i = 0; i < res->count; ++i) {
        HMENU hPopup = ::CreatePopupMenu();
        AppendItems(hPopup, res->popups[i].items, res->popups[i].count);
        AppendMenuW(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hPopup), ui::Utf8ToWide(res->popups[i].text).c_str());
    }
    m_hMenu = hMenu;
    m_bOwner = true;
    return TRUE;
}

BOOL CMenu::CreatePopupMenu() {
    if (m_bOwner) DestroyMenu();
    m_hMenu = ::CreatePopupMenu();
    m_bOwner = m_hMenu != nullptr;
    return m_bOwner;
}

BOOL CMenu::DestroyMenu() {
    if (!m_hMenu) return FALSE;
    ForgetSubMenus(m_hMenu);
    if (m_bOwner) ::DestroyMenu(m_hMenu);
    m_hMenu = nullptr;
    m_bOwner = false;
    return TRUE;
}

CMenu* CMenu::GetSubMenu(int nPos) const {
    HMENU hSub = m_hMenu && nPos >= 0 ? ::GetSubMenu(m_hMenu, nPos) : nullptr;
    if (!hSub) return nullptr;
    auto& slot = SubMenus()[hSub];
    if (!slot) {
        slot = std::make_unique<CMenu>();
        slot->m_hMenu = hSub;
    }
    return slot.get();
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    if (!m_hMenu || (nFlags & MF_POPUP)) return FALSE;  // no submenus are built at run time
    if (nFlags & MF_SEPARATOR) return AppendMenuW(m_hMenu, nFlags, 0, nullptr);
    return AppendMenuW(m_hMenu, nFlags, nIDNewItem, ui::ToWide(lpszNewItem).c_str());
}

UINT CMenu::GetMenuItemCount() const {
    return m_hMenu ? static_cast<UINT>(::GetMenuItemCount(m_hMenu)) : static_cast<UINT>(-1);
}

UINT CMenu::GetMenuItemID(int nPos) const {
    if (!m_hMenu || nPos < 0 || nPos >= ::GetMenuItemCount(m_hMenu)) return static_cast<UINT>(-1);
    return ::GetMenuItemID(m_hMenu, nPos);
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
    rString.Empty();
    if (!m_hMenu) return 0;
    UINT by = nFlags & MF_BYPOSITION;
    int cch = GetMenuStringW(m_hMenu, nIDItem, nullptr, 0, by);
    if (cch <= 0) return 0;
    std::wstring text(static_cast<size_t>(cch) + 1, L'\0');
    cch = GetMenuStringW(m_hMenu, nIDItem, text.data(), cch + 1, by);
    rString = ui::FromWide(text.c_str(), cch);
    return rString.GetLength();
}

BOOL CMenu::SetDefaultItem(UINT uItem, BOOL fByPos) {
    if (!m_hMenu) return FALSE;
    if (uItem != static_cast<UINT>(-1)) {
        // Only an item of this menu itself, and no separator.
        MENUITEMINFOW mii = {};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU;
        int count = ::GetMenuItemCount(m_hMenu);
        bool found = false;
        for (int i = 0; i < count && !found; ++i) {
            if (!GetMenuItemInfoW(m_hMenu, static_cast<UINT>(i), TRUE, &mii)) continue;
            bool bSeparator = (mii.fType & MFT_SEPARATOR) != 0;
            found = fByPos ? static_cast<UINT>(i) == uItem && !bSeparator
                           : !bSeparator && !mii.hSubMenu && mii.wID == uItem;
        }
        if (!found) return FALSE;
    }
    return SetMenuDefaultItem(m_hMenu, uItem, fByPos);
}

UINT CMenu::GetDefaultItem(UINT gmdiFlags, BOOL fByPos) const {
    if (!m_hMenu) return static_cast<UINT>(-1);
    return GetMenuDefaultItem(m_hMenu, fByPos, gmdiFlags);
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT) {
    if (!m_hMenu) return FALSE;
    UINT nID = AfxGetModalPresenter().TrackPopupMenu(m_hMenu, x, y, pWnd);
    if (nFlags & TPM_RETURNCMD) return static_cast<BOOL>(nID);
    if (nID != 0 && pWnd) pWnd->SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0);
    return TRUE;
}

// ---- The system menu ----

// The window's own system menu, with the layer's items in the program's
// language whatever the system's language is.
CMenu* CWnd::GetSystemMenu(BOOL bRevert) {
    if (!::IsWindow(m_hWnd) || !ui::IsTopLevel(m_hWnd)) return nullptr;
    if (bRevert) {
        ::GetSystemMenu(m_hWnd, TRUE);
        ui::DropSystemMenu(m_hWnd);
        return nullptr;
    }
    CMenu* pMenu = ui::SystemMenuOf(m_hWnd, true);
    if (!pMenu->m_hMenu) {
        HMENU hMenu = ::GetSystemMenu(m_hWnd, FALSE);
        if (!hMenu) return nullptr;
        while (::GetMenuItemCount(hMenu) > 0) DeleteMenu(hMenu, 0, MF_BYPOSITION);
        const MenuPopupResource& res = SystemMenuResource();
        AppendItems(hMenu, res.items, res.count);
        pMenu->m_hMenu = hMenu;
        pMenu->m_bOwner = false;
    }
    return pMenu;
}

void ui::TrackSystemMenu(CWnd* pWnd, int x, int y) {
    CMenu* pMenu = pWnd->GetSystemMenu(FALSE);
    if (!pMenu) return;
    UINT nID = AfxGetModalPresenter().TrackPopupMenu(pMenu->m_hMenu, x, y, pWnd);
    if (nID != 0) pWnd->SendMessage(WM_SYSCOMMAND, nID, 0);
}
