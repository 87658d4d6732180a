#include "platform/ui/win32/Shell.h"

#include <shellapi.h>

#include <cwchar>

BOOL ui::shell::NotifyIcon(DWORD dwMessage, HWND hWnd, UINT uID, UINT uFlags, UINT uCallbackMessage, HICON hIcon,
                           const wchar_t* pszTip) {
    NOTIFYICONDATAW nid = {};
    nid.cbSize = sizeof nid;
    nid.hWnd = hWnd;
    nid.uID = uID;
    nid.uFlags = uFlags & (NIF_MESSAGE | NIF_ICON | NIF_TIP);
    nid.uCallbackMessage = uCallbackMessage;
    nid.hIcon = hIcon;
    if (pszTip) wcsncpy(nid.szTip, pszTip, 63);
    return Shell_NotifyIconW(dwMessage, &nid);
}

BOOL ui::shell::OpenFile(const wchar_t* pszPath) {
    HINSTANCE h = ShellExecuteW(nullptr, L"open", pszPath, nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(h) > 32;
}
