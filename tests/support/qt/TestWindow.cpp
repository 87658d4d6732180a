/*
 * Implements the Qt side of the test windows. A plain window is a bare QWidget bound to the
 * caller's object. The session end goes to AfxEndSession. A message box is found among the visible
 * top-level widgets and answered through its first button. The work area is the primary screen's
 * available geometry.
 */
#include "tests/support/TestWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

#include "platform/ui/App.h"
#include "platform/ui/qt/Handle.h"

namespace testkit {

HWND CreateTestWindow(CWnd& wnd, CWnd* pParent, int nID) {
    QWidget* parent = pParent ? WidgetOf(pParent->m_hWnd) : nullptr;
    // With no parent the widget is top-level; otherwise it becomes a child of the parent's widget.
    return BindWindow(new QWidget(parent), &wnd, nID);
}

// The desktop's request to save (the session manager's) and the signals
// both come to this.
void EndSessionAsTheDesktopDoes(CWnd&) { AfxEndSession(); }

namespace {

QMessageBox* OpenMessageBox() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
    return nullptr;
}

}  // namespace

bool IsMessageBoxOpen() { return OpenMessageBox() != nullptr; }

bool AnswerMessageBox() {
    QMessageBox* box = OpenMessageBox();
    if (!box || box->buttons().isEmpty()) return false;
    // Clicks the first button, which is OK because the layer's boxes carry that one button.
    box->buttons().first()->click();
    return true;
}

RECT WorkArea() {
    QRect r = QGuiApplication::primaryScreen()->availableGeometry();
    // The right and bottom edges are exclusive, so left 0 and width 1920 give right 1920.
    // QRect::right() would give 1919.
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void MoveWindowTo(CWnd& wnd, int x, int y) {
    if (QWidget* w = WidgetOf(wnd.m_hWnd)) w->move(x, y);
}

}  // namespace testkit
