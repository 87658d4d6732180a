#include "platform/ui/Wnd.h"

#include <unistd.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMetaProperty>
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

CString AfxGetAppName() {
    std::string path(PATH_MAX, '\0');
    ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    path.resize(n > 0 ? static_cast<size_t>(n) : 0);
    std::string name = path.substr(path.find_last_of('/') + 1);
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return CString(cp932::FromUtf8(name));
}

// ---- CWnd ----

bool ui::IsTopLevel(HWND hWnd) {
    QWidget* w = WidgetOf(hWnd);
    return !w || w->isWindow();
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    QWidget* w = WidgetOf(m_hWnd);
    switch (message) {
        case WM_SYSCOMMAND:
            switch (wParam & 0xFFF0) {
                case SC_CLOSE:
                    SendMessage(WM_CLOSE);
                    break;
                case SC_MOVE:
                    if (w && w->isWindow() && w->windowHandle()) w->windowHandle()->startSystemMove();
                    break;
                case SC_MINIMIZE:
                    ShowWindow(SW_MINIMIZE);
                    break;
                case SC_RESTORE:
                    ShowWindow(SW_RESTORE);
                    break;
            }
            return 0;
        case WM_CLOSE:
            if (ui::IsTopLevel(m_hWnd)) SendMessage(WM_COMMAND, MAKELONG(IDCANCEL, BN_CLICKED), 0);
            return 0;
        default:
            return 0;
    }
}

BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }

BOOL CWnd::IsWindowVisible() const {
    QWidget* w = WidgetOf(m_hWnd);
    return w && w->isVisible();
}

BOOL CWnd::IsIconic() const {
    QWidget* w = WidgetOf(m_hWnd);
    return w && w->isWindow() && w->isMinimized();
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
    QWidget* w = WidgetOf(m_hWnd);
    if (!w) return FALSE;
    BOOL bWasDisabled = !w->isEnabled();
    w->setEnabled(bEnable != FALSE);
    return bWasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
    QWidget* w = WidgetOf(m_hWnd);
    return w && w->isEnabled();
}

BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
    if (!IsLiveHandle(m_hWnd)) return nullptr;
    HICON& slot = bBigIcon ? m_hWnd->bigIcon : m_hWnd->smallIcon;
    HICON hOld = slot;
    slot = hIcon;
    QIcon icon;
    for (HICON h : {m_hWnd->bigIcon, m_hWnd->smallIcon})
        if (h)
            for (const QSize& size : IconOf(h).availableSizes()) icon.addPixmap(IconPixmap(h, size.width()));
    m_hWnd->widget->setWindowIcon(icon);
    return hOld;
}

HICON CWnd::GetIcon(BOOL bBigIcon) const {
    if (!IsLiveHandle(m_hWnd)) return nullptr;
    return bBigIcon ? m_hWnd->bigIcon : m_hWnd->smallIcon;
}

namespace {

// The "text" property of controls that show a text (buttons, edits, labels).
int TextProperty(const QWidget* w) {
    if (w->isWindow()) return -1;
    int index = w->metaObject()->indexOfProperty("text");
    if (index < 0) return -1;
    QMetaProperty prop = w->metaObject()->property(index);
    return prop.isWritable() && prop.typeId() == QMetaType::QString ? index : -1;
}

}  // namespace

void CWnd::SetWindowText(LPCTSTR lpszString) {
    QWidget* w = WidgetOf(m_hWnd);
    if (!w) return;
    int index = TextProperty(w);
    if (index >= 0)
        w->metaObject()->property(index).write(w, ToQ(lpszString));
    else
        w->setWindowTitle(ToQ(lpszString));
}

void CWnd::GetWindowText(CString& rString) const {
    QWidget* w = WidgetOf(m_hWnd);
    if (!w) {
        rString.Empty();
        return;
    }
    int index = TextProperty(w);
    rString = FromQ(index >= 0 ? w->metaObject()->property(index).read(w).toString() : w->windowTitle());
}

void CWnd::GetClientRect(LPRECT lpRect) const {
    QWidget* w = WidgetOf(m_hWnd);
    *lpRect = w ? RECT{0, 0, w->width(), w->height()} : RECT{0, 0, 0, 0};
}

