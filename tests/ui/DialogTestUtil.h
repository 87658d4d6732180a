// Helpers of the dialog and control tests: the toolkit widgets behind a
// dialog's window and controls, and a window opened for the length of a test.
#pragma once

#include <QApplication>
#include <QWidget>

#include "platform/ui/Dialog.h"
#include "platform/ui/qt/Handle.h"
#include "platform/ui/qt/Widgets.h"

inline ui::DialogWindow* DialogWindowOf(const CWnd& wnd) { return dynamic_cast<ui::DialogWindow*>(WidgetOf(wnd.m_hWnd)); }

inline QWidget* ControlOf(const CWnd& dlg, int nID) {
    CWnd* pItem = dlg.GetDlgItem(nID);
    return pItem ? WidgetOf(pItem->m_hWnd) : nullptr;
}

inline int IdOf(const QWidget* w) {
    HWND h = HandleOf(w);
    return h ? h->id : 0;
}

// Shows the window and makes it the active one, so that focus changes reach
// its controls as they do on a desktop.
inline void Activate(QWidget* w) {
    w->show();
    QApplication::setActiveWindow(w);
}

// The dialog's window, created as DoModal creates it, for one test.
class OpenDialog {
public:
    explicit OpenDialog(CDialog& dlg) : m_dlg(dlg), m_bCreated(dlg.CreateModalWindow()) {}
    ~OpenDialog() { m_dlg.DestroyModalWindow(); }
    OpenDialog(const OpenDialog&) = delete;
    OpenDialog& operator=(const OpenDialog&) = delete;

    bool Created() const { return m_bCreated; }
    ui::DialogWindow* Window() const { return DialogWindowOf(m_dlg); }

private:
    CDialog& m_dlg;
    bool m_bCreated;
};
