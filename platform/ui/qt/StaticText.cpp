/*
 * Paints a static label's text with the program's own DrawText on a painter-backed DC rather than
 * the label's own painting. The text wraps at words, expands tabs and, unless the style has
 * SS_NOPREFIX, treats prefix characters as the DrawText flags define.
 */
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "platform/base/CodePage.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Icon.h"
#include "platform/ui/qt/Dc.h"
#include "platform/ui/qt/Handle.h"
#include "platform/ui/qt/Icon.h"
#include "platform/ui/qt/Qt.h"
#include "platform/ui/qt/Widgets.h"

namespace ui {

StaticText::StaticText(QWidget* parent, DWORD style) : QLabel(parent), m_style(style) {}

void StaticText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    CPainterDC dc(p);
    dc.SetBkMode(TRANSPARENT);
    // The colour is the palette's window-text colour, taken from the Disabled group while the
    // widget is disabled so the label greys out.
    dc.SetTextColor(
        FromQColor(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText)));
    RECT rc{0, 0, width(), height()};
    UINT format = DT_WORDBREAK | DT_EXPANDTABS;
    if (m_style & SS_NOPREFIX) format |= DT_NOPREFIX;
    dc.DrawText(FromQ(text()), &rc, format);
}

}  // namespace ui
