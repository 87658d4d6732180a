/*
 * Pure arithmetic of dialog layout: a rounding multiply-divide, the average character width,
 * dialog-unit mapping, centring inside the work area, and splitting prefix marks from a text. No
 * function touches a window.
 */
#include "platform/ui/Layout.h"

#include <cstdlib>

namespace ui {

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    // The product is taken in 64 bits, so a*b cannot overflow. Adding half of |c| to |product|
    // rounds half away from zero. Examples: 7*3/4 gives (21+2)/4 = 5, and -7*3/4 gives -5.
    long long product = static_cast<long long>(a) * b;
    long long half = std::llabs(static_cast<long long>(c)) / 2;
    bool negative = (product < 0) != (c < 0);
    long long q = (std::llabs(product) + half) / std::llabs(static_cast<long long>(c));
    return static_cast<int>(negative ? -q : q);
}

// Halves round up. An advance of 312 gives 312/26 = 12, then (12+1)/2 = 6, and 338 gives 13, then
// 7.
int AverageCharWidth(int nAdvanceOf52Letters) { return (nAdvanceOf52Letters / 26 + 1) / 2; }

RECT DialogToPixels(int x, int y, int cx, int cy, BaseUnits units) {
    LONG left = DialogToPixelsX(x, units);
    LONG top = DialogToPixelsY(y, units);
    // Example with base width 6: x 1 maps to 2 and cx 1 maps to 2, so right is 4. Mapping x+cx = 2
    // directly would give 3.
    return {left, top, left + DialogToPixelsX(cx, units), top + DialogToPixelsY(cy, units)};
}

POINT CenterDialog(int cx, int cy, const RECT* prcOwner, BOOL bOwnerShown, const RECT& rcWork) {
    const RECT& rcCenter = (prcOwner && bOwnerShown) ? *prcOwner : rcWork;
    LONG x = (rcCenter.left + rcCenter.right) / 2 - cx / 2;
    LONG y = (rcCenter.top + rcCenter.bottom) / 2 - cy / 2;
    // The else-if means a dialog wider than the work area keeps its left edge at the work area's
    // left and overhangs on the right. With work 0..100 and cx 120, the centred -10 becomes 0.
    if (x < rcWork.left)
        x = rcWork.left;
    else if (x + cx > rcWork.right)
        x = rcWork.right - cx;
    if (y < rcWork.top)
        y = rcWork.top;
    else if (y + cy > rcWork.bottom)
        y = rcWork.bottom - cy;
    return {x, y};
}

PrefixedText ParsePrefix(const std::u16string& s) {
    PrefixedText out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != u'&') {
            out.text += s[i];
            continue;
        }
        // A trailing lone '&' is dropped without adding anything.
        if (++i == s.size()) break;
        // The recorded index is the character's position in the output text: "&File" gives "File"
        // with {0}, and "a&&b" gives "a&b" with nothing underlined.
        if (s[i] != u'&') out.underlined.push_back(static_cast<int>(out.text.size()));
        out.text += s[i];
    }
    return out;
}

}  // namespace ui
