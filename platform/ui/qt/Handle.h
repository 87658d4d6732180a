// The window handle behind an HWND: a live toolkit widget and the CWnd bound to
// it. Private to platform/ui.
//
// Every widget the layer creates (top-level windows and child controls alike)
// gets one handle through BindWindow. The handle lives until the widget is
// destroyed; from then on IsWindow answers FALSE for it, and the shared code
// lets go of what it kept for the window (its object, timers, system menu).
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "platform/ui/Wnd.h"

struct HMENU__;

struct HWND__ {
    QPointer<QWidget> widget;
    int id = 0;  // a control's id (GetDlgItem, GetDlgCtrlID)
    // A top-level window's owner (GetParent answers it; dialogs are centred
    // on it). Checked with IsLiveHandle before use.
    HWND owner = nullptr;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    std::unique_ptr<HMENU__> systemMenu;  // made on demand by GetSystemMenu
    ~HWND__();
};

// Gives the widget a handle (or returns the one it has), sets the control id
// when nID is not 0, and binds wnd to it (null leaves the binding as it is);
// sets wnd->m_hWnd. Call it for every widget that stands for a window.
HWND BindWindow(QWidget* widget, CWnd* wnd, int nID = 0);
// The widget of a live handle, or null.
QWidget* WidgetOf(HWND hWnd);
// The handle of a widget, or null when it has none.
HWND HandleOf(const QWidget* widget);
// TRUE while the handle is registered and its widget alive.
bool IsLiveHandle(HWND hWnd);
