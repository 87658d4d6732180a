// Helpers of the tests of the layer's Qt backend: the toolkit widgets behind
// windows, dialogs and controls, and a dialog's window opened for the length
// of a test.
#pragma once

#include <QApplication>
#include <QWidget>

#include "platform/ui/Dialog.h"
#include "platform/ui/qt/Handle.h"
#include "platform/ui/qt/Widgets.h"
#include "tests/support/TestWindow.h"

inline QWidget* Widget(const CWnd& wnd) { return WidgetOf(wnd.m_hWnd); }

inline ui::DialogWindow* DialogWindowOf(const CWnd& wnd) {
    return dynamic_cast<ui::DialogWindow*>(WidgetOf(wnd.m_hWnd));
}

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

// The dialog's window, created as DoModal creates it, for one test, with the
// toolkit's window behind it.
class OpenDialog : public testkit::OpenDialog {
public:
    using testkit::OpenDialog::OpenDialog;
    ui::DialogWindow* Window() const { return DialogWindowOf(m_dlg); }
};
