#include "platform/ui/Wnd.h"

#include <map>
#include <memory>
#include <string>

#include "platform/ui/AfxTexts.h"
#include "platform/ui/App.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Timer.h"

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

LRESULT AfxCallWndProc(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null object takes no message and gives 0.
    if (!pWnd) return 0;
    try {
        return pWnd->WindowProc(message, wParam, lParam);
    } catch (CException& e) {
        AfxReportException(e);
        return 0;
    }
}

namespace {

LPCTSTR FileCauseText(int cause) {
    switch (cause) {
        case CFileException::fileNotFound:
            return TXT_AFX_FILE_NOT_FOUND;
        case CFileException::badPath:
            return TXT_AFX_FILE_BAD_PATH;
        case CFileException::tooManyOpenFiles:
            return TXT_AFX_FILE_TOO_MANY_OPEN;
        case CFileException::accessDenied:
            return TXT_AFX_FILE_ACCESS_DENIED;
        case CFileException::invalidFile:
            return TXT_AFX_FILE_INVALID_FILE;
        case CFileException::removeCurrentDir:
            return TXT_AFX_FILE_REMOVE_CURDIR;
        case CFileException::directoryFull:
            return TXT_AFX_FILE_DIR_FULL;
        case CFileException::badSeek:
            return TXT_AFX_FILE_BAD_SEEK;
        case CFileException::hardIO:
            return TXT_AFX_FILE_HARD_IO;
        case CFileException::sharingViolation:
            return TXT_AFX_FILE_SHARING;
        case CFileException::lockViolation:
            return TXT_AFX_FILE_LOCKING;
        case CFileException::diskFull:
            return TXT_AFX_FILE_DISK_FULL;
        case CFileException::endOfFile:
            return TXT_AFX_FILE_EOF;
        default:
            // Any cause not listed, including an unknown number, gets the generic text.
            return TXT_AFX_FILE_GENERIC;
    }
}

// Replaces every "%1" of the format with the argument. Code page 932 never
// uses '%' as the second byte of a character, so bytes can be compared.
std::string FormatString1(const std::string& format, const std::string& arg) {
    // Example: format "a%1b%1" with arg "X" finds "%1" at 1 (out "aX", from 3), then at 4 (out
    // "aXbX", from 6), and returns "aXbX" plus the empty tail. The search runs on the format only,
    // so a "%1" inside the argument is not replaced again.
    std::string out;
    size_t from = 0;
    for (size_t at; (at = format.find("%1", from)) != std::string::npos; from = at + 2)
        out += format.substr(from, at - from) + arg;
    return out + format.substr(from);
}

}  // namespace

void AfxReportException(CException& e) {
    if (auto* pFile = dynamic_cast<CFileException*>(&e)) {
        // A file exception with no file name is shown with the untitled name.
        const std::string name =
            pFile->m_strFileName.IsEmpty() ? std::string(TXT_AFX_UNTITLED.c_str()) : pFile->m_strFileName.Bytes();
        CString text(FormatString1(FileCauseText(pFile->m_cause), name));
        AfxMessageBox(text, MB_ICONSTOP | MB_OK);
    } else if (dynamic_cast<CMemoryException*>(&e)) {
        AfxMessageBox(TXT_AFX_NO_MEMORY, MB_ICONEXCLAMATION | MB_OK);
    }
    // No other kind of framework exception is ever thrown.
}

CWnd* AfxGetMainWnd() {
    CWinApp* pApp = AfxGetApp();
    // A main window whose handle has died counts as none, so message boxes then have no owner.
    if (!pApp || !pApp->m_pMainWnd || !CWnd::IsWindow(pApp->m_pMainWnd->m_hWnd)) return nullptr;
    return pApp->m_pMainWnd;
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType) {
    CString caption = AfxGetAppName();
    return AfxGetModalPresenter().MessageBox(AfxGetMainWnd(), lpszText, caption, nType);
}

