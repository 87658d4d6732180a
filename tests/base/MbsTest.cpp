#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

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
        {"A\x81", "A", 0},                // lead byte before the NUL is not counted
        {"\x82\xA0\x81", "\x82\xA0", 0},  // after a whole double-byte character too
        {"\x82\xA0", "\x82", 1},          // a whole character is not a trailing lead byte
        {"\x81\x81\x81", "\x81\x81", 0},  // character-aligned: the third byte is a lead
        {"\xB1", "\xB1", 0},              // half-width katakana are single bytes
        {"\xB1\x81", "\xB1", 0},
        {"a\x81"
         "b",
         "a\x81"
         "c",
         -1},  // lead byte with a trail compares as one character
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

// A reader over bytes in memory, giving what is asked as a file does.
static MbsReader ReadFrom(const std::string& bytes) {
    auto pos = std::make_shared<size_t>(0);
    return [&bytes, pos](void* lpBuf, UINT nCount) {
        const size_t n = std::min<size_t>(nCount, bytes.size() - *pos);
        std::memcpy(lpBuf, bytes.data() + *pos, n);
        *pos += n;
        return static_cast<UINT>(n);
    };
}

static bool ReferenceEqual(const std::string& a, const std::string& b) {
    return ReferenceMbscmp(reinterpret_cast<const unsigned char*>(a.c_str()),
                           reinterpret_cast<const unsigned char*>(b.c_str())) == 0;
}

// Texts read in blocks must compare as the whole texts do, wherever a block
// ends: inside a double-byte character, on a lead byte that ends the text,
// just before a NUL. Small blocks put a boundary everywhere.
TEST(MbsTextsEqual, AgreesWithTheCharacterWalkAtEveryBlockBoundary) {
    const unsigned char alphabet[] = {'a', 0x81, 0x82, 0x40, 0xE0, 0xFC, 0xB1, 0x9F, 0x5C};
    unsigned seed = 777;
    auto rnd = [&seed]() { return seed = seed * 1103515245 + 12345, (seed >> 16) & 0x7FFF; };
    int nEqual = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string a;
        const size_t len = rnd() % 24;
        for (size_t i = 0; i < len; ++i) a += static_cast<char>(alphabet[rnd() % sizeof alphabet]);
        std::string b = a;
        const size_t pos = len == 0 ? 0 : rnd() % len;
        switch (rnd() % 6) {
            case 0:  // the same bytes
                break;
            case 1:
                if (len > 0) b[pos] = static_cast<char>(alphabet[rnd() % sizeof alphabet]);
                break;
            case 2:
                b.resize(pos);
                break;
            case 3:
                b += static_cast<char>(alphabet[rnd() % sizeof alphabet]);
                break;
            case 4:  // the rest follows a NUL
                b.insert(pos, 1, '\0');
                break;
            case 5:
                a += '\0';
                a += static_cast<char>(alphabet[rnd() % sizeof alphabet]);
                break;
        }
        const size_t nBlock = 2 + rnd() % 8;
        const bool bExpected = ReferenceEqual(a, b);
        nEqual += bExpected;
        ASSERT_EQ(MbsTextsEqual(ReadFrom(a), ReadFrom(b), nBlock), bExpected ? TRUE : FALSE)
            << "round " << round << " block " << nBlock;
        ASSERT_EQ(MbsTextsEqual(ReadFrom(b), ReadFrom(a), nBlock), bExpected ? TRUE : FALSE)
            << "round " << round << " block " << nBlock << ", other way";
    }
    // Both answers were asked for often enough to mean something.
    EXPECT_GT(nEqual, 4000);
    EXPECT_LT(nEqual, 16000);
}

// The same at the block the comparison really reads in.
TEST(MbsTextsEqual, AgreesWithTheCharacterWalkAtItsOwnBlockBoundary) {
    const size_t B = MBS_TEXT_BLOCK;
    const std::string base(2 * B + 10, 'x');
    auto with = [&base](std::initializer_list<std::pair<size_t, char>> bytes, size_t len = std::string::npos) {
        std::string s = base.substr(0, len);
        for (const auto& [at, c] : bytes) s[at] = c;
        return s;
    };
    struct Case {
        const char* name;
        std::string a, b;
    };
    const Case cases[] = {
        {"difference in the last byte of a block", with({{B - 1, 'y'}}), base},
        {"difference in the first byte of the next block", with({{B, 'y'}}), base},
        {"double-byte character split, trail bytes differ", with({{B - 1, '\x82'}, {B, '\xA0'}}),
         with({{B - 1, '\x82'}, {B, '\xA1'}})},
        {"double-byte character split, equal", with({{B - 1, '\x82'}, {B, '\xA0'}}),
         with({{B - 1, '\x82'}, {B, '\xA0'}})},
        {"lead byte ends the text at the end of a block", with({{B - 1, '\x82'}}, B), base.substr(0, B - 1)},
        {"lead byte ends the text one past a block", with({{B, '\x82'}}, B + 1), base.substr(0, B)},
        {"last bytes differ, both lone lead bytes", with({{B - 1, '\x82'}}, B), with({{B - 1, '\x83'}}, B)},
        {"lead byte pair across the boundary ends the text", with({{B - 2, '\x82'}, {B - 1, '\x82'}}, B),
         with({{B - 2, '\x82'}}, B - 1)},
        {"NUL first in the next block", with({{B, '\0'}, {B + 1, 'q'}}), with({{B, '\0'}, {B + 1, 'r'}})},
        {"NUL first in the next block against the end", with({{B, '\0'}}), base.substr(0, B)},
        {"lead byte before a NUL at the boundary", with({{B - 1, '\x82'}, {B, '\0'}}), base.substr(0, B - 1)},
        {"lead byte held at the boundary is a lead of a pair", with({{B - 1, '\x82'}, {B, 'x'}}, B + 1),
         base.substr(0, B - 1)},
        {"two blocks and more, equal", base, base},
        {"two blocks and more, one byte longer", base + "x", base},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool bExpected = ReferenceEqual(c.a, c.b);
        EXPECT_EQ(MbsTextsEqual(ReadFrom(c.a), ReadFrom(c.b)), bExpected ? TRUE : FALSE);
        EXPECT_EQ(MbsTextsEqual(ReadFrom(c.b), ReadFrom(c.a)), bExpected ? TRUE : FALSE);
    }
}

// Reading stops where the answer is known: at the first difference, or at a
// NUL; what follows is never asked for.
TEST(MbsTextsEqual, ReadsNoFurtherThanItNeeds) {
    const size_t B = MBS_TEXT_BLOCK;
    std::string a(10 * B, 'x');
    std::string b = a;
    b[B / 2] = 'y';
    size_t nAsked = 0;
    auto counted = [&nAsked](MbsReader read) {
        return [read, &nAsked](void* p, UINT n) {
            nAsked += n;
            return read(p, n);
        };
    };
    EXPECT_FALSE(MbsTextsEqual(counted(ReadFrom(a)), counted(ReadFrom(b))));
    EXPECT_EQ(nAsked, 2 * B);

    nAsked = 0;
    b = a;
    a[B + 3] = b[B + 3] = '\0';
    b[B + 4] = 'z';
    EXPECT_TRUE(MbsTextsEqual(counted(ReadFrom(a)), counted(ReadFrom(b))));
    EXPECT_EQ(nAsked, 4 * B);
}
