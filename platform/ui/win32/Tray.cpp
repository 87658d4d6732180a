/*
 * Turns the program's narrow NOTIFYICONDATA into the shell's wide call: each text field is
 * converted from the code page, the icon becomes its small image at the system's DPI, and
 * shell::NotifyIcon does the rest. Also gives the registered message the shell broadcasts when the
 * taskbar starts again.
 */
#include "platform/ui/Tray.h"

#include <cstring>
#include <string>

#include "platform/ui/Backend.h"
#include "platform/ui/win32/Shell.h"
#include "platform/ui/win32/Win32.h"

namespace {

// strnlen stops at the array's end, so a field filled to the last byte with no terminator is still
// read only up to its size.
std::wstring Wide(const CHAR* text, size_t size) { return ui::ToWide(std::string(text, strnlen(text, size)).c_str()); }

}  // namespace

BOOL ui::NotifyIcon(DWORD dwMessage, const NOTIFYICONDATA& data) {
    // Adding needs a live window for the callbacks; modifying or deleting goes on even for a dead
    // one.
    if (dwMessage == NIM_ADD && !::IsWindow(data.hWnd)) return FALSE;
    const std::wstring tip = Wide(data.szTip, sizeof data.szTip);
    const std::wstring title = Wide(data.szInfoTitle, sizeof data.szInfoTitle);
    const std::wstring text = Wide(data.szInfo, sizeof data.szInfo);
    // A balloon has no actions: szInfoAction goes nowhere here.
    const shell::Balloon balloon{data.dwInfoFlags, data.uTimeout, data.hIcon, title.c_str(), text.c_str()};
    return shell::NotifyIcon(dwMessage, data.hWnd, data.uID, data.uFlags, data.uCallbackMessage,
                             SmallIconOf(data.hIcon), tip.c_str(), balloon);
}

UINT ui::TaskbarCreatedMessage() {
    // Registered once; the same name gives the same number in every process.
    static UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}