// ---- The windows the layer knows ----

namespace {

// What the layer keeps for a window: the object bound to it, a stand-in
// object for a window that has none, the system menu's object.
struct Binding {
    CWnd* wnd = nullptr;
    std::unique_ptr<CWnd> standIn;
    std::unique_ptr<CMenu> systemMenu;
};

// Never destroyed: windows may outlive static destruction.
std::map<HWND, Binding>& Bindings() {
    static auto* bindings = new std::map<HWND, Binding>;
    return *bindings;
}

void Forget(std::map<HWND, Binding>::iterator it) {
    HWND h = it->first;
    Binding b = std::move(it->second);
    Bindings().erase(it);
    ui::ForgetTimers(h);
    // The bound object loses its handle only if it still holds this one, since it may have been
    // attached elsewhere since.
    if (b.wnd && b.wnd->m_hWnd == h) b.wnd->m_hWnd = nullptr;
    if (b.standIn) b.standIn->m_hWnd = nullptr;
    // The menu was the window's and went with it.
    if (b.systemMenu) b.systemMenu->m_hMenu = nullptr;
}

}  // namespace

void ui::AttachObject(HWND hWnd, CWnd* pWnd) {
    if (!hWnd || !pWnd) return;
    Binding& b = Bindings()[hWnd];
    // An object bound to this handle before gives it up, and below, an object moved from another
    // handle is removed from that entry: each handle has at most one object and each object at
    // most one handle.
    if (b.wnd && b.wnd != pWnd && b.wnd->m_hWnd == hWnd) b.wnd->m_hWnd = nullptr;
    if (pWnd->m_hWnd && pWnd->m_hWnd != hWnd) {
        auto old = Bindings().find(pWnd->m_hWnd);
        if (old != Bindings().end() && old->second.wnd == pWnd) old->second.wnd = nullptr;
    }
    b.wnd = pWnd;
    pWnd->m_hWnd = hWnd;
}

CWnd* ui::ObjectOf(HWND hWnd) {
    auto it = Bindings().find(hWnd);
    // An entry that outlived its window gives null.
    return it != Bindings().end() && ui::IsWindow(hWnd) ? it->second.wnd : nullptr;
}

// Windows the layer does not route go without a word (a message box's
// buttons, a child of a window that went): with any window gone, every
// binding of a window that is gone is dropped.
void ui::WindowDestroyed(HWND hWnd) {
    auto& all = Bindings();
    auto at = all.find(hWnd);
    // An unbound window has no entry, yet it may still have timers.
    if (at != all.end())
        Forget(at);
    else
        ui::ForgetTimers(hWnd);
    for (auto it = all.begin(); it != all.end();) {
        // The next iterator is taken before Forget because the erase invalidates the current one.
        auto next = std::next(it);
        if (!ui::IsWindow(it->first)) Forget(it);
        it = next;
    }
}

CMenu* ui::SystemMenuOf(HWND hWnd, bool bCreate) {
    if (!ui::IsWindow(hWnd)) return nullptr;
    // operator[] adds an empty entry for a window that has none, even when bCreate is false and
    // null is returned.
    Binding& b = Bindings()[hWnd];
    if (!b.systemMenu && bCreate) b.systemMenu = std::make_unique<CMenu>();
    return b.systemMenu.get();
}

void ui::DropSystemMenu(HWND hWnd) {
    auto it = Bindings().find(hWnd);
    if (it == Bindings().end() || !it->second.systemMenu) return;
    // With the object gone, the next SystemMenuOf with bCreate makes a new one.
    it->second.systemMenu->m_hMenu = nullptr;
    it->second.systemMenu.reset();
}

// ---- CWnd ----

CWnd::CWnd() = default;

CWnd::~CWnd() {
    auto it = Bindings().find(m_hWnd);
    if (it != Bindings().end() && it->second.wnd == this) it->second.wnd = nullptr;
}

