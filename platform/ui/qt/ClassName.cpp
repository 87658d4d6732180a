/*
 * Names a handle's widget by a Windows class name, chosen by which of the layer's widget types it
 * is. Any other widget, or no widget, gets an empty name. The name is copied into the caller's
 * buffer and truncated to fit.
 */
#include <QLabel>
#include <algorithm>
#include <cstring>

#include "platform/ui/Wnd.h"
#include "platform/ui/qt/Handle.h"
#include "platform/ui/qt/Widgets.h"

int GetClassName(HWND hWnd, LPTSTR lpClassName, int nMaxCount) {
    QWidget* w = WidgetOf(hWnd);
    const char* name = "";
    if (dynamic_cast<ui::PushButton*>(w) || dynamic_cast<ui::CheckBox*>(w))
        name = "Button";
    else if (dynamic_cast<ui::EditBox*>(w))
        name = "Edit";
    else if (dynamic_cast<QLabel*>(w))  // texts and icons alike
        name = "Static";
    else if (dynamic_cast<ui::ListView*>(w))
        name = "SysListView32";
    else if (dynamic_cast<ui::UpDown*>(w))
        name = "msctls_updown32";
    if (!lpClassName || nMaxCount <= 0) return 0;
    // nMaxCount 4 with "Button" copies "But" and returns 3, leaving room for the terminator.
    size_t n = std::min(std::strlen(name), static_cast<size_t>(nMaxCount - 1));
    std::memcpy(lpClassName, name, n);
    lpClassName[n] = '\0';
    return static_cast<int>(n);
}
