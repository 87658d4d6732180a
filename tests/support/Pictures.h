// Pictures of what windows and device contexts draw, for tests of painting.
// Declared free of the toolkit; each backend's kit implements it
// (qt/Pictures.cpp).
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/Dc.h"

namespace testkit {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;  // row by row

    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The window as it paints itself now, its children included, in its client
// coordinates.
Image Snapshot(CWnd& wnd);

// An image of cx by cy pixels filled with clrFill, after draw has drawn on
// it through a device context that has the font of pFontOf (null: the
// toolkit's default font).
Image DrawImage(int cx, int cy, COLORREF clrFill, const CWnd* pFontOf, const std::function<void(CDC&)>& draw);

}  // namespace testkit
