// The hooks between the parts of the Win32 backend. Private to platform/ui.
#pragma once

#include <string>

#include "platform/base/String.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Wnd.h"

class CMenu;
struct DialogTemplate;

namespace ui {

// ---- Texts: the program's code page 932 and the system's UTF-16 cross here
// only. ----
std::wstring ToWide(LPCTSTR psz);
std::wstring Utf8ToWide(const char* utf8);
CString FromWide(const wchar_t* p, int cch = -1);

// ---- Windows ----

// The module whose windows these are.
HINSTANCE Instance();
// The procedure that the window's default handling calls: the one that was
// there before the layer routed the window, else the window's own.
WNDPROC SuperProc(HWND hWnd);

// The dialog procedure of the layer's dialogs: routes WM_INITDIALOG; the
// creation parameter is a DialogCreation.
struct DialogCreation {
    CWnd* pWnd;
    const DialogTemplate* pTemplate;
    bool bMoved = false;  // the initialisation moved the window
};
INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// The layer's dialogs that run (innermost last); the message loop gives
// them their keyboard navigation.
bool IsLayerDialog(HWND hWnd);

// What the layer's message loops do with a message before the window gets
// it: Alt+Space opens the system menu of the window it was typed in, Ctrl+A
// selects an edit box's text, and a dialog's keys move and press as the
// dialog manager does. TRUE when the message was used up.
bool PreTranslateMessage(MSG& msg);

// ---- Icons ----

// The 16 by 16 image of an icon loaded from the resources, or the icon itself.
HICON SmallIconOf(HICON hIcon);

// ---- The tray ----

// The message a notification area broadcasts to the top-level windows when
// it starts (the shell started again): it has none of the icons.
UINT TaskbarCreatedMessage();

}  // namespace ui
