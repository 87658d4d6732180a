/*
 * Builds the shell's wide notification-icon record from plain arguments and a Balloon and hands it
 * to Shell_NotifyIconW, and opens a file with its associated program through ShellExecuteW.
 */
#include "platform/ui/win32/Shell.h"

#include <shellapi.h>

#include <cwchar>

BOOL ui::shell::NotifyIcon(DWORD dwMessage, HWND hWnd, UINT uID, UINT uFlags, UINT uCallbackMessage, HICON hIcon,
                           const wchar_t* pszTip, const Balloon& balloon) {
    NOTIFYICONDATAW nid = {};
    nid.cbSize = sizeof nid;
    nid.hWnd = hWnd;
    nid.uID = uID;
    // Only the message, icon, tip and info bits pass; any other NIF_ bit the caller sets is
    // dropped.
    nid.uFlags = uFlags & (NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_INFO);
    nid.uCallbackMessage = uCallbackMessage;
    nid.hIcon = hIcon;
    // wcsncpy copies at most 63 characters into the 64-wide field, and the zeroed record keeps the
    // last one as the terminator.
    if (pszTip) wcsncpy(nid.szTip, pszTip, 63);
    if (nid.uFlags & NIF_INFO) {
        if (balloon.pszTitle) wcsncpy(nid.szInfoTitle, balloon.pszTitle, 63);
        if (balloon.pszText) wcsncpy(nid.szInfo, balloon.pszText, 255);
        nid.uTimeout = balloon.uTimeout;
        nid.dwInfoFlags = balloon.dwInfoFlags;
        // A balloon with the caller's own icon shows that icon at the large size; other kinds keep
        // the system's picture.
        if ((balloon.dwInfoFlags & NIIF_ICON_MASK) == NIIF_USER && balloon.hIcon) {
            nid.hBalloonIcon = balloon.hIcon;
            nid.dwInfoFlags |= NIIF_LARGE_ICON;
        }
    }
    return Shell_NotifyIconW(dwMessage, &nid);
}

BOOL ui::shell::OpenFile(const wchar_t* pszPath) {
    HINSTANCE h = ShellExecuteW(nullptr, L"open", pszPath, nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecuteW returns a value above 32 on success and an error code at or below it.
    return reinterpret_cast<INT_PTR>(h) > 32;
}
