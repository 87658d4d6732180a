// What the layer's shared code asks of the window system under it: the
// system's primitives, one folder per system (qt/ on Linux, win32/ on
// Windows). They take the shape of the Win32 calls of the same names; texts
// are code page 932 here (but the UTF-16 of DrawText, which may carry a
// page's characters), and a backend converts them where its system wants
// another form. Private to platform/ui.
#pragma once

#include <functional>

#include "platform/base/String.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Tray.h"
#include "platform/ui/Wnd.h"

class CDC;
class CMenu;
struct DialogTemplate;

namespace ui {

// ---- The program ----

// The executable's full path, '/' between its folders.
CString GetModulePath();
// Opens the file with the desktop's program for it; FALSE when it is no
// file or cannot be opened.
BOOL OpenDocument(LPCTSTR lpszPath);
// Hands the address to the user's browser as it is, once and as one
// argument, through no shell; FALSE when no browser could be started. The
// shared code has made sure it is a web address.
BOOL OpenUrl(LPCTSTR lpszUrl);

// ---- Windows ----

// TRUE while the handle stands for a live window.
BOOL IsWindow(HWND hWnd);
// A window with no parent window (dialogs, the main window), or no window at
// all: commands to an object without a window are routed as a top-level
// window's are. FALSE for a control.
bool IsTopLevel(HWND hWnd);

// Routes the window's messages to the object through the layer's dispatch,
// binding it as AttachObject does.
void BindWindow(HWND hWnd, CWnd* pWnd);
// The system's own handling of a message that no map took: SC_MOVE starts
// the system's move of the window, SC_MINIMIZE and SC_RESTORE minimise and
// restore it; 0 for what the system does nothing with.
LRESULT DefWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsWindowVisible(HWND hWnd);
// A top-level window that is minimised.
BOOL IsIconic(HWND hWnd);
// Returns whether the window was disabled before.
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
BOOL IsWindowEnabled(HWND hWnd);
// The window's icon of that size (ICON_BIG, ICON_SMALL: drawn from the
// icon's small image); returns the one set before, as it was given.
HICON SetIcon(HWND hWnd, HICON hIcon, BOOL bBigIcon);
HICON GetIcon(HWND hWnd, BOOL bBigIcon);
// The control's text where the control shows one, else the title.
void SetWindowText(HWND hWnd, LPCTSTR lpszString);
CString GetWindowText(HWND hWnd);
// FALSE (and the rectangle empty) for a dead handle.
BOOL GetClientRect(HWND hWnd, LPRECT lpRect);
// On the screen, a top-level window's frame included.
BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
// Moves a top-level window's frame to that point of the screen.
BOOL MoveWindowTo(HWND hWnd, int x, int y);
// The work area of the screen that shows most of the window, or of the
// primary screen for null; FALSE when there is none.
BOOL GetWorkArea(HWND hWnd, RECT& rcWork);
void ScreenToClient(HWND hWnd, LPRECT lpRect);
// A child's parent; a top-level window's owner.
HWND GetParent(HWND hWnd);
// The top-level window that holds the window (itself for one).
HWND GetRoot(HWND hWnd);
HWND GetDlgItem(HWND hDlg, int nID);
int GetDlgCtrlID(HWND hWnd);
// GW_CHILD, GW_HWNDNEXT among child windows, in creation order.
HWND GetWindow(HWND hWnd, UINT nCmd);
// The next visible and enabled tab stop of the dialog after hCtl (before
// it with bPrevious), wrapping round; from null, the first (last) one.
HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
void SetFocus(HWND hWnd);
HWND GetFocus();
// The active window, of the windows of this program.
HWND GetActiveWindow();
void SetActiveWindow(HWND hWnd);
// Has the window painted again: when the loop has time, or now.
void InvalidateRect(HWND hWnd, BOOL bErase);
void UpdateWindow(HWND hWnd);
// With its children; not from inside a handler of the window's own input.
BOOL DestroyWindow(HWND hWnd);

// ---- Painting: a DC handle lives as long as the painting that made it ----

// The DC for painting the window while it handles WM_PAINT; elsewhere one
// that draws nothing. EndPaint ends it.
HDC BeginPaint(HWND hWnd);
void EndPaint(HWND hWnd, HDC hDC);
// What the shared code does for the backend: binds a DC it made to its
// object, for CDC::FromHandle.
void AttachDC(HDC hDC, CDC* pDC);
void FillSolidRect(HDC hDC, const RECT& rc, COLORREF clr);
// With a solid brush of that colour.
void FillRect(HDC hDC, const RECT& rc, COLORREF clr);
COLORREF SetTextColor(HDC hDC, COLORREF crColor);
COLORREF GetTextColor(HDC hDC);
COLORREF SetBkColor(HDC hDC, COLORREF crColor);
COLORREF GetBkColor(HDC hDC);
int SetBkMode(HDC hDC, int nBkMode);
int GetBkMode(HDC hDC);
// The text (UTF-16: the shared code converts the program's) at the top left
// of the rectangle, clipped to it, with the format's DT_ flags; prefix marks
// as ParsePrefix reads them. Returns the height drawn.
int DrawText(HDC hDC, const std::u16string& text, LPRECT lpRect, UINT nFormat);
// The icon's 32 by 32 image with its top left corner at x, y.
BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon);

