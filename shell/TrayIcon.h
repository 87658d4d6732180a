// The notification-area icon of one owner window. It registers the icon,
// takes it out for good or for a while, changes its picture and tip, and turns
// the mouse messages the tray sends into the popup menu (right button) or the
// owner window shown again (left double-click, or a click on the icon's
// notification). The icon id doubles as the
// resource id of the popup menu.
#pragma once

#include "platform/ui/Tray.h"
#include "platform/ui/Wnd.h"

class CTrayIcon : public CObject {
public:
    CTrayIcon();
    ~CTrayIcon() override;
    const CRuntimeClass* GetRuntimeClass() const override;

    BOOL AddToTray(CWnd* pWnd, UINT uCallbackMessage, LPCSTR pszTip, HICON hIcon, UINT uID);
    void RemoveFromTray();
    void HideFromTray();
    void ShowInTray();
    BOOL ChangeIcon(HICON hIcon);
    BOOL ChangeIconResource(UINT nResourceId);
    BOOL ChangeTip(LPCSTR pszTip);
    // Shows a notification from the icon: the title, the text (lines split
    // by LF) and, where the desktop offers actions, a second action labelled
    // pszAction (null or empty for none), which comes to the owner as
    // NIN_BALLOONACTION. Each text is cut to its field as the tip is. FALSE
    // when the icon is not in the tray or hidden: nothing could show.
    BOOL ShowBalloon(LPCSTR pszTitle, LPCSTR pszText, LPCSTR pszAction = nullptr);
    virtual LRESULT OnTrayMessage(WPARAM wParam, LPARAM lParam);
    // TRUE from an accepted AddToTray until RemoveFromTray, hidden or not.
    BOOL IsInTray() const { return m_bEnabled; }

protected:
    void SetTip(LPCSTR pszTip);

    BOOL m_bEnabled;
    BOOL m_bHidden;
    NOTIFYICONDATA m_nid;
};
