// Pure rules of the dialog manager and of text drawing, kept apart from the
// toolkit so they can be checked case by case. Private to platform/ui.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Wnd.h"

namespace ui {

// a * b / c rounded half away from zero; -1 when c is 0.
int MulDiv(int a, int b, int c);

// Dialog base units: the average width of the font's Latin letters and the
// font's height, both in pixels.
struct BaseUnits {
    int cx;
    int cy;
};
// The average width from the advance of the 52 letters A-Z and a-z, rounded
// the way the dialog manager rounds it.
int AverageCharWidth(int nAdvanceOf52Letters);
// Dialog units to pixels: horizontal ones are quarters of the base width,
// vertical ones eighths of the base height. Each value is mapped on its own.
inline LONG DialogToPixelsX(int x, BaseUnits units) { return MulDiv(x, units.cx, 4); }
inline LONG DialogToPixelsY(int y, BaseUnits units) { return MulDiv(y, units.cy, 8); }
// A control's rectangle given in dialog units (left, top, width, height), in
// pixels: its size is mapped, not its right and bottom edges.
RECT DialogToPixels(int x, int y, int cx, int cy, BaseUnits units);

// The top-left corner for a dialog of size cx by cy: centred on the owner when
// there is one that is shown (visible and not minimised), else on the work
// area; then pushed back inside the work area, left and top first.
POINT CenterDialog(int cx, int cy, const RECT* prcOwner, BOOL bOwnerShown, const RECT& rcWork);

// A text with prefix marks: "&x" shows x underlined, "&&" shows one "&", a
// lone "&" at the end shows nothing.
struct PrefixedText {
    std::u16string text;
    std::vector<int> underlined;  // indices into text
};
PrefixedText ParsePrefix(const std::u16string& s);

}  // namespace ui
