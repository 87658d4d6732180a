#include <gtest/gtest.h>

#include "platform/base/Mbs.h"

struct MbsCase {
    const char* a;
    const char* b;
    int sign;
};

TEST(Mbscmp, ComparesWholeCharactersAndIgnoresATrailingLeadByte) {
    const MbsCase cases[] = {
        {"", "", 0},
        {"abc", "abc", 0},
        {"abc", "abd", -1},
        {"abd", "abc", 1},
        {"ab", "abc", -1},
        {"A\x81", "A", 0},                  // lead byte before the NUL is not counted
        {"\x82\xA0\x81", "\x82\xA0", 0},    // after a whole double-byte character too
        {"\x82\xA0", "\x82", 1},            // a whole character is not a trailing lead byte
        {"\x81\x81\x81", "\x81\x81", 0},    // character-aligned: the third byte is a lead
        {"\xB1", "\xB1", 0},                // half-width katakana are single bytes
        {"\xB1\x81", "\xB1", 0},
        {"a\x81" "b", "a\x81" "c", -1},     // lead byte with a trail compares as one character
        {"\xFF", "a", 1},
    };
    for (const MbsCase& c : cases) {
        int r = _mbscmp(c.a, c.b);
        int sign = (r > 0) - (r < 0);
        EXPECT_EQ(sign, c.sign) << "\"" << c.a << "\" vs \"" << c.b << "\"";
    }
}