void CWnd::GetWindowRect(LPRECT lpRect) const {
    QWidget* w = WidgetOf(m_hWnd);
    if (!w) {
        *lpRect = RECT{0, 0, 0, 0};
        return;
    }
    QRect r = w->isWindow() ? w->frameGeometry() : QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    *lpRect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void CWnd::ScreenToClient(LPRECT lpRect) const {
    QWidget* w = WidgetOf(m_hWnd);
    if (!w || !lpRect) return;
    QPoint origin = w->mapToGlobal(QPoint(0, 0));
    *lpRect = RECT{lpRect->left - origin.x(), lpRect->top - origin.y(), lpRect->right - origin.x(),
                   lpRect->bottom - origin.y()};
}

CWnd* CWnd::GetParent() const {
    QWidget* w = WidgetOf(m_hWnd);
    if (!w) return nullptr;
    if (w->isWindow() && IsLiveHandle(m_hWnd->owner)) return FromHandle(m_hWnd->owner);
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (HWND h = HandleOf(p)) return FromHandle(h);
    return nullptr;
}

CWnd* CWnd::GetDlgItem(int nID) const {
    QWidget* w = WidgetOf(m_hWnd);
    if (!w) return nullptr;
    for (QWidget* child : w->findChildren<QWidget*>()) {
        if (child->window() != w->window()) continue;
        HWND h = HandleOf(child);
        if (h && h->id == nID) return FromHandle(h);
    }
    return nullptr;
}

int CWnd::GetDlgCtrlID() const { return IsLiveHandle(m_hWnd) ? m_hWnd->id : 0; }

CWnd* CWnd::GetWindow(UINT nCmd) const {
    QWidget* w = WidgetOf(m_hWnd);
    if (!w) return nullptr;
    QObjectList siblings;
    int from = 0;
    if (nCmd == GW_CHILD) {
        siblings = w->children();
    } else if (nCmd == GW_HWNDNEXT && !w->isWindow() && w->parentWidget()) {
        siblings = w->parentWidget()->children();
        from = siblings.indexOf(w) + 1;
    }
    for (int i = from; i < siblings.size(); ++i) {
        auto* child = qobject_cast<QWidget*>(siblings[i]);
        if (child && !child->isWindow())
            if (HWND h = HandleOf(child)) return FromHandle(h);
    }
    return nullptr;
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
    QWidget* dlg = WidgetOf(m_hWnd);
    if (!dlg) return nullptr;
    QWidget* start = pWndCtl ? WidgetOf(pWndCtl->m_hWnd) : nullptr;
    if (!start || start->window() != dlg->window()) start = dlg;
    QWidget* cur = start;
    do {
        cur = bPrevious ? cur->previousInFocusChain() : cur->nextInFocusChain();
        HWND h = HandleOf(cur);
        if (h && cur != dlg && cur->window() == dlg->window() && (cur->focusPolicy() & Qt::TabFocus) &&
            cur->isEnabled() && cur->isVisibleTo(dlg))
            return FromHandle(h);
    } while (cur != start);
    return nullptr;
}

void CWnd::SetFocus() {
    if (QWidget* w = WidgetOf(m_hWnd)) w->setFocus(Qt::OtherFocusReason);
}

CWnd* CWnd::GetFocus() {
    // The focus may be on a part of a control that is no window of its own.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (HWND h = HandleOf(w)) return FromHandle(h);
    return nullptr;
}

void CWnd::Invalidate(BOOL) {
    if (QWidget* w = WidgetOf(m_hWnd)) w->update();
}

void CWnd::UpdateWindow() {
    if (QWidget* w = WidgetOf(m_hWnd)) w->repaint();
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    CWnd* pItem = pParent ? pParent->GetDlgItem(static_cast<int>(nID)) : nullptr;
    QWidget* w = pItem ? WidgetOf(pItem->m_hWnd) : nullptr;
    if (!w) return FALSE;
    BindWindow(w, this);
    return TRUE;
}

// Not from inside a handler of the window's own widget events.
BOOL CWnd::DestroyWindow() {
    QWidget* w = WidgetOf(m_hWnd);
    if (!w) return FALSE;
    delete w;
    return TRUE;
}

// ---- The same on handles ----

BOOL IsWindow(HWND hWnd) { return CWnd::IsWindow(hWnd); }

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return AfxCallWndProc(CWnd::FromHandle(hWnd), message, wParam, lParam);
}

BOOL ShowWindow(HWND hWnd, int nCmdShow) {
    QWidget* w = WidgetOf(hWnd);
    if (!w) return FALSE;
    BOOL bWasVisible = w->isVisible();
    switch (nCmdShow) {
        case SW_HIDE:
            w->hide();
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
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
            if (w->isWindow()) w->showMinimized();
            break;
        default:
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
