#include "platform/ui/Menu.h"

#include "platform/base/CodePage.h"
#include "platform/ui/AfxTexts.h"
#include "platform/ui/Modal.h"
#include "platform/ui/qt/Handle.h"
#include "platform/ui/qt/Layer.h"
#include "platform/ui/qt/Menu.h"

namespace {

std::unique_ptr<HMENU__> MenuFromItems(const MenuItemResource* items, int count) {
    auto menu = std::make_unique<HMENU__>();
    for (int i = 0; i < count; ++i) {
        HMENU__::Item item;
        if (items[i].text) {
            item.id = items[i].id;
            item.text = CString(cp932::FromUtf8(items[i].text));
        } else {
            item.flags = MF_SEPARATOR;
        }
        menu->items.push_back(std::move(item));
    }
    return menu;
}

// The item at a position, or the first item with that command id anywhere
// in the menu's tree (the menu that holds it comes back in *ppOwner).
HMENU__::Item* FindItem(HMENU__* menu, UINT uItem, bool byPos, HMENU__** ppOwner = nullptr) {
    if (!menu) return nullptr;
    if (byPos) {
        if (uItem >= menu->items.size()) return nullptr;
        if (ppOwner) *ppOwner = menu;
        return &menu->items[uItem];
    }
    for (HMENU__::Item& item : menu->items) {
        if (item.popup) {
            if (HMENU__::Item* found = FindItem(item.popup.get(), uItem, false, ppOwner)) return found;
        } else if (!(item.flags & MF_SEPARATOR) && item.id == uItem) {
            if (ppOwner) *ppOwner = menu;
            return &item;
        }
    }
    return nullptr;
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
    auto menu = std::make_unique<HMENU__>();
    for (int i = 0; i < res->count; ++i) {
        HMENU__::Item item;
        item.flags = MF_POPUP;
        item.text = CString(cp932::FromUtf8(res->popups[i].text));
        item.popup = MenuFromItems(res->popups[i].items, res->popups[i].count);
        menu->items.push_back(std::move(item));
    }
    m_hMenu = menu.release();
    m_bOwner = true;
    return TRUE;
}

BOOL CMenu::CreatePopupMenu() {
    if (m_bOwner) DestroyMenu();
    m_hMenu = new HMENU__;
    m_bOwner = true;
    return TRUE;
}

BOOL CMenu::DestroyMenu() {
    if (!m_hMenu) return FALSE;
    if (m_bOwner) delete m_hMenu;
    m_hMenu = nullptr;
    m_bOwner = false;
    return TRUE;
}

CMenu* CMenu::GetSubMenu(int nPos) const {
    if (!m_hMenu || nPos < 0 || static_cast<size_t>(nPos) >= m_hMenu->items.size()) return nullptr;
    HMENU__* popup = m_hMenu->items[static_cast<size_t>(nPos)].popup.get();
    if (!popup) return nullptr;
    if (!popup->wrapper) {
        popup->wrapper = std::make_unique<CMenu>();
        popup->wrapper->m_hMenu = popup;
    }
    return popup->wrapper.get();
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    if (!m_hMenu || (nFlags & MF_POPUP)) return FALSE;  // no submenus are built at run time
    HMENU__::Item item;
    item.flags = nFlags;
    if (!(nFlags & MF_SEPARATOR)) {
        item.id = static_cast<UINT>(nIDNewItem);
        item.text = lpszNewItem;
    }
    m_hMenu->items.push_back(std::move(item));
    return TRUE;
}

UINT CMenu::GetMenuItemCount() const {
    return m_hMenu ? static_cast<UINT>(m_hMenu->items.size()) : static_cast<UINT>(-1);
}

UINT CMenu::GetMenuItemID(int nPos) const {
    if (!m_hMenu || nPos < 0 || static_cast<size_t>(nPos) >= m_hMenu->items.size()) return static_cast<UINT>(-1);
    const HMENU__::Item& item = m_hMenu->items[static_cast<size_t>(nPos)];
    if (item.popup) return static_cast<UINT>(-1);
    return item.flags & MF_SEPARATOR ? 0 : item.id;
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
    const HMENU__::Item* item = FindItem(m_hMenu, nIDItem, (nFlags & MF_BYPOSITION) != 0);
    rString = item ? item->text : CString();
    return rString.GetLength();
}

BOOL CMenu::SetDefaultItem(UINT uItem, BOOL fByPos) {
    if (!m_hMenu) return FALSE;
    if (uItem == static_cast<UINT>(-1)) {
        m_hMenu->defaultPos = -1;
        return TRUE;
    }
    HMENU__* owner = nullptr;
    HMENU__::Item* item = FindItem(m_hMenu, uItem, fByPos != FALSE, &owner);
    if (!item || owner != m_hMenu || (item->flags & MF_SEPARATOR)) return FALSE;
    m_hMenu->defaultPos = static_cast<int>(item - m_hMenu->items.data());
    return TRUE;
}

UINT CMenu::GetDefaultItem(UINT, BOOL fByPos) const {
    if (!m_hMenu || m_hMenu->defaultPos < 0) return static_cast<UINT>(-1);
    if (fByPos) return static_cast<UINT>(m_hMenu->defaultPos);
    return m_hMenu->items[static_cast<size_t>(m_hMenu->defaultPos)].id;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT) {
    if (!m_hMenu) return FALSE;
    UINT nID = AfxGetModalPresenter().TrackPopupMenu(m_hMenu, x, y, pWnd);
    if (nFlags & TPM_RETURNCMD) return static_cast<BOOL>(nID);
    if (nID != 0 && pWnd) pWnd->SendMessage(WM_COMMAND, MAKELONG(nID, 0), 0);
    return TRUE;
}

// ---- The system menu ----

CMenu* CWnd::GetSystemMenu(BOOL bRevert) {
    QWidget* w = WidgetOf(m_hWnd);
    if (!w || !w->isWindow()) return nullptr;
    if (bRevert) {
        m_hWnd->systemMenu.reset();
        return nullptr;
    }
    if (!m_hWnd->systemMenu) {
        const MenuPopupResource& res = SystemMenuResource();
        auto menu = std::make_unique<CMenu>();
        menu->m_hMenu = MenuFromItems(res.items, res.count).release();
        menu->m_bOwner = true;
        m_hWnd->systemMenu = std::move(menu);
    }
    return m_hWnd->systemMenu.get();
}

void ui::TrackSystemMenu(CWnd* pWnd, int x, int y) {
    CMenu* pMenu = pWnd->GetSystemMenu(FALSE);
    if (!pMenu) return;
    UINT nID = AfxGetModalPresenter().TrackPopupMenu(pMenu->m_hMenu, x, y, pWnd);
    if (nID != 0) pWnd->SendMessage(WM_SYSCOMMAND, nID, 0);
}
