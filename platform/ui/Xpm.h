// The layer's pictures are XPM images, each the lines of its file as C
// strings (res/icons), every colour #RRGGBB or None. They are read here, with
// nothing of a window system, for a backend whose system has no reader of
// the format and for tools/rcgen, which builds this file on the build
// machine to make the Windows program's icons.
#pragma once

#include <cstdint>
#include <vector>

namespace ui {

struct XpmImage {
    int width = 0;
    int height = 0;
    // Rows from the top, each pixel 0xFFRRGGBB, or 0 where it is transparent.
    std::vector<uint32_t> pixels;
};

// Throws std::runtime_error saying what it cannot read: no image, a header
// that is not four positive numbers, a colour line without its key, a colour
// other than #RRGGBB or None, a row of the wrong length, a key no colour line
// declared.
XpmImage ReadXpm(const char* const* lines);

}  // namespace ui
