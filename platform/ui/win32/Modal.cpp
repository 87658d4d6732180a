// The system's modal loop, message boxes and popup menus.
#include "platform/ui/Backend.h"
#include "platform/ui/win32/Win32.h"

namespace {

// What the system shows now, for the session's end to close.
int s_nMessageBoxes = 0;
int s_nMenus = 0;

// The window that owns popup menus shown for no window of the program's.
HWND MenuOwner() {
    static HWND hWnd =
        CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, ui::Instance(), nullptr);
    return hWnd;
}

HWND RootOf(HWND hWnd) { return hWnd && ::IsWindow(hWnd) ? GetAncestor(hWnd, GA_ROOT) : nullptr; }

BOOL CALLBACK CloseMessageBox(HWND hWnd, LPARAM) {
    // A message box is a dialog of the system's that the layer did not make.
    if (GetClassLongPtrW(hWnd, GCW_ATOM) == reinterpret_cast<ULONG_PTR>(WC_DIALOG) && !ui::IsLayerDialog(hWnd))
        ::PostMessageW(hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return TRUE;
}

}  // namespace

void ui::RunModalLoop(const std::function<bool()>& bDone) {
    MSG msg;
    while (!bDone()) {
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            // The quit request belongs to the loop outside.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (got < 0) break;
        if (PreTranslateMessage(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void ui::WakeModalLoop() { PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0); }

void ui::MessageBox(HWND hOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
    ++s_nMessageBoxes;
    ::MessageBoxW(RootOf(hOwner), ToWide(lpszText).c_str(), ToWide(lpszCaption).c_str(), nType);
    --s_nMessageBoxes;
}

UINT ui::TrackPopupMenu(HMENU hMenu, int x, int y, HWND hOwner) {
    HWND hRoot = RootOf(hOwner);
    if (!hRoot) hRoot = MenuOwner();
    ++s_nMenus;
    UINT nID = static_cast<UINT>(
        TrackPopupMenuEx(hMenu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY, x, y, hRoot, nullptr));
    --s_nMenus;
    // Lets the menu's own window go away before the command runs.
    ::PostMessageW(hRoot, WM_NULL, 0, 0);
    return nID;
}

void ui::EndModalPopups() {
    if (s_nMenus) EndMenu();
    if (s_nMessageBoxes) EnumThreadWindows(GetCurrentThreadId(), &CloseMessageBox, 0);
}

bool ui::PreTranslateMessage(MSG& msg) {
    HWND hRoot = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    if (!hRoot) return false;
    // Alt+Space: the system's dialog manager would take it for a mnemonic.
    if (msg.message == WM_SYSKEYDOWN && msg.wParam == VK_SPACE && (msg.lParam & (1 << 29))) {
        CWnd* pRoot = CWnd::FromHandle(hRoot);
        if (!pRoot) return false;
        RECT rc;
        ::GetWindowRect(hRoot, &rc);
        TrackSystemMenu(pRoot, rc.left, rc.top + GetSystemMetrics(SM_CYCAPTION));
        // The key's character is not wanted any more.
        MSG chr;
        PeekMessageW(&chr, msg.hwnd, WM_SYSCHAR, WM_SYSCHAR, PM_REMOVE);
        return true;
    }
    // Ctrl+A selects the whole text of an edit box, as edit boxes on the
    // other systems do.
    if (msg.message == WM_KEYDOWN && msg.wParam == 'A' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0) {
        wchar_t cls[16] = L"";
        GetClassNameW(msg.hwnd, cls, 16);
        if (lstrcmpiW(cls, L"Edit") == 0) {
            ::SendMessageW(msg.hwnd, EM_SETSEL, 0, -1);
            return true;
        }
    }
    return IsLayerDialog(hRoot) && IsDialogMessageW(hRoot, &msg);
}
