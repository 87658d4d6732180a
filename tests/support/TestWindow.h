// Windows for the length of a test: a plain window (a top-level window, or
// a child window of another with a control id) bound to an object of the
// test's own class, a dialog's window as DoModal creates it, and a dialog
// run modally by the real presenter with steps that play the user. Declared
// free of the toolkit; each backend's kit implements the creation of plain
// windows and what the framework has no call for (qt/TestWindow.cpp).
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/Wnd.h"

namespace testkit {

// Creates the window and binds wnd to it; returns its handle.
HWND CreateTestWindow(CWnd& wnd, CWnd* pParent = nullptr, int nID = 0);

// Ends the session as the desktop does, the main window being pMain, and
// returns once the program has answered.
void EndSessionAsTheDesktopDoes(CWnd& main);
// Whether a message box of the system's is open now.
bool IsMessageBoxOpen();
// Presses OK, the one button of the layer's message boxes, in the box of the
// system's that is open now, as the user does; false when none is.
bool AnswerMessageBox();

// The part of the screen that windows may take: the desktop's panels left
// out.
RECT WorkArea();
// Moves a top-level window's frame to a point of the screen, as the user
// drags it.
void MoveWindowTo(CWnd& wnd, int x, int y);

// Runs the dialog modally with the real presenter and gives its result. The
// steps run once its loop does, one a timer tick, in order, each after the
// one before has returned. A dialog the steps leave open is ended with -2
// after ten seconds, so that a failing case does not hang the suite.
using DialogStep = std::function<void(CDialog&)>;
INT_PTR RunWithSteps(CDialog& dlg, std::vector<DialogStep> steps);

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

// The dialog's window, created and initialised as DoModal does it, without
// its modal loop; destroyed at the end of the scope.
class OpenDialog {
public:
    explicit OpenDialog(CDialog& dlg) : m_dlg(dlg), m_bCreated(dlg.CreateModalWindow()) {}
    ~OpenDialog() { m_dlg.DestroyModalWindow(); }
    OpenDialog(const OpenDialog&) = delete;
    OpenDialog& operator=(const OpenDialog&) = delete;

    bool Created() const { return m_bCreated; }

protected:
    CDialog& m_dlg;

private:
    bool m_bCreated;
};

}  // namespace testkit
