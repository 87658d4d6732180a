// The system's menus, their texts in UTF-16.
#include <string>

#include "platform/ui/Backend.h"
#include "platform/ui/win32/Win32.h"

// Each of these passes its arguments straight to the Win32 call of the same name and returns its
// result, failures included, unchanged.
HMENU ui::CreateMenu() { return ::CreateMenu(); }
HMENU ui::CreatePopupMenu() { return ::CreatePopupMenu(); }
BOOL ui::DestroyMenu(HMENU hMenu) { return ::DestroyMenu(hMenu); }

// A null text goes through as null, for items such as separators that take no string; any other
// text is converted from the program's code page to UTF-16, and the wide copy lives until the call
// returns.
BOOL ui::AppendMenu(HMENU hMenu, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    if (!lpszNewItem) return ::AppendMenuW(hMenu, nFlags, nIDNewItem, nullptr);
    return ::AppendMenuW(hMenu, nFlags, nIDNewItem, ToWide(lpszNewItem).c_str());
}

BOOL ui::DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags) { return ::DeleteMenu(hMenu, uPosition, uFlags); }
int ui::GetMenuItemCount(HMENU hMenu) { return ::GetMenuItemCount(hMenu); }
UINT ui::GetMenuItemID(HMENU hMenu, int nPos) { return ::GetMenuItemID(hMenu, nPos); }
HMENU ui::GetSubMenu(HMENU hMenu, int nPos) { return ::GetSubMenu(hMenu, nPos); }
UINT ui::GetMenuState(HMENU hMenu, UINT uId, UINT uFlags) { return ::GetMenuState(hMenu, uId, uFlags); }

// The system returns the item's previous state, or -1 when there is no such item; the cast turns
// that -1 into 0xFFFFFFFF.
UINT ui::EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable) {
    return static_cast<UINT>(::EnableMenuItem(hMenu, uIDEnableItem, uEnable));
}

// Asks twice: first with no buffer, for the length without the terminator, then into a buffer one
// longer. For an item named Open the first call gives 4, the buffer holds 5, and the 4 characters
// copied are converted back. Zero, for no text or no item, gives an empty string.
CString ui::GetMenuString(HMENU hMenu, UINT uIDItem, UINT uFlags) {
    int cch = ::GetMenuStringW(hMenu, uIDItem, nullptr, 0, uFlags);
    if (cch <= 0) return CString();
    std::wstring text(static_cast<size_t>(cch) + 1, L'\0');
    cch = ::GetMenuStringW(hMenu, uIDItem, text.data(), cch + 1, uFlags);
    return FromWide(text.c_str(), cch);
}

BOOL ui::SetMenuDefaultItem(HMENU hMenu, UINT uItem, UINT fByPos) { return ::SetMenuDefaultItem(hMenu, uItem, fByPos); }

UINT ui::GetMenuDefaultItem(HMENU hMenu, UINT fByPos, UINT gmdiFlags) {
    return ::GetMenuDefaultItem(hMenu, fByPos, gmdiFlags);
}

HMENU ui::GetSystemMenu(HWND hWnd, BOOL bRevert) { return ::GetSystemMenu(hWnd, bRevert); }
