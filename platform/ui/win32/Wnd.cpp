/*
 * Routes the layer's windows through one window procedure and wraps the Win32 window calls the
 * layer's CWnd uses. BindWindow subclasses a window and keeps its previous procedure in a table
 * keyed by handle; LayerWindowProc looks it up, takes the keyboard's context-menu keys and right
 * presses beside list rows, handles session end, DPI changes, help and the system menu for
 * top-level windows, and passes the rest to AfxCallWndProc. DefWindowProc and SuperProc reach the
 * kept procedure, and WM_NCDESTROY puts it back and drops the window's entry, dialog scale and
 * object.
 */
#include "platform/ui/Wnd.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/ui/App.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Styles.h"
#include "platform/ui/win32/Win32.h"

// ---- Texts ----

std::wstring ui::ToWide(LPCTSTR psz) {
    // A null text reads as empty; the UTF-16 units are copied one by one into wchar_t, which is 16
    // bits on Windows.
    std::u16string s = cp932::ToUtf16(psz ? psz : "");
    return std::wstring(s.begin(), s.end());
}

std::wstring ui::Utf8ToWide(const char* utf8) {
    if (!utf8 || !*utf8) return std::wstring();
    // With -1 as the length the count includes the terminator: "ab" gives 3, the buffer holds 3,
    // and the resize drops the terminator to leave 2. A count of 0 gives an empty result.
    int cch = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    if (cch <= 0) return std::wstring();
    std::wstring out(static_cast<size_t>(cch), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, out.data(), cch);
    out.resize(static_cast<size_t>(cch - 1));
    return out;
}

CString ui::FromWide(const wchar_t* p, int cch) {
    if (!p) return CString();
    // A negative count reads up to the terminator; otherwise exactly cch units are taken.
    std::u16string s = cch < 0 ? std::u16string(reinterpret_cast<const char16_t*>(p))
                               : std::u16string(reinterpret_cast<const char16_t*>(p), static_cast<size_t>(cch));
    return CString(cp932::FromUtf16(s));
}

// The executable's own module, whatever module this code is in.
HINSTANCE ui::Instance() { return GetModuleHandleW(nullptr); }

// ---- The windows the layer knows ----

namespace {

// The procedure that stood for each routed window before the layer's.
// Never destroyed: windows may outlive static destruction.
std::map<HWND, WNDPROC>& Supers() {
    static auto* supers = new std::map<HWND, WNDPROC>;
    return *supers;
}

bool IsChildWindow(HWND hWnd) { return (GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_CHILD) != 0; }

// The system's move of a window, asked for by SC_MOVE: it runs a loop of its
// own until the user ends it, so it starts once the asking message has
// returned, from the message loop.
UINT SystemMoveMessage() {
    // Registered once on first use; a failed registration gives 0, which LayerWindowProc rules out
    // before comparing.
    static UINT message = RegisterWindowMessageW(L"ZandowaSystemMove");
    return message;
}

// A press of the right button on a report list where it has no row: the
// layer's list keeps its selection there, as the row's menu finds it (the
// system's own would clear it). A left press there clears it, as the system
// does.
bool IsRightPressBesideTheRows(HWND hWnd, UINT message, LPARAM lParam) {
    if (message != WM_RBUTTONDOWN) return false;
    wchar_t cls[32] = L"";
    GetClassNameW(hWnd, cls, 32);
    if (std::wstring(cls) != WC_LISTVIEWW) return false;
    LVHITTESTINFO hit = {};
    // Client coordinates, read as signed so a point left of or above the list keeps its sign.
    hit.pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    // The hit test goes straight to the list's own procedure, past the layer's, and gives -1 when
    // no row is under the point.
    return CallWindowProcW(ui::SuperProc(hWnd), hWnd, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)) < 0;
}

