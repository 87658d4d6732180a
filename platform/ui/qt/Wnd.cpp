/*
 * Maps the layer's window functions onto Qt widgets. Each function first turns the handle into its
 * widget through WidgetOf, or checks it with IsLiveHandle when it reads the handle's own fields,
 * and gives back a neutral value (0, FALSE, nullptr or an empty rectangle) when there is none.
 * isWindow separates top-level windows from child controls: a top-level window's parent is the
 * handle's owner, while a child's parent is its nearest ancestor that has a handle. A control's
 * text lives in its "text" property and a window's in its title. SendMessage runs the bound CWnd's
 * procedure at once, and PostMessage queues that same call on the event loop.
 */
#include "platform/ui/Wnd.h"

#include <unistd.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaProperty>
#include <QScreen>
#include <QWindow>
#include <climits>
#include <string>

#include "platform/base/CodePage.h"
#include "platform/ui/App.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Timer.h"
#include "platform/ui/qt/Handle.h"
#include "platform/ui/qt/Icon.h"
#include "platform/ui/qt/Layer.h"
#include "platform/ui/qt/Qt.h"

// ---- CWnd ----

bool ui::IsTopLevel(HWND hWnd) {
    QWidget* w = WidgetOf(hWnd);
    // A handle with no widget behind it counts as top-level too.
    return !w || w->isWindow();
}

LRESULT ui::DefWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM) {
    QWidget* w = WidgetOf(hWnd);
    // Only WM_SYSCOMMAND does anything here. The low four bits of wParam are masked off before the
    // SC_ codes are matched, and any other command returns 0 untouched.
    if (!w || message != WM_SYSCOMMAND) return 0;
    switch (wParam & 0xFFF0) {
        case SC_MOVE:
            // The window system itself drags the window. A child, or a window with no native
            // window yet, is not moved.
            if (w->isWindow() && w->windowHandle()) w->windowHandle()->startSystemMove();
            break;
        case SC_MINIMIZE:
            ::ShowWindow(hWnd, SW_MINIMIZE);
            break;
        case SC_RESTORE:
            ::ShowWindow(hWnd, SW_RESTORE);
            break;
    }
    return 0;
}

void ui::BindWindow(HWND hWnd, CWnd* pWnd) { AttachObject(hWnd, pWnd); }

BOOL ui::IsWindowVisible(HWND hWnd) {
    QWidget* w = WidgetOf(hWnd);
    return w && w->isVisible();
}

BOOL ui::IsIconic(HWND hWnd) {
    QWidget* w = WidgetOf(hWnd);
    return w && w->isWindow() && w->isMinimized();
}

BOOL ui::EnableWindow(HWND hWnd, BOOL bEnable) {
    QWidget* w = WidgetOf(hWnd);
    if (!w) return FALSE;
    // The result is the state before the call, TRUE when the window was disabled, so the caller
    // can put it back.
    BOOL bWasDisabled = !w->isEnabled();
    w->setEnabled(bEnable != FALSE);
    return bWasDisabled;
}

BOOL ui::IsWindowEnabled(HWND hWnd) {
    QWidget* w = WidgetOf(hWnd);
    return w && w->isEnabled();
}

HICON ui::SetIcon(HWND hWnd, HICON hIcon, BOOL bBigIcon) {
    if (!IsLiveHandle(hWnd)) return nullptr;
    HICON& slot = bBigIcon ? hWnd->bigIcon : hWnd->smallIcon;
    HICON hOld = slot;
    slot = hIcon;
    QIcon icon;
    // The window icon is rebuilt from both slots, so setting the small icon keeps the big one's
    // pixmaps. Every size that an icon offers becomes one pixmap.
    for (HICON h : {hWnd->bigIcon, hWnd->smallIcon})
        if (h)
            for (const QSize& size : IconOf(h).availableSizes()) icon.addPixmap(IconPixmap(h, size.width()));
    hWnd->widget->setWindowIcon(icon);
    return hOld;
}

HICON ui::GetIcon(HWND hWnd, BOOL bBigIcon) {
    if (!IsLiveHandle(hWnd)) return nullptr;
    return bBigIcon ? hWnd->bigIcon : hWnd->smallIcon;
}

namespace {

// The "text" property of controls that show a text (buttons, edits, labels).
int TextProperty(const QWidget* w) {
    // A top-level window answers -1, so its text is always its title even when its class has a
    // "text" property. Only a writable QString property counts.
    if (w->isWindow()) return -1;
    int index = w->metaObject()->indexOfProperty("text");
    if (index < 0) return -1;
    QMetaProperty prop = w->metaObject()->property(index);
    return prop.isWritable() && prop.typeId() == QMetaType::QString ? index : -1;
}

// right and bottom lie one past the last pixel, as in RECT: a rectangle at x 10 with width 5 gives
// left 10 and right 15, where QRect::right() would say 14.
RECT ToRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

}  // namespace

