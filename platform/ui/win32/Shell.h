// The shell's calls, kept apart: <shellapi.h> names the records the layer
// defines for itself. Private to platform/ui.
#pragma once

#include "platform/base/Types.h"

namespace ui::shell {

// Shell_NotifyIconW with the record's fields; the message and flags are the
// shell's (NIM_*, NIF_*), the tip at most 63 characters.
BOOL NotifyIcon(DWORD dwMessage, HWND hWnd, UINT uID, UINT uFlags, UINT uCallbackMessage, HICON hIcon,
                const wchar_t* pszTip);

// Opens the file with the program the desktop has for it; FALSE when none
// started.
BOOL OpenFile(const wchar_t* pszPath);

}  // namespace ui::shell