// The keyboard's request for a context menu: Shift+F10, and the menu key
// when it comes up. The layer answers both itself, as Windows' default
// procedure does; Wine's knows only the first, and would take the release
// of F10 that follows for the start of the menu bar's mode.
bool IsKeyboardContextMenu(UINT message, WPARAM wParam) {
    // Shift+F10 comes as WM_SYSKEYDOWN since F10 is a system key; the high bit tells whether Shift
    // is down at that moment.
    if (message == WM_SYSKEYDOWN && wParam == VK_F10) return (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    return message == WM_KEYUP && wParam == VK_APPS;
}

LRESULT CALLBACK LayerWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A window with no entry in the table gets only default handling.
    auto it = Supers().find(hWnd);
    if (it == Supers().end()) return DefWindowProcW(hWnd, message, wParam, lParam);
    WNDPROC super = it->second;
    CWnd* pWnd = ui::ObjectOf(hWnd);
    // The old procedure runs first so the window's own teardown still finds its state; only then
    // is the subclass undone and the table entry, dialog scale and object removed.
    if (message == WM_NCDESTROY) {
        LRESULT r = CallWindowProcW(super, hWnd, message, wParam, lParam);
        SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(super));
        Supers().erase(hWnd);
        ui::ForgetDialogScale(hWnd);
        ui::WindowDestroyed(hWnd);
        return r;
    }
    // The move posted by DefWindowProc arrives here after the SC_MOVE that asked for it has
    // returned, and runs as WM_SYSCOMMAND in the old procedure, whose own loop then starts from
    // the message loop.
    if (message == SystemMoveMessage() && message != 0)
        return CallWindowProcW(super, hWnd, WM_SYSCOMMAND, wParam, lParam);
    if (!pWnd) return CallWindowProcW(super, hWnd, message, wParam, lParam);
    // Focus goes to the list, but the press never reaches the list's procedure, so its selection
    // stays.
    if (IsRightPressBesideTheRows(hWnd, message, lParam)) {
        ::SetFocus(hWnd);
        return 0;
    }
    if (IsKeyboardContextMenu(message, wParam)) {
        // -1 as the position marks a keyboard request, as the system's own WM_CONTEXTMENU does.
        AfxCallWndProc(pWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd), -1);
        return 0;
    }
    if (!IsChildWindow(hWnd)) {
        // The shell forgot the icons when it started again; they are added back, and the message
        // still goes on to the object below.
        if (message == ui::TaskbarCreatedMessage() && message != 0) ui::RestoreTrayIcons(hWnd);
        switch (message) {
            case WM_ENDSESSION:
                // wParam is nonzero only when the session really ends; either way the message
                // stops here.
                if (wParam) AfxEndSession();
                return 0;
            case WM_DPICHANGED:
                // The low word of wParam is the new DPI; lParam points at the rectangle the system
                // suggests at that DPI.
                ui::RescaleWindow(hWnd, LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
                return 0;
            case WM_HELP:
                // F1: the help command, wherever the focus is in the window.
                AfxCallWndProc(pWnd, WM_COMMAND, MAKEWPARAM(ID_HELP, 0), 0);
                return TRUE;
            case WM_SYSCOMMAND:
                // Alt+Space: the layer's own showing of the system menu.
                if ((wParam & 0xFFF0) == SC_KEYMENU && lParam == ' ') {
                    RECT rc;
                    GetWindowRect(hWnd, &rc);
                    ui::TrackSystemMenu(pWnd, rc.left, rc.top + GetSystemMetrics(SM_CYCAPTION));
                    return 0;
                }
                break;
            case WM_CONTEXTMENU:
                // Only a click on the window itself, not a child and not the keyboard's -1, opens
                // the system menu here; the coordinates are signed for monitors left of or above
                // the primary.
                if (reinterpret_cast<HWND>(wParam) == hWnd && lParam != -1) {
                    ui::TrackSystemMenu(pWnd, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
                    return 0;
                }
                break;
        }
    }
    return AfxCallWndProc(pWnd, message, wParam, lParam);
}

}  // namespace

// The window's own procedure stands behind the layer's, for DefWindowProc.
void ui::BindWindow(HWND hWnd, CWnd* pWnd) {
    // Binding again keeps the first procedure kept: the entry is only filled while empty, so the
    // layer's own procedure is never kept as its own super.
    if (!hWnd || !pWnd) return;
    AttachObject(hWnd, pWnd);
    WNDPROC& super = Supers()[hWnd];
    if (!super)
        super = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LayerWindowProc)));
}

WNDPROC ui::SuperProc(HWND hWnd) {
    auto it = Supers().find(hWnd);
    // A window with no entry, or a null one, gives its current procedure.
    if (it != Supers().end() && it->second) return it->second;
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hWnd, GWLP_WNDPROC));
}

// ---- CWnd ----

BOOL ui::IsWindow(HWND hWnd) { return ::IsWindow(hWnd); }

// A null or dead handle counts as top-level.
bool ui::IsTopLevel(HWND hWnd) { return !hWnd || !::IsWindow(hWnd) || !IsChildWindow(hWnd); }

