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

// ---- The screen's scale ----

// The DPI of the system (the primary monitor's when the program started).
UINT SystemDpi();
// The DPI the window is laid out at: its top-level window's, as the last
// WM_DPICHANGED gave it.
UINT WindowDpi(HWND hWnd);
// GetSystemMetrics at that DPI.
int MetricForDpi(int nIndex, UINT dpi);
// Keeps what a dialog is laid out again from when its DPI changes, and
// turns the system's own rescaling of it off.
void KeepDialogScale(HWND hDlg, const DialogTemplate* pTemplate);
void ForgetDialogScale(HWND hDlg);
// WM_DPICHANGED of a top-level window: a dialog's font, controls and list
// columns at the new DPI, the window's icons at its sizes, the frame at the
// rectangle the system suggests.
void RescaleWindow(HWND hWnd, UINT dpi, const RECT& rcSuggested);
// The base units of a dialog laid out again at another DPI than the one it
// was made at; false for one that never was.
bool RescaledBaseUnits(HWND hDlg, BaseUnits& units);

// ---- Icons ----

// The image of an icon loaded from the resources for the size of that DPI
// (SM_CXSMICON for the small one, SM_CXICON for the big one), or the icon
// itself when it is none of those.
HICON IconForDpi(HICON hIcon, UINT dpi, bool bSmall);
// The small image at the system's DPI, as the notification area shows it.
HICON SmallIconOf(HICON hIcon);
// Sends the window its icons (SetIcon's) at the sizes of its DPI.
void ShowIcons(HWND hWnd);

// ---- The tray ----

// The message a notification area broadcasts to the top-level windows when
// it starts (the shell started again): it has none of the icons.
UINT TaskbarCreatedMessage();

}  // namespace ui
