// An icon resource of the layer's table as the contents of an .ico file, the
// form a resource compiler takes icons in: one image a size, in the table's
// order, each a bottom-up bitmap of 4 bits a pixel (8 when the picture needs
// more than the 16 colours of the palette) with its 1-bit AND mask, where a
// set bit is a transparent pixel.
#pragma once

#include <string>

#include "platform/ui/Resource.h"

// Throws std::runtime_error for an XPM image that cannot be read.
std::string IconFileBytes(const IconResource& icon);