LRESULT ui::DefWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The low four bits of wParam are the system's own and are masked off; the move is posted
    // instead of run inside this message.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_MOVE) {
        ::PostMessageW(hWnd, SystemMoveMessage(), wParam, lParam);
        return 0;
    }
    return CallWindowProcW(SuperProc(hWnd), hWnd, message, wParam, lParam);
}

BOOL ui::IsWindowVisible(HWND hWnd) { return ::IsWindowVisible(hWnd); }
BOOL ui::IsIconic(HWND hWnd) { return ::IsWindow(hWnd) && ::IsIconic(hWnd); }
BOOL ui::EnableWindow(HWND hWnd, BOOL bEnable) { return ::EnableWindow(hWnd, bEnable); }
BOOL ui::IsWindowEnabled(HWND hWnd) { return ::IsWindowEnabled(hWnd); }

HICON ui::SetIcon(HWND hWnd, HICON hIcon, BOOL bBigIcon) {
    if (!::IsWindow(hWnd)) return nullptr;
    // The previous icon is the one the layer stored, as given, not the image the window shows.
    HICON hOld = GetIcon(hWnd, bBigIcon);
    // The window shows the image for its DPI, but the property keeps the icon as given, so
    // ShowIcons can choose again from it when the DPI changes.
    HICON hShown = IconForDpi(hIcon, WindowDpi(hWnd), !bBigIcon);
    ::SendMessageW(hWnd, WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hShown));
    SetPropW(hWnd, bBigIcon ? L"ZandowaBigIcon" : L"ZandowaSmallIcon", hIcon);
    return hOld;
}

void ui::ShowIcons(HWND hWnd) {
    const UINT dpi = WindowDpi(hWnd);
    // Both sizes are sent again from the stored icons; a size never set is skipped.
    for (BOOL bBig : {TRUE, FALSE})
        if (HICON hIcon = GetIcon(hWnd, bBig))
            ::SendMessageW(hWnd, WM_SETICON, bBig ? ICON_BIG : ICON_SMALL,
                           reinterpret_cast<LPARAM>(IconForDpi(hIcon, dpi, !bBig)));
}

HICON ui::GetIcon(HWND hWnd, BOOL bBigIcon) {
    if (!::IsWindow(hWnd)) return nullptr;
    return static_cast<HICON>(GetPropW(hWnd, bBigIcon ? L"ZandowaBigIcon" : L"ZandowaSmallIcon"));
}

void ui::SetWindowText(HWND hWnd, LPCTSTR lpszString) {
    if (::IsWindow(hWnd)) ::SetWindowTextW(hWnd, ToWide(lpszString).c_str());
}

CString ui::GetWindowText(HWND hWnd) {
    if (!::IsWindow(hWnd)) return CString();
    int cch = ::GetWindowTextLengthW(hWnd);
    // GetWindowTextLengthW leaves out the terminator, so the buffer is one longer, and only the
    // count actually copied is converted.
    std::wstring text(static_cast<size_t>(cch) + 1, L'\0');
    cch = ::GetWindowTextW(hWnd, text.data(), cch + 1);
    return FromWide(text.c_str(), cch);
}

BOOL ui::GetClientRect(HWND hWnd, LPRECT lpRect) {
    if (::GetClientRect(hWnd, lpRect)) return TRUE;
    *lpRect = RECT{0, 0, 0, 0};
    return FALSE;
}

BOOL ui::GetWindowRect(HWND hWnd, LPRECT lpRect) {
    if (::GetWindowRect(hWnd, lpRect)) return TRUE;
    *lpRect = RECT{0, 0, 0, 0};
    return FALSE;
}