CWnd* CWnd::FromHandle(HWND hWnd) {
    if (!IsWindow(hWnd)) return nullptr;
    Binding& b = Bindings()[hWnd];
    if (b.wnd) return b.wnd;
    if (!b.standIn) {
        b.standIn = std::make_unique<CWnd>();
        b.standIn->m_hWnd = hWnd;
    }
    return b.standIn.get();
}

BOOL CWnd::IsWindow(HWND hWnd) { return hWnd && ui::IsWindow(hWnd) ? TRUE : FALSE; }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return AfxCallWndProc(this, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (message == WM_COMMAND) {
        // A handled command gives 0.
        if (OnCommand(wParam, lParam)) return 0;
        return DefWindowProc(message, wParam, lParam);
    }
    if (message == WM_NOTIFY || message == WM_DRAWITEM) {
        HWND hChild = nullptr;
        if (message == WM_NOTIFY && lParam) hChild = reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
        if (message == WM_DRAWITEM && lParam) hChild = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem;
        // With no child handle, FromHandle(null) gives null; the pChild != this test keeps a
        // window from offering its own notification to itself as a child.
        CWnd* pChild = FromHandle(hChild);
        if (pChild && pChild != this && pChild->OnChildNotify(message, wParam, lParam, &result)) return result;
    }
    if (OnWndMsg(message, wParam, lParam, &result)) return result;
    return DefWindowProc(message, wParam, lParam);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return DispatchToMap(message, wParam, lParam, pResult, FALSE);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Only WM_NOTIFY goes to the reflected rows; WM_DRAWITEM is left to overrides.
    if (message != WM_NOTIFY) return FALSE;
    return DispatchToMap(message, wParam, lParam, pResult, TRUE);
}

