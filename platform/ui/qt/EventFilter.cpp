// The layer's keyboard and mouse shortcuts for the windows it created: F1,
// Alt+Space and a right click on a window's background.
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPointer>

#include "platform/ui/App.h"
#include "platform/ui/Backend.h"
#include "platform/ui/qt/Handle.h"
#include "platform/ui/qt/Layer.h"

namespace {

CWnd* TopLevelWnd(QObject* obj) {
    auto* w = qobject_cast<QWidget*>(obj);
    if (!w) return nullptr;
    HWND h = HandleOf(w->window());
    return h ? ui::ObjectOf(h) : nullptr;
}

class CLayerEventFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() == QEvent::KeyPress) return OnKey(obj, static_cast<QKeyEvent*>(ev));
        if (ev->type() == QEvent::ContextMenu) return OnContextMenu(obj, static_cast<QContextMenuEvent*>(ev));
        return false;
    }

private:
    static bool OnKey(QObject* obj, QKeyEvent* ev) {
        Qt::KeyboardModifiers mods = ev->modifiers() & ~Qt::KeypadModifier;
        if (ev->key() == Qt::Key_F1 && mods == Qt::NoModifier) {
            CWnd* pWnd = TopLevelWnd(obj);
            if (!pWnd) return false;
            pWnd->SendMessage(WM_COMMAND, MAKELONG(ID_HELP, 0), 0);
            return true;
        }
        if (ev->key() == Qt::Key_Space && mods == Qt::AltModifier) {
            CWnd* pWnd = TopLevelWnd(obj);
            if (!pWnd) return false;
            QPoint pos = WidgetOf(pWnd->m_hWnd)->mapToGlobal(QPoint(0, 0));
            ui::TrackSystemMenu(pWnd, pos.x(), pos.y());
            return true;
        }
        return false;
    }

    // Only a click on the window's own background: a control underneath
    // keeps its own context menu (or none).
    static bool OnContextMenu(QObject* obj, QContextMenuEvent* ev) {
        auto* w = qobject_cast<QWidget*>(obj);
        if (!w || !w->isWindow() || w->childAt(ev->pos())) return false;
        HWND h = HandleOf(w);
        CWnd* pWnd = h ? ui::ObjectOf(h) : nullptr;
        if (!pWnd) return false;
        ui::TrackSystemMenu(pWnd, ev->globalPos().x(), ev->globalPos().y());
        return true;
    }
};

}  // namespace

void ui::InstallEventFilter() {
    // Owned by the application object, so a new application gets a new filter.
    static QPointer<CLayerEventFilter> filter;
    if (filter || !qApp) return;
    filter = new CLayerEventFilter(qApp);
    qApp->installEventFilter(filter);
}
