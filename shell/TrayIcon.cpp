/*
 * Wraps one shell notification icon around a single record, m_nid, which every call edits and
 * sends. AddToTray fills the record. Hiding deletes the icon but keeps the record, so ShowInTray
 * can add it again, and icon or tip changes made while hidden stay in it for that add. m_bEnabled
 * is set only by a successful add and cleared by removal; without it the other calls do nothing.
 */
#include "shell/TrayIcon.h"

#include <cstring>
#include <string>

#include "platform/base/CodePage.h"
#include "platform/ui/Icon.h"
#include "platform/ui/Menu.h"
#include "res/Texts.h"

// The first form of the shell record, the one with a 64-byte tip.
static const DWORD kRecordSize = 88;

CTrayIcon::CTrayIcon() : m_bEnabled(FALSE), m_bHidden(FALSE) { std::memset(&m_nid, 0, sizeof m_nid); }

CTrayIcon::~CTrayIcon() { RemoveFromTray(); }

const CRuntimeClass* CTrayIcon::GetRuntimeClass() const {
    static const CRuntimeClass rc = {TXT_TRAY_CLASS.c_str()};
    return &rc;
}

// A longer text is cut to what its field holds, never inside a double-byte
// character, and always ends with its NUL.
template <size_t N>
static void SetField(CHAR (&field)[N], LPCSTR psz) {
    std::string text = psz ? psz : "";
    // For example a 70-byte text in a 64-byte field keeps at most 63 bytes, or 62 when byte 63
    // would start a double-byte character; the zero fill supplies the NUL.
    size_t n = cp932::FitBytes(text, N - 1);
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), n);
}

void CTrayIcon::SetTip(LPCSTR pszTip) { SetField(m_nid.szTip, pszTip); }

BOOL CTrayIcon::AddToTray(CWnd* pWnd, UINT uCallbackMessage, LPCSTR pszTip, HICON hIcon, UINT uID) {
    // Refused when the system's major version is below 4 or the window is missing; m_bEnabled then
    // stays FALSE and the other calls do nothing.
    if (LOBYTE(LOWORD(GetVersion())) < 4 || pWnd == nullptr || !::IsWindow(pWnd->GetSafeHwnd())) {
        m_bEnabled = FALSE;
        return FALSE;
    }
    m_nid.cbSize = kRecordSize;
    m_nid.hWnd = pWnd->GetSafeHwnd();
    m_nid.uID = uID;
    m_nid.hIcon = hIcon;
    m_nid.uCallbackMessage = uCallbackMessage;
    m_nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    SetTip(pszTip);
    m_bEnabled = Shell_NotifyIcon(NIM_ADD, &m_nid);
    return m_bEnabled;
}

void CTrayIcon::RemoveFromTray() {
    if (!m_bEnabled) return;
    m_nid.uFlags = 0;
    Shell_NotifyIcon(NIM_DELETE, &m_nid);
    m_bEnabled = FALSE;
}

void CTrayIcon::HideFromTray() {
    if (!m_bEnabled || m_bHidden) return;
    m_nid.uFlags = NIF_ICON;
    // The icon leaves the tray but m_bEnabled stays TRUE, so ShowInTray re-adds it from the same
    // record.
    Shell_NotifyIcon(NIM_DELETE, &m_nid);
    m_bHidden = TRUE;
}

void CTrayIcon::ShowInTray() {
    if (!m_bEnabled || !m_bHidden) return;
    m_nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    Shell_NotifyIcon(NIM_ADD, &m_nid);
    m_bHidden = FALSE;
}

BOOL CTrayIcon::ChangeIcon(HICON hIcon) {
    if (!m_bEnabled) return FALSE;
    m_nid.uFlags = NIF_ICON;
    m_nid.hIcon = hIcon;
    return Shell_NotifyIcon(NIM_MODIFY, &m_nid);
}

BOOL CTrayIcon::ChangeIconResource(UINT nResourceId) {
    HICON hIcon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(nResourceId));
    return ChangeIcon(hIcon);
}

BOOL CTrayIcon::ChangeTip(LPCSTR pszTip) {
    if (!m_bEnabled) return FALSE;
    m_nid.uFlags = NIF_TIP;
    SetTip(pszTip);
    return Shell_NotifyIcon(NIM_MODIFY, &m_nid);
}

// The record of the second form, for this call only: the icon's own calls
// keep the first.
BOOL CTrayIcon::ShowBalloon(LPCSTR pszTitle, LPCSTR pszText, LPCSTR pszAction) {
    if (!m_bEnabled || m_bHidden) return FALSE;
    NOTIFYICONDATA nid = m_nid;
    nid.cbSize = NOTIFYICONDATA_INFO_SIZE;
    nid.uFlags = NIF_INFO;
    SetField(nid.szInfoTitle, pszTitle);
    SetField(nid.szInfo, pszText);
    SetField(nid.szInfoAction, pszAction);
    nid.uTimeout = 0;
    nid.dwInfoFlags = NIIF_USER;
    return Shell_NotifyIcon(NIM_MODIFY, &nid);
}

LRESULT CTrayIcon::OnTrayMessage(WPARAM wParam, LPARAM lParam) {
    // Messages for another icon id return 0; mouse messages other than the right button's release
    // and the double-click return 1 untouched.
    if (wParam != m_nid.uID) return 0;
    UINT uMouseMsg = LOWORD(lParam);
    // The second action of a notification is the owner's to answer.
    if (uMouseMsg == NIN_BALLOONACTION) return 0;
    // A click on the notification does what the double click does.
    if (uMouseMsg == NIN_BALLOONUSERCLICK) uMouseMsg = WM_LBUTTONDBLCLK;
    if (uMouseMsg != WM_RBUTTONUP && uMouseMsg != WM_LBUTTONDBLCLK) return 1;

    CMenu menu;
    if (!menu.LoadMenu(m_nid.uID)) return 0;
    CMenu* pPopup = menu.GetSubMenu(0);
    if (pPopup == nullptr) {
        menu.DestroyMenu();
        return 0;
    }
    if (uMouseMsg == WM_RBUTTONUP) {
        // The first item becomes the default, and the owner comes to the foreground so the menu
        // closes when the user clicks elsewhere; its commands go to the owner window.
        pPopup->SetDefaultItem(0, TRUE);
        POINT pt;
        GetCursorPos(&pt);
        ::SetForegroundWindow(m_nid.hWnd);
        pPopup->TrackPopupMenu(0, pt.x, pt.y, CWnd::FromHandle(m_nid.hWnd));
    } else {
        ::ShowWindow(m_nid.hWnd, SW_SHOWNORMAL);
    }
    menu.DestroyMenu();
    return 1;
}