namespace {

// Commands of the application's own range (menu items, ID_HELP) that a
// top-level window leaves unhandled go to its owner, then to the application
// object; control ids and system commands stop at the window.
bool IsRoutedCommand(WPARAM wParam) {
    UINT nID = LOWORD(wParam);
    // Example: wParam 0x00008001 (code 0, id 0x8001) is routed; IDOK (1), SC_CLOSE (0xF060) or any
    // nonzero notification code is not.
    return HIWORD(wParam) == 0 && nID >= 0x8000 && nID < 0xF000;
}

}  // namespace

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (DispatchToMap(WM_COMMAND, wParam, lParam, &result)) return TRUE;
    if (!ui::IsTopLevel(m_hWnd) || !IsRoutedCommand(wParam)) return FALSE;
    // Walks up the owners; the first owner that is not top-level still gets its try, then the walk
    // stops, and an owner that leads back to this window ends it.
    for (CWnd* pOwner = GetParent(); pOwner && pOwner != this; pOwner = pOwner->GetParent()) {
        if (pOwner->DispatchToMap(WM_COMMAND, wParam, lParam, &result)) return TRUE;
        if (!ui::IsTopLevel(pOwner->m_hWnd)) break;
    }
    CWinApp* pApp = AfxGetApp();
    // The application object is the last to try; without one the command is unhandled.
    return pApp && pApp->DispatchToMap(WM_COMMAND, wParam, lParam, &result);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(m_hWnd)) return 0;
    // System command values keep their low four bits for the system's own use, so they are masked
    // off before comparing.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) {
        SendMessage(WM_CLOSE);
        return 0;
    }
    // Every top-level window of this layer is a dialog.
    if (message == WM_CLOSE && ui::IsTopLevel(m_hWnd)) {
        // Sent through this object's map, so a dialog's IDCANCEL handler decides whether the
        // window closes.
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 0;
    }
    return ui::DefWindowProc(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
BOOL CWnd::IsWindowVisible() const { return ui::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsIconic() const { return ui::IsIconic(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL bEnable) { return ui::EnableWindow(m_hWnd, bEnable); }
BOOL CWnd::IsWindowEnabled() const { return ui::IsWindowEnabled(m_hWnd); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) { return ui::SetIcon(m_hWnd, hIcon, bBigIcon); }
HICON CWnd::GetIcon(BOOL bBigIcon) const { return ui::GetIcon(m_hWnd, bBigIcon); }
void CWnd::SetWindowText(LPCTSTR lpszString) { ui::SetWindowText(m_hWnd, lpszString); }
void CWnd::GetWindowText(CString& rString) const { rString = ui::GetWindowText(m_hWnd); }
void CWnd::GetClientRect(LPRECT lpRect) const { ui::GetClientRect(m_hWnd, lpRect); }
void CWnd::GetWindowRect(LPRECT lpRect) const { ui::GetWindowRect(m_hWnd, lpRect); }
void CWnd::ScreenToClient(LPRECT lpRect) const { ui::ScreenToClient(m_hWnd, lpRect); }

// What ScreenToClient takes off is where the client area's origin lies on
// the screen.
void CWnd::ClientToScreen(POINT* lpPoint) const {
    // Example: with the client origin at screen (100, 50), ScreenToClient turns the zero rectangle
    // into left -100, top -50, and the point (10, 20) becomes (110, 70).
    RECT origin = {0, 0, 0, 0};
    ui::ScreenToClient(m_hWnd, &origin);
    lpPoint->x -= origin.left;
    lpPoint->y -= origin.top;
}

CWnd* afx::WndFromParam(WPARAM wParam) { return CWnd::FromHandle(reinterpret_cast<HWND>(wParam)); }
CWnd* CWnd::GetParent() const { return FromHandle(ui::GetParent(m_hWnd)); }
CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(ui::GetDlgItem(m_hWnd, nID)); }
int CWnd::GetDlgCtrlID() const { return ui::GetDlgCtrlID(m_hWnd); }
CWnd* CWnd::GetWindow(UINT nCmd) const { return FromHandle(ui::GetWindow(m_hWnd, nCmd)); }

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
    return FromHandle(ui::GetNextDlgTabItem(m_hWnd, pWndCtl ? pWndCtl->m_hWnd : nullptr, bPrevious));
}

void CWnd::SetFocus() { ui::SetFocus(m_hWnd); }
CWnd* CWnd::GetFocus() { return FromHandle(ui::GetFocus()); }
void CWnd::Invalidate(BOOL bErase) { ui::InvalidateRect(m_hWnd, bErase); }
void CWnd::UpdateWindow() { ui::UpdateWindow(m_hWnd); }

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    HWND h = pParent ? ui::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)) : nullptr;
    // Fails without a parent or when the parent has no control with that id.
    if (!h) return FALSE;
    ui::BindWindow(h, this);
    return TRUE;
}

BOOL CWnd::DestroyWindow() { return ui::DestroyWindow(m_hWnd); }

void CWnd::OnSysCommand(UINT nID, LPARAM lParam) { DefWindowProc(WM_SYSCOMMAND, nID, lParam); }
void CWnd::OnTimer(UINT nIDEvent) { DefWindowProc(WM_TIMER, nIDEvent, 0); }
void CWnd::OnPaint() { DefWindowProc(WM_PAINT, 0, 0); }

int CWnd::GetWindowTextLength() const {
    CString s;
    // The length is found by fetching the whole text.
    GetWindowText(s);
    return s.GetLength();
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void*) {
    if (!IsWindow(m_hWnd)) return 0;
    // Success gives back the id, so an id of 0 cannot be told from failure.
    return AfxGetTimerService().SetTimer(m_hWnd, nIDEvent, nElapse) ? nIDEvent : 0;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return AfxGetTimerService().KillTimer(m_hWnd, nIDEvent); }

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
    // The caption is copied into a CString before the presenter is called.
    CString caption = lpszCaption ? CString(lpszCaption) : AfxGetAppName();
    return AfxGetModalPresenter().MessageBox(this, lpszText, caption, nType);
}