BOOL ui::MoveWindowTo(HWND hWnd, int x, int y) {
    return SetWindowPos(hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL ui::GetWorkArea(HWND hWnd, RECT& rcWork) {
    HMONITOR hMonitor = hWnd ? MonitorFromWindow(hWnd, MONITOR_DEFAULTTONEAREST)
                             : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO mi = {};
    mi.cbSize = sizeof mi;
    if (!GetMonitorInfoW(hMonitor, &mi)) return FALSE;
    rcWork = mi.rcWork;
    return TRUE;
}

void ui::ScreenToClient(HWND hWnd, LPRECT lpRect) {
    if (!lpRect || !::IsWindow(hWnd)) return;
    // The rectangle's two corners are mapped as two points.
    MapWindowPoints(nullptr, hWnd, reinterpret_cast<POINT*>(lpRect), 2);
}

HWND ui::GetParent(HWND hWnd) {
    if (!::IsWindow(hWnd)) return nullptr;
    // A child's parent, or a top-level window's owner.
    return IsChildWindow(hWnd) ? ::GetParent(hWnd) : ::GetWindow(hWnd, GW_OWNER);
}

HWND ui::GetRoot(HWND hWnd) { return ::IsWindow(hWnd) ? GetAncestor(hWnd, GA_ROOT) : nullptr; }
HWND ui::GetDlgItem(HWND hDlg, int nID) { return ::IsWindow(hDlg) ? ::GetDlgItem(hDlg, nID) : nullptr; }
int ui::GetDlgCtrlID(HWND hWnd) { return ::IsWindow(hWnd) ? ::GetDlgCtrlID(hWnd) : 0; }

HWND ui::GetWindow(HWND hWnd, UINT nCmd) {
    if (!::IsWindow(hWnd)) return nullptr;
    // A top-level window has no siblings here; a child search skips any window in the chain that
    // is not a child.
    if (nCmd == GW_HWNDNEXT && !IsChildWindow(hWnd)) return nullptr;
    // The system keeps siblings in z-order, which for controls that were
    // never moved in it is creation order.
    HWND h = ::GetWindow(hWnd, nCmd);
    while (h && !IsChildWindow(h)) h = ::GetWindow(h, GW_HWNDNEXT);
    return h;
}

HWND ui::GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    if (!::IsWindow(hDlg)) return nullptr;
    // The dialog's controls in creation order, and where the search starts.
    std::vector<HWND> controls;
    for (HWND h = ::GetWindow(hDlg, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) controls.push_back(h);
    // Reversing lets the backward search use the same forward scan.
    if (bPrevious) std::reverse(controls.begin(), controls.end());
    if (controls.empty()) return nullptr;
    // Example: three controls with hCtl second (index 1), the scan checks 2, then 0, then 1 itself
    // last; with no hCtl or an unknown one it starts from the last, so index 0 is checked first.
    size_t from = controls.size() - 1;  // from none: the first is next
    for (size_t i = 0; hCtl && i < controls.size(); ++i)
        if (controls[i] == hCtl) from = i;
    for (size_t n = 1; n <= controls.size(); ++n) {
        HWND h = controls[(from + n) % controls.size()];
        LONG_PTR style = GetWindowLongPtrW(h, GWL_STYLE);
        if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED)) return h;
    }
    return nullptr;
}

void ui::SetFocus(HWND hWnd) {
    if (::IsWindow(hWnd)) ::SetFocus(hWnd);
}

HWND ui::GetFocus() { return ::GetFocus(); }
HWND ui::GetActiveWindow() { return ::GetActiveWindow(); }
void ui::SetActiveWindow(HWND hWnd) { ::SetActiveWindow(hWnd); }
void ui::InvalidateRect(HWND hWnd, BOOL bErase) { ::InvalidateRect(hWnd, nullptr, bErase); }
void ui::UpdateWindow(HWND hWnd) { ::UpdateWindow(hWnd); }
BOOL ui::DestroyWindow(HWND hWnd) { return ::IsWindow(hWnd) && ::DestroyWindow(hWnd); }

int GetClassName(HWND hWnd, LPTSTR lpClassName, int nMaxCount) {
    wchar_t cls[64] = L"";
    // Only a child reports a class, and only one of the five names listed; any other class, or a
    // top-level window, gives an empty name.
    if (hWnd && ::IsWindow(hWnd) && IsChildWindow(hWnd)) GetClassNameW(hWnd, cls, 64);
    const char* name = "";
    for (const char* known : {"Button", "Edit", "Static", "SysListView32", "msctls_updown32"})
        if (ui::ToWide(known) == cls) name = known;
    if (!lpClassName || nMaxCount <= 0) return 0;
    // The name is cut to fit with its terminator, and the length copied is returned.
    size_t n = std::min(std::strlen(name), static_cast<size_t>(nMaxCount - 1));
    std::memcpy(lpClassName, name, n);
    lpClassName[n] = '\0';
    return static_cast<int>(n);
}

bool ui::IsLayerDialog(HWND hWnd) {
    auto it = Supers().find(hWnd);
    // Bound, still alive and of the system's dialog class; message boxes are dialogs too but are
    // never bound.
    return it != Supers().end() && it->second && ::IsWindow(hWnd) &&
           GetClassLongPtrW(hWnd, GCW_ATOM) == reinterpret_cast<ULONG_PTR>(WC_DIALOG);
}
