// The reader of the layer's images, on every build: the Win32 backend draws
// its icons from what it reads, and tools/rcgen makes the Windows program's
// icon files of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/ui/Xpm.h"

namespace {

// A key whose colour is None reads as 0, a pixel with no colour and no alpha, while every colour
// read from hex comes back opaque with 0xFF in the top byte, so "#FF0000" gives 0xFFFF0000.
const uint32_t kClear = 0;

// Each case lists its pixels row by row, left to right, as 32-bit values with alpha in the top
// byte.
TEST(XpmTest, ReadsEachPixelsColour) {
    const char* const oneChar[] = {"2 1 2 1", ". c None", "r c #FF0000", ".r"};
    // The header "3 2 3 2" gives width 3, height 2, three colours and two characters a key, so the
    // row "rrrrww" splits into "rr", "rr", "ww": red, red, white, and the lowercase "ffffff" reads
    // the same as uppercase.
    const char* const twoChars[] = {"3 2 3 2", "   c None", "rr c #FF0000", "ww c #ffffff", "rrrrww", "rr  rr"};
    // Other displays' colours beside the colour display's, before and after it.
    const char* const contexts[] = {"2 1 2 1", "a m #000000 c #123456", "b c #abcdef s background", "ab"};
    // A key of a space and a key that reads like a colour.
    const char* const oddKeys[] = {"2 2 2 1", "  c #000001", "c c #000002", "c ", " c"};
    // Three rows of one pixel each, so the height has to come from the header's second number and
    // each row line is read as one row.
    const char* const tall[] = {"1 3 2 1", "x c #010203", "o c None", "x", "o", "x"};
    struct Case {
        const char* name;
        const char* const* lines;
        int width, height;
        std::vector<uint32_t> pixels;
    } cases[] = {
        {"one character a pixel", oneChar, 2, 1, {kClear, 0xFFFF0000}},
        {"two characters a pixel, either case of hex",
         twoChars,
         3,
         2,
         {0xFFFF0000, 0xFFFF0000, 0xFFFFFFFF, 0xFFFF0000, kClear, 0xFFFF0000}},
        {"the colour display's colour", contexts, 2, 1, {0xFF123456, 0xFFABCDEF}},
        {"odd keys", oddKeys, 2, 2, {0xFF000002, 0xFF000001, 0xFF000001, 0xFF000002}},
        {"taller than wide", tall, 1, 3, {0xFF010203, kClear, 0xFF010203}},
    };
    // SCOPED_TRACE adds the case's name to every failure reported inside the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // width, height and pixels are each compared against the case.
        const ui::XpmImage image = ui::ReadXpm(c.lines);
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(image.pixels, c.pixels);
    }
}

// Every case below must throw std::runtime_error; a null array counts as no image at all.
TEST(XpmTest, RefusesWhatItCannotRead) {
    const char* const header[] = {"2 2 1", ". c None", "..", ".."};
    const char* const noWidth[] = {"0 2 1 1", ". c None", "", ""};
    const char* const noColours[] = {"1 1 0 1", "."};
    const char* const noKeyLength[] = {"1 1 1 0", " c None", ""};
    const char* const keyOnly[] = {"1 1 1 2", "ab", "ab"};
    // The colour line holds only an "m" colour, and the reader needs a "c" colour for each key.
    const char* const noColourContext[] = {"1 1 1 1", ". m #000000", "."};
    const char* const named[] = {"2 2 2 1", ". c None", "r c red", "..", ".r"};
    const char* const badHex[] = {"2 2 2 1", ". c None", "r c #FF00GG", "..", ".r"};
    const char* const shortHex[] = {"1 1 1 1", "r c #FFF", "r"};
    const char* const signedHex[] = {"1 1 1 1", "r c #-12345", "r"};
    // A row must hold exactly width times key length characters: one character short and one too
    // many are both refused.
    const char* const shortRow[] = {"2 2 1 1", ". c None", "..", "."};
    const char* const longRow[] = {"2 2 1 1", ". c None", "...", ".."};
    const char* const undeclared[] = {"2 2 1 1", ". c None", "..", ".x"};
    struct Case {
        const char* name;
        const char* const* lines;
    } cases[] = {
        {"no image", nullptr},
        {"three numbers in the header", header},
        {"no width", noWidth},
        {"no colours", noColours},
        {"keys of no characters", noKeyLength},
        {"a colour line of its key alone", keyOnly},
        {"no colour for a colour display", noColourContext},
        {"named colour", named},
        {"bad hex", badHex},
        {"three hex digits", shortHex},
        {"a sign in the hex", signedHex},
        {"short row", shortRow},
        {"long row", longRow},
        {"undeclared key", undeclared},
    };
    // The streamed case name labels whichever case failed to throw.
    for (const Case& c : cases) EXPECT_THROW(ui::ReadXpm(c.lines), std::runtime_error) << c.name;
}

}  // namespace
