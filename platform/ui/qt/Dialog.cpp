#include "platform/ui/Dialog.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include "platform/ui/Backend.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Resource.h"
#include "platform/ui/qt/Handle.h"
#include "platform/ui/qt/Layer.h"
#include "platform/ui/qt/Widgets.h"

#define DC_HASDEFID 0x534B

namespace {

ui::DialogWindow* WindowOf(HWND hWnd) { return dynamic_cast<ui::DialogWindow*>(WidgetOf(hWnd)); }

RECT ToRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// The placement of a dialog that its initialisation neither moved nor
// showed: over its owner when that is shown, else in the middle of the work
// area of the main window's screen.
void Center(QWidget* dlg, QWidget* owner) {
    bool bOwnerShown = owner && owner->isVisible() && !owner->isMinimized();
    QScreen* screen = nullptr;
    if (bOwnerShown) {
        screen = QGuiApplication::screenAt(owner->frameGeometry().center());
        if (!screen) screen = owner->screen();
    } else {
        CWnd* pMain = AfxGetMainWnd();
        QWidget* main = pMain ? WidgetOf(pMain->m_hWnd) : nullptr;
        if (main && main->isVisible()) screen = main->screen();
    }
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    RECT rcWork = ToRect(screen->availableGeometry());
    RECT rcOwner = owner ? ToRect(owner->frameGeometry()) : RECT{0, 0, 0, 0};
    // The frame counts: the window system places and bounds whole windows.
    dlg->winId();
    QMargins frame = dlg->windowHandle() ? dlg->windowHandle()->frameMargins() : QMargins();
    QSize size = dlg->size().grownBy(frame);
    POINT pt = ui::CenterDialog(size.width(), size.height(), owner ? &rcOwner : nullptr, bOwnerShown, rcWork);
    dlg->move(pt.x, pt.y);
}

}  // namespace

BOOL CDialog::CreateModalWindow() {
    m_bModalEnded = FALSE;
    m_nModalResult = -1;
    const DialogTemplate* pTemplate = FindDialogTemplate(m_nIDTemplate);
    if (!pTemplate) return FALSE;
    ui::InstallEventFilter();

    // The owner is the parent's window, or the main window for a dialog
    // without a parent; it is disabled while the dialog runs.
    CWnd* pOwner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    QWidget* owner = pOwner && pOwner != this ? WidgetOf(pOwner->m_hWnd) : nullptr;
    if (owner) owner = owner->window();
    HWND hOwner = HandleOf(owner);
    m_hWndOwner = nullptr;
    if (hOwner && owner->isEnabled()) {
        CWnd::FromHandle(hOwner)->EnableWindow(FALSE);
        m_hWndOwner = hOwner;
    }

    // Not the toolkit's child of the owner: a child window of a disabled
    // widget would be disabled with it. The window system learns the owner
    // as the transient parent.
    QPointer<ui::DialogWindow> window = new ui::DialogWindow(*pTemplate);
    HWND hWnd = BindWindow(window, this);
    hWnd->owner = hOwner;
    if (owner && owner->windowHandle()) {
        window->winId();
        window->windowHandle()->setTransientParent(owner->windowHandle());
    }

    QPoint before = window->pos();
    QWidget* first = window->FirstTabStop();
    LRESULT bSetFocus = SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(HandleOf(first)), 0);
    if (!window || m_hWnd != hWnd) return FALSE;
    if (bSetFocus && (first = window->FirstTabStop())) {
        first->setFocus(Qt::TabFocusReason);
        if (auto* edit = dynamic_cast<QLineEdit*>(first)) edit->selectAll();
    }
    if (!window->isVisible() && window->pos() == before && (!owner || !owner->isEnabled())) Center(window, owner);
    if ((pTemplate->style & WS_VISIBLE) && !window->isVisible()) ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void CDialog::DestroyModalWindow() {
    if (QWidget* w = WidgetOf(m_hWnd)) w->hide();
    if (m_hWndOwner) {
        if (CWnd* pOwner = CWnd::FromHandle(m_hWndOwner)) {
            pOwner->EnableWindow(TRUE);
            if (QWidget* owner = WidgetOf(m_hWndOwner); owner && owner->isVisible()) owner->activateWindow();
        }
        m_hWndOwner = nullptr;
    }
    if (m_hWnd) DestroyWindow();
}

void CDialog::SetDefID(UINT nID) {
    if (ui::DialogWindow* w = WindowOf(m_hWnd)) w->SetDefId(static_cast<int>(nID));
}

DWORD CDialog::GetDefID() const {
    ui::DialogWindow* w = WindowOf(m_hWnd);
    return w ? static_cast<DWORD>(MAKELONG(w->DefId(), DC_HASDEFID)) : 0;
}

bool ui::GetDialogBaseUnits(HWND hWnd, BaseUnits& units) {
    ui::DialogWindow* w = WindowOf(hWnd);
    if (!w) return false;
    units = w->Units();
    return true;
}
