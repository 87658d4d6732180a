#include "platform/ui/Wnd.h"

#include <string>

#include "platform/ui/AfxTexts.h"
#include "platform/ui/App.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Timer.h"

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

LRESULT AfxCallWndProc(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam) {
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
            return TXT_AFX_FILE_GENERIC;
    }
}

// Replaces every "%1" of the format with the argument. Code page 932 never
// uses '%' as the second byte of a character, so bytes can be compared.
std::string FormatString1(const std::string& format, const std::string& arg) {
    std::string out;
    size_t from = 0;
    for (size_t at; (at = format.find("%1", from)) != std::string::npos; from = at + 2)
        out += format.substr(from, at - from) + arg;
    return out + format.substr(from);
}

}  // namespace

void AfxReportException(CException& e) {
    if (auto* pFile = dynamic_cast<CFileException*>(&e)) {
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
    if (!pApp || !pApp->m_pMainWnd || !CWnd::IsWindow(pApp->m_pMainWnd->m_hWnd)) return nullptr;
    return pApp->m_pMainWnd;
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType) {
    CString caption = AfxGetAppName();
    return AfxGetModalPresenter().MessageBox(AfxGetMainWnd(), lpszText, caption, nType);
}

// ---- CWnd ----

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return AfxCallWndProc(this, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) return 0;
        return DefWindowProc(message, wParam, lParam);
    }
    if (message == WM_NOTIFY || message == WM_DRAWITEM) {
        HWND hChild = nullptr;
        if (message == WM_NOTIFY && lParam) hChild = reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
        if (message == WM_DRAWITEM && lParam) hChild = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem;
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
    if (message != WM_NOTIFY) return FALSE;
    return DispatchToMap(message, wParam, lParam, pResult, TRUE);
}

namespace {

// Commands of the application's own range (menu items, ID_HELP) that a
// top-level window leaves unhandled go to its owner, then to the application
// object; control ids and system commands stop at the window.
bool IsRoutedCommand(WPARAM wParam) {
    UINT nID = LOWORD(wParam);
    return HIWORD(wParam) == 0 && nID >= 0x8000 && nID < 0xF000;
}

}  // namespace

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (DispatchToMap(WM_COMMAND, wParam, lParam, &result)) return TRUE;
    if (!ui::IsTopLevel(m_hWnd) || !IsRoutedCommand(wParam)) return FALSE;
    for (CWnd* pOwner = GetParent(); pOwner && pOwner != this; pOwner = pOwner->GetParent()) {
        if (pOwner->DispatchToMap(WM_COMMAND, wParam, lParam, &result)) return TRUE;
        if (!ui::IsTopLevel(pOwner->m_hWnd)) break;
    }
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->DispatchToMap(WM_COMMAND, wParam, lParam, &result);
}

void CWnd::OnSysCommand(UINT nID, LPARAM lParam) { DefWindowProc(WM_SYSCOMMAND, nID, lParam); }
void CWnd::OnTimer(UINT nIDEvent) { DefWindowProc(WM_TIMER, nIDEvent, 0); }
void CWnd::OnPaint() { DefWindowProc(WM_PAINT, 0, 0); }

int CWnd::GetWindowTextLength() const {
    CString s;
    GetWindowText(s);
    return s.GetLength();
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void*) {
    if (!IsWindow(m_hWnd)) return 0;
    return AfxGetTimerService().SetTimer(m_hWnd, nIDEvent, nElapse) ? nIDEvent : 0;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return AfxGetTimerService().KillTimer(m_hWnd, nIDEvent); }

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
    CString caption = lpszCaption ? CString(lpszCaption) : AfxGetAppName();
    return AfxGetModalPresenter().MessageBox(this, lpszText, caption, nType);
}
