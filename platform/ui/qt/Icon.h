// The pictures behind icon handles, for the parts of the layer that draw them
// (window icons, the tray, DrawIcon, static icon controls). Private to
// platform/ui.
#pragma once

#include <QIcon>
#include <QPixmap>

#include "platform/ui/Wnd.h"

// All images of the icon; a null QIcon for a null handle.
QIcon IconOf(HICON hIcon);
// The image of that size (the nearest one scaled when the icon has none of
// that size); a null pixmap for a null handle.
QPixmap IconPixmap(HICON hIcon, int size);
