/*
 * Connects handle-based dialog calls to DialogWindow widgets. CreateDialogWindow builds the window
 * from a template, binds it to the CWnd, runs WM_INITDIALOG and applies the focus that message
 * asks for. The other functions look the handle up as a DialogWindow and do nothing, or answer 0
 * or false, when it is not one.
 */
#include "platform/ui/Dialog.h"

#include <QLineEdit>
#include <QPointer>
#include <QWindow>

#include "platform/ui/Backend.h"
#include "platform/ui/Resource.h"
#include "platform/ui/qt/Handle.h"
#include "platform/ui/qt/Layer.h"
#include "platform/ui/qt/Widgets.h"

#define DC_HASDEFID 0x534B

namespace {

ui::DialogWindow* WindowOf(HWND hWnd) { return dynamic_cast<ui::DialogWindow*>(WidgetOf(hWnd)); }

}  // namespace

HWND ui::CreateDialogWindow(const DialogTemplate& t, HWND hOwner, CWnd* pWnd, bool* pbMoved) {
    ui::InstallEventFilter();
    // Not the toolkit's child of the owner: a child window of a disabled
    // widget would be disabled with it. The window system learns the owner
    // as the transient parent.
    QWidget* owner = WidgetOf(hOwner);
    QPointer<ui::DialogWindow> window = new ui::DialogWindow(t);
    HWND hWnd = BindWindow(window, pWnd);
    hWnd->owner = hOwner;
    if (owner && owner->windowHandle()) {
        // winId makes the native window now, so windowHandle is not null for setTransientParent.
        window->winId();
        window->windowHandle()->setTransientParent(owner->windowHandle());
    }

    // Compared after WM_INITDIALOG to report in pbMoved whether the handler moved the window.
    QPoint before = window->pos();
    QWidget* first = window->FirstTabStop();
    LRESULT bSetFocus = pWnd->SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(HandleOf(first)), 0);
    // The handler may destroy the window, which nulls the QPointer, or rebind pWnd; either way
    // there is no dialog to return.
    if (!window || pWnd->m_hWnd != hWnd) return nullptr;
    // The first tab stop is looked up again because the handler may have hidden or disabled the
    // one it was offered.
    if (bSetFocus && (first = window->FirstTabStop())) {
        first->setFocus(Qt::TabFocusReason);
        if (auto* edit = dynamic_cast<QLineEdit*>(first)) edit->selectAll();
    }
    *pbMoved = window->pos() != before;
    return hWnd;
}

void ui::SetDefID(HWND hDlg, UINT nID) {
    if (ui::DialogWindow* w = WindowOf(hDlg)) w->SetDefId(static_cast<int>(nID));
}

DWORD ui::GetDefID(HWND hDlg) {
    ui::DialogWindow* w = WindowOf(hDlg);
    // The id goes in the low word and DC_HASDEFID in the high word.
    return w ? static_cast<DWORD>(MAKELONG(w->DefId(), DC_HASDEFID)) : 0;
}

bool ui::GetDialogBaseUnits(HWND hWnd, BaseUnits& units) {
    ui::DialogWindow* w = WindowOf(hWnd);
    if (!w) return false;
    units = w->Units();
    return true;
}
