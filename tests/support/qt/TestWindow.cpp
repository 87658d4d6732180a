#include "tests/support/TestWindow.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

#include "platform/ui/App.h"
#include "platform/ui/qt/Handle.h"

namespace testkit {

HWND CreateTestWindow(CWnd& wnd, CWnd* pParent, int nID) {
    QWidget* parent = pParent ? WidgetOf(pParent->m_hWnd) : nullptr;
    return BindWindow(new QWidget(parent), &wnd, nID);
}

// The desktop's request to save (the session manager's) and the signals
// both come to this.
void EndSessionAsTheDesktopDoes(CWnd&) { AfxEndSession(); }

bool IsMessageBoxOpen() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(w) && w->isVisible()) return true;
    return false;
}

RECT WorkArea() {
    QRect r = QGuiApplication::primaryScreen()->availableGeometry();
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void MoveWindowTo(CWnd& wnd, int x, int y) {
    if (QWidget* w = WidgetOf(wnd.m_hWnd)) w->move(x, y);
}

}  // namespace testkit
