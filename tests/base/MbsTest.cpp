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

// The plain character walk the comparison must agree with, whatever the
// shortcut over the common prefix.
static int ReferenceMbscmp(const unsigned char* s1, const unsigned char* s2) {
    auto next = [](const unsigned char*& p) -> unsigned {
        unsigned c = *p;
        if (c == 0) return 0;
        ++p;
        if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
            if (*p == 0) return 0;
            c = (c << 8) | *p++;
        }
        return c;
    };
    for (;;) {
        unsigned c1 = next(s1), c2 = next(s2);
        if (c1 != c2) return c1 > c2 ? 1 : -1;
        if (c1 == 0) return 0;
    }
}

TEST(Mbscmp, AgreesWithTheCharacterWalkOnLongTextsThatDifferLate) {
    // Bytes drawn from a small alphabet of lead, trail and single bytes, so
    // that differences fall inside and between double-byte characters.
    const unsigned char alphabet[] = {'a', 0x81, 0x82, 0x40, 0xE0, 0xFC, 0xB1, 0x9F, 0x5C};
    unsigned seed = 12345;
    auto rnd = [&seed]() { return seed = seed * 1103515245 + 12345, (seed >> 16) & 0x7FFF; };
    for (int round = 0; round < 3000; ++round) {
        std::string a;
        size_t len = 4090 + rnd() % 20;  // around the block size of the shortcut
        for (size_t i = 0; i < len; ++i) a += static_cast<char>(alphabet[rnd() % sizeof alphabet]);
        std::string b = a;
        size_t pos = len - 1 - rnd() % 12;
        int change = rnd() % 3;
        if (change == 0) b[pos] = static_cast<char>(alphabet[rnd() % sizeof alphabet]);
        if (change == 1) b.resize(pos);
        if (change == 2) b += static_cast<char>(alphabet[rnd() % sizeof alphabet]);
        auto ua = reinterpret_cast<const unsigned char*>(a.c_str());
        auto ub = reinterpret_cast<const unsigned char*>(b.c_str());
        ASSERT_EQ(_mbscmp(ua, ub), ReferenceMbscmp(ua, ub)) << "round " << round << " pos " << pos;
        ASSERT_EQ(_mbscmp(ub, ua), ReferenceMbscmp(ub, ua)) << "round " << round << " pos " << pos;
    }
}
