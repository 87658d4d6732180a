// Menus as the layer keeps them on this system: a tree of items that a
// toolkit menu is filled from when it is shown.
#include "platform/ui/qt/Menu.h"

#include "platform/ui/Backend.h"
#include "platform/ui/qt/Handle.h"

namespace {

// The item at a position, or the first item with that command id anywhere
// in the menu's tree.
HMENU__::Item* FindItem(HMENU__* menu, UINT uItem, bool byPos) {
    if (!menu) return nullptr;
    // By position, only this menu's own items count. By command, the search goes depth-first into
    // submenus, and a submenu's own item never matches an id.
    if (byPos) return uItem < menu->items.size() ? &menu->items[uItem] : nullptr;
    for (HMENU__::Item& item : menu->items) {
        if (item.popup) {
            if (HMENU__::Item* found = FindItem(item.popup.get(), uItem, false)) return found;
        } else if (!(item.flags & MF_SEPARATOR) && item.id == uItem) {
            return &item;
        }
    }
    return nullptr;
}

HMENU__::Item* ItemAt(HMENU hMenu, int nPos) {
    // Null for a null menu or for a position outside 0 to size - 1.
    return hMenu && nPos >= 0 && static_cast<size_t>(nPos) < hMenu->items.size()
               ? &hMenu->items[static_cast<size_t>(nPos)]
               : nullptr;
}

}  // namespace

// Both calls make the same empty tree; the kind of menu is not recorded.
HMENU ui::CreateMenu() { return new HMENU__; }
HMENU ui::CreatePopupMenu() { return new HMENU__; }

BOOL ui::DestroyMenu(HMENU hMenu) {
    if (!hMenu) return FALSE;
    // Deleting the menu frees every submenu as well, since each item owns its popup.
    delete hMenu;
    return TRUE;
}

BOOL ui::AppendMenu(HMENU hMenu, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    if (!hMenu) return FALSE;
    HMENU__::Item item;
    item.flags = nFlags;
    if (nFlags & MF_POPUP)
        item.popup.reset(reinterpret_cast<HMENU>(nIDNewItem));
    else if (!(nFlags & MF_SEPARATOR))
        item.id = static_cast<UINT>(nIDNewItem);
    if (!(nFlags & MF_SEPARATOR)) item.text = lpszNewItem ? lpszNewItem : "";
    hMenu->items.push_back(std::move(item));
    return TRUE;
}

BOOL ui::DeleteMenu(HMENU hMenu, UINT uPosition, UINT) {
    if (!ItemAt(hMenu, static_cast<int>(uPosition))) return FALSE;
    // The flags are ignored, so deletion is always by position. A default after the deleted item
    // moves up (default 3, delete 1, default 2); deleting the default itself leaves no default.
    hMenu->items.erase(hMenu->items.begin() + uPosition);
    if (hMenu->defaultPos == static_cast<int>(uPosition))
        hMenu->defaultPos = -1;
    else if (hMenu->defaultPos > static_cast<int>(uPosition))
        --hMenu->defaultPos;
    return TRUE;
}

int ui::GetMenuItemCount(HMENU hMenu) { return hMenu ? static_cast<int>(hMenu->items.size()) : -1; }

UINT ui::GetMenuItemID(HMENU hMenu, int nPos) {
    const HMENU__::Item* item = ItemAt(hMenu, nPos);
    // Returns -1 for a submenu or a position out of range, and 0 for a separator.
    if (!item || item->popup) return static_cast<UINT>(-1);
    return item->flags & MF_SEPARATOR ? 0 : item->id;
}

HMENU ui::GetSubMenu(HMENU hMenu, int nPos) {
    const HMENU__::Item* item = ItemAt(hMenu, nPos);
    return item ? item->popup.get() : nullptr;
}

UINT ui::GetMenuState(HMENU hMenu, UINT uId, UINT uFlags) {
    const HMENU__::Item* item = FindItem(hMenu, uId, (uFlags & MF_BYPOSITION) != 0);
    // Only the separator, submenu, grayed and disabled bits are reported; -1 means no item was
    // found.
    return item ? item->flags & (MF_SEPARATOR | MF_POPUP | MF_GRAYED | MF_DISABLED) : static_cast<UINT>(-1);
}

UINT ui::EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable) {
    HMENU__::Item* item = FindItem(hMenu, uIDEnableItem, (uEnable & MF_BYPOSITION) != 0);
    if (!item) return static_cast<UINT>(-1);
    const UINT before = item->flags & (MF_GRAYED | MF_DISABLED);
    // The grayed and disabled bits are replaced by the ones in uEnable, and the old ones returned:
    // greying a disabled item returns MF_DISABLED and leaves only MF_GRAYED.
    item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
    return before;
}

CString ui::GetMenuString(HMENU hMenu, UINT uIDItem, UINT uFlags) {
    const HMENU__::Item* item = FindItem(hMenu, uIDItem, (uFlags & MF_BYPOSITION) != 0);
    return item ? item->text : CString();
}

BOOL ui::SetMenuDefaultItem(HMENU hMenu, UINT uItem, UINT fByPos) {
    if (!hMenu) return FALSE;
    if (uItem == static_cast<UINT>(-1)) {
        hMenu->defaultPos = -1;
        return TRUE;
    }
    // Unlike the lookups above, a command id is matched only among this menu's own items, not
    // inside its submenus.
    for (size_t i = 0; i < hMenu->items.size(); ++i) {
        const HMENU__::Item& item = hMenu->items[i];
        if (fByPos ? i == uItem : !item.popup && !(item.flags & MF_SEPARATOR) && item.id == uItem) {
            hMenu->defaultPos = static_cast<int>(i);
            return TRUE;
        }
    }
    return FALSE;
}

UINT ui::GetMenuDefaultItem(HMENU hMenu, UINT fByPos, UINT) {
    if (!hMenu || hMenu->defaultPos < 0) return static_cast<UINT>(-1);
    if (fByPos) return static_cast<UINT>(hMenu->defaultPos);
    // defaultPos is only ever set to an existing position, and DeleteMenu shifts or clears it, so
    // it indexes a live item.
    return hMenu->items[static_cast<size_t>(hMenu->defaultPos)].id;
}

HMENU ui::GetSystemMenu(HWND hWnd, BOOL bRevert) {
    if (!IsLiveHandle(hWnd)) return nullptr;
    if (bRevert) {
        // Revert drops the window's system menu and returns null. Otherwise one empty menu is made
        // on the first request and kept by the window.
        hWnd->systemMenu.reset();
        return nullptr;
    }
    if (!hWnd->systemMenu) hWnd->systemMenu = std::make_unique<HMENU__>();
    return hWnd->systemMenu.get();
}
