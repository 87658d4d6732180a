// Menus: the popup menu of the program's resources, and the system menu.
// A CMenu owns the menu it loaded or created and destroys it with itself;
// the submenus it hands out belong to their menu.
#pragma once

#include <memory>

#include "platform/ui/Wnd.h"

class CMenu : public CObject {
public:
    CMenu();
    ~CMenu() override;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;
    HMENU GetSafeHmenu() const { return m_hMenu; }

    // Loads the menu resource with that id; FALSE when there is none.
    BOOL LoadMenu(UINT nIDResource);
    BOOL CreatePopupMenu();
    // Destroys the menu and its submenus; FALSE when there is none.
    BOOL DestroyMenu();

    // The popup at that position, or null (not a popup, or out of range).
    CMenu* GetSubMenu(int nPos) const;
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    UINT GetMenuItemCount() const;
    // The command id at that position: 0 for a separator, (UINT)-1 for a
    // popup or a position out of range.
    UINT GetMenuItemID(int nPos) const;
    // The item's MF_SEPARATOR, MF_POPUP and MF_GRAYED (MF_BYPOSITION or
    // MF_BYCOMMAND); (UINT)-1 when there is none.
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    // MF_GRAYED or MF_ENABLED, with MF_BYCOMMAND or MF_BYPOSITION; returns
    // the item's MF_GRAYED and MF_DISABLED before, (UINT)-1 when there is
    // no such item.
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    // Copies the item's text; returns its length in bytes, 0 when absent.
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    // One default item per menu, drawn bold.
    BOOL SetDefaultItem(UINT uItem, BOOL fByPos = FALSE);
    // The default item's position (fByPos) or id; (UINT)-1 when none.
    UINT GetDefaultItem(UINT gmdiFlags, BOOL fByPos = FALSE) const;

    // Shows the menu at screen position x, y until it closes; a chosen item
    // goes to pOwner as WM_COMMAND (nothing when it closed without a choice),
    // or is returned instead with TPM_RETURNCMD. Returns TRUE (or the id).
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);

private:
    bool m_bOwner = false;  // destroys m_hMenu with itself
    friend class CWnd;      // the system menu it owns
};
