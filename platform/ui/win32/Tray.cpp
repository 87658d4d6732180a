#include "platform/ui/Tray.h"

#include <cstring>
#include <string>

#include "platform/ui/Backend.h"
#include "platform/ui/win32/Shell.h"
#include "platform/ui/win32/Win32.h"

BOOL ui::NotifyIcon(DWORD dwMessage, const NOTIFYICONDATA& data) {
    if (dwMessage == NIM_ADD && !::IsWindow(data.hWnd)) return FALSE;
    const std::string tip(data.szTip, strnlen(data.szTip, sizeof data.szTip));
    return shell::NotifyIcon(dwMessage, data.hWnd, data.uID, data.uFlags, data.uCallbackMessage,
                             SmallIconOf(data.hIcon), ToWide(tip.c_str()).c_str());
}

UINT ui::TaskbarCreatedMessage() {
    static UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}