void ui::SetWindowText(HWND hWnd, LPCTSTR lpszString) {
    QWidget* w = WidgetOf(hWnd);
    if (!w) return;
    int index = TextProperty(w);
    if (index >= 0)
        w->metaObject()->property(index).write(w, ToQ(lpszString));
    else
        w->setWindowTitle(ToQ(lpszString));
}

CString ui::GetWindowText(HWND hWnd) {
    QWidget* w = WidgetOf(hWnd);
    if (!w) return CString();
    int index = TextProperty(w);
    return FromQ(index >= 0 ? w->metaObject()->property(index).read(w).toString() : w->windowTitle());
}

BOOL ui::GetClientRect(HWND hWnd, LPRECT lpRect) {
    QWidget* w = WidgetOf(hWnd);
    *lpRect = w ? RECT{0, 0, w->width(), w->height()} : RECT{0, 0, 0, 0};
    return w != nullptr;
}

BOOL ui::GetWindowRect(HWND hWnd, LPRECT lpRect) {
    QWidget* w = WidgetOf(hWnd);
    if (!w) {
        *lpRect = RECT{0, 0, 0, 0};
        return FALSE;
    }
    if (!w->isWindow()) {
        *lpRect = ToRect(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
        return TRUE;
    }
    // A window not shown yet has its frame from the window system only once
    // it has a native window.
    w->winId();
    QMargins frame = w->windowHandle() ? w->windowHandle()->frameMargins() : QMargins();
    *lpRect = ToRect(QRect(w->frameGeometry().topLeft(), w->size().grownBy(frame)));
    return TRUE;
}

BOOL ui::MoveWindowTo(HWND hWnd, int x, int y) {
    QWidget* w = WidgetOf(hWnd);
    // Only top-level windows move; a child gives FALSE.
    if (!w || !w->isWindow()) return FALSE;
    w->move(x, y);
    return TRUE;
}

BOOL ui::GetWorkArea(HWND hWnd, RECT& rcWork) {
    QWidget* w = WidgetOf(hWnd);
    // The screen under the frame's centre comes first, then the widget's own screen, then the
    // primary one. FALSE comes only when no screen is found at all.
    QScreen* screen = w ? QGuiApplication::screenAt(w->frameGeometry().center()) : nullptr;
    if (!screen && w) screen = w->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return FALSE;
    rcWork = ToRect(screen->availableGeometry());
    return TRUE;
}

void ui::ScreenToClient(HWND hWnd, LPRECT lpRect) {
    QWidget* w = WidgetOf(hWnd);
    if (!w || !lpRect) return;
    QPoint origin = w->mapToGlobal(QPoint(0, 0));
    *lpRect = RECT{lpRect->left - origin.x(), lpRect->top - origin.y(), lpRect->right - origin.x(),
                   lpRect->bottom - origin.y()};
}

HWND ui::GetParent(HWND hWnd) {
    QWidget* w = WidgetOf(hWnd);
    if (!w) return nullptr;
    // A top-level window's parent is its owner, and only while that handle is still live.
    if (w->isWindow()) return IsLiveHandle(hWnd->owner) ? hWnd->owner : nullptr;
    // Widgets with no handle, such as a control's inner parts, are skipped on the way up.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (HWND h = HandleOf(p)) return h;
    return nullptr;
}

HWND ui::GetRoot(HWND hWnd) {
    QWidget* w = WidgetOf(hWnd);
    return w ? HandleOf(w->window()) : nullptr;
}

HWND ui::GetDlgItem(HWND hDlg, int nID) {
    QWidget* w = WidgetOf(hDlg);
    if (!w) return nullptr;
    for (QWidget* child : w->findChildren<QWidget*>()) {
        // findChildren searches at every depth, so controls of another top-level window made as a
        // child widget are passed over. The first match in findChildren's order wins.
        if (child->window() != w->window()) continue;
        HWND h = HandleOf(child);
        if (h && h->id == nID) return h;
    }
    return nullptr;
}

int ui::GetDlgCtrlID(HWND hWnd) { return IsLiveHandle(hWnd) ? hWnd->id : 0; }

HWND ui::GetWindow(HWND hWnd, UINT nCmd) {
    QWidget* w = WidgetOf(hWnd);
    if (!w) return nullptr;
    QObjectList siblings;
    int from = 0;
    // GW_CHILD starts at the first child and GW_HWNDNEXT just after w among its siblings. Any
    // other command leaves the list empty and gives nullptr.
    if (nCmd == GW_CHILD) {
        siblings = w->children();
    } else if (nCmd == GW_HWNDNEXT && !w->isWindow() && w->parentWidget()) {
        siblings = w->parentWidget()->children();
        from = siblings.indexOf(w) + 1;
    }
    for (int i = from; i < siblings.size(); ++i) {
        auto* child = qobject_cast<QWidget*>(siblings[i]);
        if (child && !child->isWindow())
            if (HWND h = HandleOf(child)) return h;
    }
    return nullptr;
}

HWND ui::GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    QWidget* dlg = WidgetOf(hDlg);
    if (!dlg) return nullptr;
    QWidget* start = WidgetOf(hCtl);
    // A control outside the dialog makes the search start from the dialog itself.
    if (!start || start->window() != dlg->window()) start = dlg;
    QWidget* cur = start;
    do {
        cur = bPrevious ? cur->previousInFocusChain() : cur->nextInFocusChain();
        HWND h = HandleOf(cur);
        // The focus chain is walked until it comes back to the start. Only a handled, enabled tab
        // stop of this dialog that would be visible with it qualifies, and a full circle without
        // one gives nullptr.
        if (h && cur != dlg && cur->window() == dlg->window() && (cur->focusPolicy() & Qt::TabFocus) &&
            cur->isEnabled() && cur->isVisibleTo(dlg))
            return h;
    } while (cur != start);
    return nullptr;
}

