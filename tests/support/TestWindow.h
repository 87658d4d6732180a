// A plain window for a test: a top-level window, or a child window of
// another with a control id, bound to an object of the test's own class.
// Declared free of the toolkit; each backend's kit implements the creation
// (qt/TestWindow.cpp).
#pragma once

#include "platform/ui/Wnd.h"

namespace testkit {

// Creates the window and binds wnd to it; returns its handle.
HWND CreateTestWindow(CWnd& wnd, CWnd* pParent = nullptr, int nID = 0);

// The window for the length of a scope; it goes before its object does.
template <class TWnd>
class Window {
public:
    explicit Window(CWnd* pParent = nullptr, int nID = 0) { CreateTestWindow(m_wnd, pParent, nID); }
    ~Window() {
        if (m_wnd.m_hWnd) m_wnd.DestroyWindow();
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    TWnd& wnd() { return m_wnd; }

private:
    TWnd m_wnd;
};

}  // namespace testkit
