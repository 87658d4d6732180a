// The input driver on the Win32 backend: the messages the system posts for
// the mouse and the keyboard, posted to the window under the point (a
// control's inner parts, such as a list's heading, are windows of their own)
// or to the window itself, and delivered through the message loop's
// translation as the layer's modal loop delivers them.
#include "tests/support/InputDriver.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/win32/Win32.h"

namespace testkit {

namespace {

HWND Handle(CWnd& wnd) {
    if (!::IsWindow(wnd.m_hWnd)) {
        ADD_FAILURE() << "no window to send input to";
        return nullptr;
    }
    return wnd.m_hWnd;
}

// The innermost visible window under a point of the window, and the point in it.
HWND Target(HWND hWnd, POINT& pt) {
    for (;;) {
        HWND child = ChildWindowFromPointEx(hWnd, pt, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        if (!child || child == hWnd) return hWnd;
        MapWindowPoints(hWnd, child, &pt, 1);
        hWnd = child;
    }
}

void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (ui::PreTranslateMessage(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void Mouse(HWND hWnd, POINT pt, UINT down, UINT up, bool bDouble) {
    HWND target = Target(hWnd, pt);
    LPARAM at = MAKELPARAM(pt.x, pt.y);
    ::PostMessageW(target, down, down == WM_RBUTTONDOWN ? MK_RBUTTON : MK_LBUTTON, at);
    ::PostMessageW(target, up, 0, at);
    if (bDouble) {
        ::PostMessageW(target, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        ::PostMessageW(target, up, 0, at);
    }
    Pump();
}

// The keyboard's state with the modifiers held, for the length of a key.
class CHeldModifiers {
public:
    explicit CHeldModifiers(unsigned modifiers) {
        GetKeyboardState(m_saved);
        BYTE state[256];
        GetKeyboardState(state);
        if (modifiers & kShift) state[VK_SHIFT] = state[VK_LSHIFT] = 0x80;
        if (modifiers & kControl) state[VK_CONTROL] = state[VK_LCONTROL] = 0x80;
        if (modifiers & kAlt) state[VK_MENU] = state[VK_LMENU] = 0x80;
        SetKeyboardState(state);
    }
    ~CHeldModifiers() { SetKeyboardState(m_saved); }
    CHeldModifiers(const CHeldModifiers&) = delete;
    CHeldModifiers& operator=(const CHeldModifiers&) = delete;

private:
    BYTE m_saved[256];
};

// The message that the system's keyboard input posts after F1's key-down
// (winuser.h leaves it out).
const UINT kWmKeyF1 = 0x004D;

// The window that keys typed into wnd reach: its focus when it has one
// inside, else the window itself.
HWND KeyTarget(HWND hWnd) {
    HWND focus = GetFocus();
    return focus && (focus == hWnd || IsChild(hWnd, focus)) ? focus : hWnd;
}

}  // namespace

void Click(CWnd& wnd) {
    RECT rc;
    wnd.GetClientRect(&rc);
    Click(wnd, POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
}

void Click(CWnd& wnd, POINT pt) {
    if (HWND h = Handle(wnd)) Mouse(h, pt, WM_LBUTTONDOWN, WM_LBUTTONUP, false);
}

void DoubleClick(CWnd& wnd, POINT pt) {
    if (HWND h = Handle(wnd)) Mouse(h, pt, WM_LBUTTONDOWN, WM_LBUTTONUP, true);
}

void RightClick(CWnd& wnd, POINT pt) {
    if (HWND h = Handle(wnd)) Mouse(h, pt, WM_RBUTTONDOWN, WM_RBUTTONUP, false);
}

void PressKey(CWnd& wnd, UINT nVirtKey, unsigned modifiers) {
    HWND h = Handle(wnd);
    if (!h) return;
    HWND target = KeyTarget(h);
    CHeldModifiers held(modifiers);
    bool bAlt = (modifiers & kAlt) != 0;
    // F10 is a system key with or without Alt.
    bool bSystemKey = bAlt || nVirtKey == VK_F10;
    LPARAM lDown = 1 | (bAlt ? (1 << 29) : 0);
    LPARAM lUp = lDown | (1U << 30) | (1U << 31);
    ::PostMessageW(target, bSystemKey ? WM_SYSKEYDOWN : WM_KEYDOWN, nVirtKey, lDown);
    // The system's keyboard input follows F1 with WM_KEYF1, which the
    // default procedure turns into WM_HELP; a posted key does not.
    if (nVirtKey == VK_F1 && modifiers == kNoModifier) ::PostMessageW(target, kWmKeyF1, 0, 0);
    Pump();
    ::PostMessageW(target, bSystemKey ? WM_SYSKEYUP : WM_KEYUP, nVirtKey, lUp);
    Pump();
}

void TypeText(CWnd& wnd, const std::string& utf8) {
    HWND h = Handle(wnd);
    if (!h) return;
    for (wchar_t ch : ui::Utf8ToWide(utf8.c_str())) {
        // What the keyboard or an input method gives: the character.
        ::PostMessageW(KeyTarget(h), WM_CHAR, ch, 1);
        Pump();
    }
}

void PasteText(CWnd& wnd, const std::string& utf8) {
    std::wstring text = ui::Utf8ToWide(utf8.c_str());
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
        if (mem) {
            std::copy(text.c_str(), text.c_str() + text.size() + 1, static_cast<wchar_t*>(GlobalLock(mem)));
            GlobalUnlock(mem);
            SetClipboardData(CF_UNICODETEXT, mem);
        }
        CloseClipboard();
    }
    PressKey(wnd, 'V', kControl);
}

void ClickCloseBox(CWnd& wnd) {
    if (HWND h = Handle(wnd)) {
        ::PostMessageW(GetAncestor(h, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
        Pump();
    }
}

void Activate(CWnd& wnd) {
    HWND h = Handle(wnd);
    if (!h) return;
    HWND root = GetAncestor(h, GA_ROOT);
    ::ShowWindow(root, SW_SHOW);
    ::SetForegroundWindow(root);
    SetActiveWindow(root);
    Pump();
}

void MoveCursor(int x, int y) { SetCursorPos(x, y); }

void DeliverPostedMessages() { Pump(); }

}  // namespace testkit