// ---- Controls ----

// The control's own handling of one of its messages, past the layer's
// routing: the list's LVM_ messages with the layer's LVCOLUMN and LVITEM,
// texts in code page 932 (a text asked for is cut to cchTextMax bytes with
// its NUL, never within a character, and its length returned); the edit
// box's EM_SETSEL, and EM_LIMITTEXT and EM_GETLIMITTEXT counting code page
// 932 bytes (0x7FFFFFFE for no limit), which typing and pasting keep to.
// The report list handles its user's clicks and keys itself, as the
// system's list does; a left press where it has no row clears its
// selection, and only a right press there keeps it, for the row's menu.
LRESULT SendControlMessage(HWND hCtl, UINT message, WPARAM wParam, LPARAM lParam);
// What the shared code does for the backend: copies as much of the text as
// cchTextMax bytes hold with the NUL, never half a character; returns the
// bytes copied.
int CopyText(const CString& text, LPTSTR pszText, int cchTextMax);
// SB_HORZ: the horizontal scroll position in pixels.
int GetScrollPos(HWND hWnd, int nBar);

// ---- Dialogs ----

// Makes the dialog's window and its controls from the template, owned by
// hOwner (none for null), binds pWnd to it and sends it WM_INITDIALOG
// through the layer; when that gives nonzero, the first tab stop gets the
// focus (an edit with its text selected). *pbMoved tells whether the
// initialisation moved the window. Null when no window is left.
HWND CreateDialogWindow(const DialogTemplate& t, HWND hOwner, CWnd* pWnd, bool* pbMoved);
// The push button that Enter presses when no push button has the focus;
// GetDefID gives MAKELONG(id, DC_HASDEFID), 0 for no dialog.
void SetDefID(HWND hDlg, UINT nID);
DWORD GetDefID(HWND hDlg);
// The base units of a dialog window's font; false when hWnd is no dialog.
bool GetDialogBaseUnits(HWND hWnd, BaseUnits& units);

// ---- Menus: an HMENU holds items (MF_STRING with a command id and a text,
// MF_SEPARATOR, MF_POPUP with a submenu, which it then owns; MF_GRAYED). ----

