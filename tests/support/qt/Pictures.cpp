/*
 * Gives test pictures on Qt as the kit's Image, one COLORREF per pixel, rows top to bottom.
 * Snapshot grabs a widget as rendered. DrawImage fills a fresh image and lets the caller paint on
 * it through the layer's CPainterDC, in the font of an optional window.
 */
#include "tests/support/Pictures.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "platform/ui/qt/Dc.h"
#include "platform/ui/qt/Handle.h"

namespace testkit {

namespace {

Image FromQImage(const QImage& source) {
    // RGB32 makes pixel() read the same way whatever the source format was.
    const QImage rgb = source.convertToFormat(QImage::Format_RGB32);
    Image image;
    image.width = rgb.width();
    image.height = rgb.height();
    image.pixels.reserve(static_cast<size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) image.pixels.push_back(ui::FromQColor(QColor(rgb.pixel(x, y))));
    return image;
}

}  // namespace

Image Snapshot(CWnd& wnd) {
    QWidget* w = WidgetOf(wnd.m_hWnd);
    // A window with no widget gives an empty Image.
    return w ? FromQImage(w->grab().toImage()) : Image();
}

Image DrawImage(int cx, int cy, COLORREF clrFill, const CWnd* pFontOf, const std::function<void(CDC&)>& draw) {
    QImage image(cx, cy, QImage::Format_RGB32);
    image.fill(ui::ToQColor(clrFill));
    {
        QPainter painter(&image);
        if (QWidget* w = pFontOf ? WidgetOf(pFontOf->m_hWnd) : nullptr) painter.setFont(w->font());
        ui::CPainterDC dc(painter);
        draw(dc);
    }
    return FromQImage(image);
}

}  // namespace testkit
