/*
 * Creates plain windows for UI tests, binds them to framework window objects, and lets a test find
 * and answer a system message box open in its thread. PlainClass registers one window class on
 * first use and hands its atom to CreateTestWindow as the class name. FindMessageBox and
 * OpenMessageBox walk the current thread's windows for a visible system dialog that the layer did
 * not create, which IsMessageBoxOpen and AnswerMessageBox build on. The other helpers send the
 * session-end pair of messages, read the work area and move a window.
 */
#include "tests/support/TestWindow.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/win32/Win32.h"

namespace testkit {

namespace {

// A plain window of the system's: the default procedure, which the layer's
// routing stands before.
const wchar_t* PlainClass() {
    // The lambda runs only on the first call, so the class is registered once for the process and
    // its atom is reused afterwards.
    static ATOM atom = [] {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = ui::Instance();
        wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = L"ZandowaTestWindow";
        return RegisterClassExW(&wc);
    }();
    // An atom stands in for a class name as an integer carried in the pointer's value, which
    // CreateWindowExW accepts in place of a string.
    return reinterpret_cast<const wchar_t*>(static_cast<uintptr_t>(atom));
}

BOOL CALLBACK FindMessageBox(HWND h, LPARAM lParam) {
    wchar_t cls[16] = L"";
    GetClassNameW(h, cls, 16);
    // #32770 is the system's dialog class, which message boxes use; hidden windows and dialogs the
    // layer made itself are skipped. Returning FALSE stops the enumeration at the first match.
    if (std::wstring(cls) == L"#32770" && IsWindowVisible(h) && !ui::IsLayerDialog(h)) {
        *reinterpret_cast<HWND*>(lParam) = h;
        return FALSE;
    }
    return TRUE;
}

// A message box of the system's that is open in this thread, or null.
HWND OpenMessageBox() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindMessageBox, reinterpret_cast<LPARAM>(&found));
    return found;
}

}  // namespace

HWND CreateTestWindow(CWnd& wnd, CWnd* pParent, int nID) {
    HWND hParent = pParent ? pParent->m_hWnd : nullptr;
    // A child gets a 50 by 20 area and its id through the menu argument; a top-level window gets a
    // 300 by 200 captioned frame without WS_VISIBLE, so it starts hidden.
    DWORD style = hParent ? WS_CHILD | WS_VISIBLE : WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    HWND h = CreateWindowExW(0, PlainClass(), L"", style, 0, 0, hParent ? 50 : 300, hParent ? 20 : 200, hParent,
                             hParent ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(nID)) : nullptr, ui::Instance(),
                             nullptr);
    ui::BindWindow(h, &wnd);
    return h;
}

// The desktop asks each top-level window, then ends the session.
void EndSessionAsTheDesktopDoes(CWnd& main) {
    // The test fails if the window refuses the query, but WM_ENDSESSION with TRUE is sent either
    // way.
    EXPECT_TRUE(::SendMessageW(main.m_hWnd, WM_QUERYENDSESSION, 0, 0));
    ::SendMessageW(main.m_hWnd, WM_ENDSESSION, TRUE, 0);
}

bool IsMessageBoxOpen() { return OpenMessageBox() != nullptr; }

bool AnswerMessageBox() {
    HWND box = OpenMessageBox();
    // Posted rather than sent, so the box's own loop handles the click; the result says only that
    // a box was found and the message was queued.
    return box && ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

RECT WorkArea() {
    RECT rc = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &rc, 0);
    return rc;
}

void MoveWindowTo(CWnd& wnd, int x, int y) {
    ::SetWindowPos(wnd.m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace testkit