HMENU CreateMenu();
HMENU CreatePopupMenu();
// With its submenus.
BOOL DestroyMenu(HMENU hMenu);
// MF_POPUP: nIDNewItem is the submenu. lpszNewItem null for a separator.
BOOL AppendMenu(HMENU hMenu, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem);
// uFlags MF_BYPOSITION; a submenu goes with its item.
BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
// -1 for no menu.
int GetMenuItemCount(HMENU hMenu);
// 0 for a separator, (UINT)-1 for a popup or no item there.
UINT GetMenuItemID(HMENU hMenu, int nPos);
// The popup's menu at that position, or null.
HMENU GetSubMenu(HMENU hMenu, int nPos);
// MF_SEPARATOR, MF_POPUP, MF_GRAYED of the item (MF_BYPOSITION or by
// command); (UINT)-1 when there is none.
UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags);
// Greys the item (MF_GRAYED) or enables it (MF_ENABLED), MF_BYPOSITION or
// by command as GetMenuState finds it; returns its MF_GRAYED and MF_DISABLED
// before, (UINT)-1 when there is none.
UINT EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable);
// The item's text (MF_BYPOSITION, or the first item with that command in
// the menu and its submenus); empty when there is none.
CString GetMenuString(HMENU hMenu, UINT uIDItem, UINT uFlags);
// Makes the item the default (drawn bold); (UINT)-1 makes none.
BOOL SetMenuDefaultItem(HMENU hMenu, UINT uItem, UINT fByPos);
// The default item's position or command; (UINT)-1 when none.
UINT GetMenuDefaultItem(HMENU hMenu, UINT fByPos, UINT gmdiFlags);
// The window's own copy of its system menu, which the window owns; bRevert
// drops the copy and gives null.
HMENU GetSystemMenu(HWND hWnd, BOOL bRevert);

// ---- Modal loops, message boxes, popup menus ----

// Dispatches the window system's messages (timer ticks among them) until
// bDone gives true; it is asked each time the loop has handled what was
// waiting. A request to quit the program's loop ends it too, and stays
// pending for that loop.
void RunModalLoop(const std::function<bool()>& bDone);
// Has a running modal loop ask its bDone again soon.
void WakeModalLoop();
// Shows a message box owned by hOwner's top-level window (none for null),
// disabled meanwhile, until the user closes it.
void MessageBox(HWND hOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType);
// Shows the popup menu at a screen position, owned by hOwner's top-level
// window (or one of the layer's own), until it closes; returns the chosen
// command, 0 for none. The menu is gone when it returns.
UINT TrackPopupMenu(HMENU hMenu, int x, int y, HWND hOwner);
// Closes the message boxes and popup menus shown now as if dismissed.
void EndModalPopups();
// Forgets that the session ended: AfxWinMain runs each time in a session of
// its own.
void NewSession();

// ---- The tray ----

// The desktop's notification area, as Tray.h describes the real service.
BOOL NotifyIcon(DWORD dwMessage, const NOTIFYICONDATA& data);
// Adds the window's icons again as they were last shown: the notification
// area started again without them.
void RestoreTrayIcons(HWND hWnd);

// ---- What the shared code keeps of a window ----

// Binds the object to the window (null leaves the binding as it is) and sets
// its m_hWnd; binding again moves the object. The backend routes the
// window's messages to it.
void AttachObject(HWND hWnd, CWnd* pWnd);
// The object bound to the window, or null.
CWnd* ObjectOf(HWND hWnd);
// The backend calls this when a window is gone: its object, stand-in,
// system menu object and timers are let go, and those of any other window
// found gone with it.
void WindowDestroyed(HWND hWnd);
// The system menu's object that the window keeps (made on demand).
CMenu* SystemMenuOf(HWND hWnd, bool bCreate);
// Forgets the system menu's object (after the menu was reverted).
void DropSystemMenu(HWND hWnd);
// Drops the timers of a window that is going away.
void ForgetTimers(HWND hWnd);

// Opens the window's system menu at a screen position and sends the chosen
// item as WM_SYSCOMMAND.
void TrackSystemMenu(CWnd* pWnd, int x, int y);

// The system's own services, used while no test has installed another.
IModalPresenter& SystemModalPresenter();
ITimerService& SystemTimerService();
ITrayService& SystemTrayService();

}  // namespace ui
