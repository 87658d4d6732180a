#include "tests/support/TestWindow.h"

#include <QWidget>

#include "platform/ui/qt/Handle.h"

namespace testkit {

HWND CreateTestWindow(CWnd& wnd, CWnd* pParent, int nID) {
    QWidget* parent = pParent ? WidgetOf(pParent->m_hWnd) : nullptr;
    return BindWindow(new QWidget(parent), &wnd, nID);
}

}  // namespace testkit
