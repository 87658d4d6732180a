#include "platform/ui/Modal.h"

#include <vector>

#include "platform/ui/App.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Menu.h"
#include "platform/ui/win32/Win32.h"

namespace {

// What the real presenter has open, innermost last: the session's end closes
// it from the top down.
std::vector<CDialog*> s_dialogs;
int s_nMessageBoxes = 0;
int s_nMenus = 0;
bool s_bEnding = false;

// The window that owns popup menus shown for no window of the program's.
HWND MenuOwner() {
    static HWND hWnd =
        CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, ui::Instance(), nullptr);
    return hWnd;
}

class CRealModalPresenter : public IModalPresenter {
public:
    INT_PTR RunDialog(CDialog& dlg) override {
        s_dialogs.push_back(&dlg);
        MSG msg;
        while (!s_bEnding && !dlg.IsModalEnded()) {
            BOOL got = GetMessageW(&msg, nullptr, 0, 0);
            if (got == 0) {
                // The quit request belongs to the loop outside.
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (got < 0) break;
            if (ui::PreTranslateMessage(msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // At the session's end the dialog is cancelled; for the main window
        // that is the program's exit path, after which its loop ends anyway.
        if (s_bEnding && !dlg.IsModalEnded()) dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        s_dialogs.pop_back();
        return dlg.ModalResult();
    }

    int MessageBox(CWnd* pOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) override {
        if (s_bEnding) return IDOK;
        HWND hOwner = pOwner && ::IsWindow(pOwner->m_hWnd) ? GetAncestor(pOwner->m_hWnd, GA_ROOT) : nullptr;
        ++s_nMessageBoxes;
        MessageBoxW(hOwner, ui::ToWide(lpszText).c_str(), ui::ToWide(lpszCaption).c_str(), nType);
        --s_nMessageBoxes;
        return IDOK;
    }

    UINT TrackPopupMenu(HMENU hMenu, int x, int y, CWnd* pOwner) override {
        if (s_bEnding || !hMenu) return 0;
        HWND hOwner = pOwner && ::IsWindow(pOwner->m_hWnd) ? GetAncestor(pOwner->m_hWnd, GA_ROOT) : MenuOwner();
        ++s_nMenus;
        UINT nID = static_cast<UINT>(TrackPopupMenuEx(
            hMenu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY, x, y, hOwner, nullptr));
        --s_nMenus;
        // Lets the menu's own window go away before the command runs.
        ::PostMessageW(hOwner, WM_NULL, 0, 0);
        return nID;
    }
};

BOOL CALLBACK CloseMessageBox(HWND hWnd, LPARAM) {
    // A message box is a dialog of the system's that the layer did not make.
    if (GetClassLongPtrW(hWnd, GCW_ATOM) == reinterpret_cast<ULONG_PTR>(WC_DIALOG) && !ui::IsLayerDialog(hWnd))
        ::PostMessageW(hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return TRUE;
}

}  // namespace

bool ui::PreTranslateMessage(MSG& msg) {
    HWND hRoot = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    if (!hRoot) return false;
    // Alt+Space: the system's dialog manager would take it for a mnemonic.
    if (msg.message == WM_SYSKEYDOWN && msg.wParam == VK_SPACE && (msg.lParam & (1 << 29))) {
        CWnd* pRoot = CWnd::FromHandle(hRoot);
        if (!pRoot) return false;
        RECT rc;
        GetWindowRect(hRoot, &rc);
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

IModalPresenter& ui::SystemModalPresenter() {
    static CRealModalPresenter presenter;
    return presenter;
}

void AfxEndSession() {
    if (s_bEnding) return;
    s_bEnding = true;
    if (s_nMenus) EndMenu();
    if (s_nMessageBoxes) EnumThreadWindows(GetCurrentThreadId(), &CloseMessageBox, 0);
    // Each dialog is cancelled now, from the top down to the main window:
    // the system may end the process once the session's end is answered.
    // Each loop ends when it next looks.
    for (size_t i = s_dialogs.size(); i-- > 0;)
        if (!s_dialogs[i]->IsModalEnded()) s_dialogs[i]->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    if (s_dialogs.empty()) {
        // No dialog runs: the main window (if any) gets its command here.
        if (CWnd* pMain = AfxGetMainWnd()) pMain->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
    PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
}

void ui::NewSession() { s_bEnding = false; }
