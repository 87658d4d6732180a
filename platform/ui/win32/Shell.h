// The shell's calls, kept apart: <shellapi.h> names the records the layer
// defines for itself. Private to platform/ui.
#pragma once

#include "platform/base/Types.h"

namespace ui::shell {

// A notification's part of the record: NIIF_* flags, title and text.
struct Balloon {
    DWORD dwInfoFlags = 0;
    UINT uTimeout = 0;
    HICON hIcon = nullptr;              // the 32 by 32 picture for NIIF_USER
    const wchar_t* pszTitle = nullptr;  // at most 63 characters
    const wchar_t* pszText = nullptr;   // at most 255 characters
};

// Shell_NotifyIconW with the record's fields; the message and flags are the
// shell's (NIM_*, NIF_*), the tip at most 63 characters. With NIF_INFO the
// balloon shows.
BOOL NotifyIcon(DWORD dwMessage, HWND hWnd, UINT uID, UINT uFlags, UINT uCallbackMessage, HICON hIcon,
                const wchar_t* pszTip, const Balloon& balloon = Balloon());

// Opens the file with the program the desktop has for it; FALSE when none
// started.
BOOL OpenFile(const wchar_t* pszPath);

}  // namespace ui::shell
