// The pictures behind icon handles, for the parts of the layer that draw them
// (window icons, the tray, DrawIcon, static icon controls). Private to
// platform/ui.
#pragma once

#include <QIcon>
#include <QPixmap>

#include "platform/ui/Wnd.h"

// All images of the icon, each of its own size; for a size between them,
// the largest that fits, centred and unscaled. A null QIcon for a null handle.
QIcon IconOf(HICON hIcon);
// The image for a square of that many logical pixels on a device of that
// pixel ratio: the picture drawn at size × ratio, carrying the ratio, so that
// Qt's scaling shows the 32-pixel picture where 16 was asked at a factor of 2
// (the nearest picture scaled only when the icon has none of that size); a
// null pixmap for a null handle.
QPixmap IconPixmap(HICON hIcon, int size, qreal devicePixelRatio = 1.0);
