// The dialog manager's arithmetic: dialog units, centring, prefix marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Layout.h"

namespace {

// MulDiv computes a*b/c and rounds halves away from zero: 265*6/4 = 397.5 gives 398, and -3*3/2 =
// -4.5 gives -5. A zero divisor yields -1.
TEST(DialogUnits, MulDivRoundsHalfAwayFromZero) {
    struct Case {
        int a, b, c, expected;
    } cases[] = {
        {265, 6, 4, 398},                   // 397.5
        {5, 6, 4, 8},                       // 7.5
        {201, 14, 8, 352},                  // 351.75
        {14, 14, 8, 25},                    // 24.5
        {8, 14, 8, 14},    {-3, 3, 2, -5},  // -4.5
        {3, -3, 2, -5},    {7, 1, 0, -1},
    };
    // The message names the failing case as a*b/c.
    for (const Case& c : cases) EXPECT_EQ(ui::MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

// The totals divide by 52 and round to nearest: 337/52 = 6.48 gives 6, and 338/52 = 6.5 gives 7. A
// zero total gives 0.
TEST(DialogUnits, AverageWidthOfTheLettersRoundsToNearest) {
    EXPECT_EQ(ui::AverageCharWidth(312), 6);  // 6.0
    EXPECT_EQ(ui::AverageCharWidth(337), 6);  // 6.48
    EXPECT_EQ(ui::AverageCharWidth(338), 7);  // 6.5
    EXPECT_EQ(ui::AverageCharWidth(0), 0);
}

// With base units 6 by 14: left 265*6/4 = 397.5 gives 398, top 10*14/8 = 17.5 gives 18, width
// 50*6/4 = 75, and height 14*14/8 = 24.5 gives 25.
TEST(DialogUnits, RectangleScalesXByQuarterAndYByEighthOfTheBaseUnits) {
    ui::BaseUnits units{6, 14};
    RECT r = ui::DialogToPixels(265, 10, 50, 14, units);
    EXPECT_EQ(r.left, 398);
    EXPECT_EQ(r.top, 18);  // 17.5
    EXPECT_EQ(r.right - r.left, 75);
    EXPECT_EQ(r.bottom - r.top, 25);  // 24.5
    // 323*6/4 = 484.5 gives 485, and 201*14/8 = 351.75 gives 352.
    RECT client = ui::DialogToPixels(0, 0, 323, 201, units);
    EXPECT_EQ(client.right, 485);
    EXPECT_EQ(client.bottom, 352);
}

// The position is the target's centre minus half the size, with the halves truncated. Over the
// owner: (300, 250) - (100, 50) = (200, 200). Over the work area: 640 - 100 = 540, and for 201
// wide 640 - 100 is still 540. The result is then clamped inside the work area: 1300 - 100 = 1200
// becomes 1280 - 200 = 1080. A dialog wider than the work area is clamped to 0.
TEST(DialogPlacement, CentresOnAShownOwnerElseOnTheWorkAreaAndStaysInside) {
    const RECT work{0, 0, 1280, 800};
    struct Case {
        const char* name;
        int cx, cy;
        bool hasOwner;
        RECT owner;
        bool ownerShown;
        RECT work;
        LONG x, y;
    } cases[] = {
        {"owner shown", 200, 100, true, {100, 100, 500, 400}, true, work, 200, 200},
        {"owner hidden or minimised", 200, 100, true, {100, 100, 500, 400}, false, work, 540, 350},
        {"no owner", 200, 100, false, {}, false, work, 540, 350},
        {"odd sizes truncate", 201, 101, false, {}, false, work, 540, 350},
        {"work area below a panel", 200, 100, false, {}, false, {0, 30, 1280, 800}, 540, 365},
        {"sticks out left", 200, 100, true, {-300, 100, -100, 300}, true, work, 0, 150},
        {"sticks out top", 200, 100, true, {100, -300, 300, -100}, true, work, 100, 0},
        {"sticks out right", 200, 100, true, {1200, 100, 1400, 300}, true, work, 1080, 150},
        {"sticks out bottom", 200, 100, true, {100, 700, 300, 900}, true, work, 100, 700},
        {"wider than the work area keeps its left edge in", 1400, 100, false, {}, false, work, 0, 350},
        {"taller than the work area keeps its top edge in", 200, 900, false, {}, false, work, 540, 0},
    };
    for (const Case& c : cases) {
        POINT pt = ui::CenterDialog(c.cx, c.cy, c.hasOwner ? &c.owner : nullptr, c.ownerShown, c.work);
        EXPECT_EQ(pt.x, c.x) << c.name;
        EXPECT_EQ(pt.y, c.y) << c.name;
    }
}

// A single ampersand is dropped and the next character's index in the shown text is marked as
// underlined. "&&" shows one "&", and a trailing lone "&" vanishes. So "&&&x" shows "&x" with
// index 1 underlined. Indexes count UTF-16 units, so in "名&前" index 1 is marked.
TEST(DrawTextPrefix, AmpersandUnderlinesTheNextCharacter) {
    struct Case {
        std::u16string in;
        std::u16string shown;
        std::vector<int> underlined;
    } cases[] = {
        {u"abc", u"abc", {}},  {u"&File", u"File", {0}}, {u"a&&b", u"a&b", {}},    {u"ab&", u"ab", {}},
        {u"&&&x", u"&x", {1}}, {u"名&前", u"名前", {1}}, {u"&a&b", u"ab", {0, 1}}, {u"&", u"", {}},
    };
    for (const Case& c : cases) {
        ui::PrefixedText t = ui::ParsePrefix(c.in);
        EXPECT_EQ(t.text, c.shown);
        EXPECT_EQ(t.underlined, c.underlined);
    }
}

}  // namespace
