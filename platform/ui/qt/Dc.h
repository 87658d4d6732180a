// The DC handle behind an HDC: a painter that is active for the duration of
// one painting. Private to platform/ui.
#pragma once

#include <QPainter>

#include "platform/ui/Dc.h"

struct HDC__ {
    QPainter* painter = nullptr;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
};

namespace ui {

// A CDC over a painter that someone else began; the handle dies with it.
class CPainterDC : public CDC {
public:
    explicit CPainterDC(QPainter& painter);

private:
    HDC__ m_dc;
};

// The widget whose paint event is running, so that a CPaintDC made for it
// can open a painter on it; null outside painting.
class PaintScope {
public:
    explicit PaintScope(QWidget* widget);
    ~PaintScope();
    static QWidget* Current();

private:
    QWidget* m_previous;
};

QColor ToQColor(COLORREF clr);
COLORREF FromQColor(const QColor& c);

}  // namespace ui