void ui::SetFocus(HWND hWnd) {
    if (QWidget* w = WidgetOf(hWnd)) w->setFocus(Qt::OtherFocusReason);
}

HWND ui::GetFocus() {
    // The focus may be on a part of a control that is no window of its own.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (HWND h = HandleOf(w)) return h;
    return nullptr;
}

HWND ui::GetActiveWindow() { return HandleOf(QApplication::activeWindow()); }

void ui::SetActiveWindow(HWND hWnd) {
    if (QWidget* w = WidgetOf(hWnd)) w->activateWindow();
}

void ui::InvalidateRect(HWND hWnd, BOOL) {
    // The erase flag is ignored; update only schedules a paint, while UpdateWindow below paints at
    // once.
    if (QWidget* w = WidgetOf(hWnd)) w->update();
}

void ui::UpdateWindow(HWND hWnd) {
    if (QWidget* w = WidgetOf(hWnd)) w->repaint();
}

BOOL ui::DestroyWindow(HWND hWnd) {
    QWidget* w = WidgetOf(hWnd);
    if (!w) return FALSE;
    // Qt deletes the widget's children with it.
    delete w;
    return TRUE;
}

// ---- The same on handles ----

BOOL IsWindow(HWND hWnd) { return CWnd::IsWindow(hWnd); }

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Synchronous: the bound CWnd's procedure has run by the time this returns.
    return AfxCallWndProc(CWnd::FromHandle(hWnd), message, wParam, lParam);
}

BOOL ShowWindow(HWND hWnd, int nCmdShow) {
    QWidget* w = WidgetOf(hWnd);
    if (!w) return FALSE;
    // Like EnableWindow above, the result is the state before the call.
    BOOL bWasVisible = w->isVisible();
    switch (nCmdShow) {
        case SW_HIDE:
            w->hide();
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
            // Restoring a top-level window also raises and activates it; a child is just shown.
            if (w->isWindow()) {
                w->showNormal();
                w->raise();
                w->activateWindow();
            } else {
                w->show();
            }
            break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
            // A child cannot be minimized and stays as it is.
            if (w->isWindow()) w->showMinimized();
            break;
        default:
            // Every other show code shows the widget, and a top-level one is raised and activated
            // as well.
            w->show();
            if (w->isWindow()) {
                w->raise();
                w->activateWindow();
            }
            break;
    }
    return bWasVisible;
}

BOOL SetForegroundWindow(HWND hWnd) {
    QWidget* w = WidgetOf(hWnd);
    if (!w) return FALSE;
    // The whole window holding the widget is raised, even when a child handle is given.
    w->window()->raise();
    w->window()->activateWindow();
    return TRUE;
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    QWidget* w = WidgetOf(hWnd);
    if (!w) return FALSE;
    // Delivered by the event loop; dropped when the window is gone by then.
    QMetaObject::invokeMethod(
        w, [hWnd, message, wParam, lParam] { ::SendMessage(hWnd, message, wParam, lParam); }, Qt::QueuedConnection);
    return TRUE;
}
