#include "platform/base/Mbs.h"

#include <cstring>

#include "platform/base/CodePage.h"

namespace {

// Next character of a NUL-terminated text; 0 at its end. A lead byte whose
// trail is the NUL ends the text.
unsigned NextChar(const unsigned char*& p) {
    unsigned c = *p;
    if (c == 0) return 0;
    ++p;
    if (cp932::IsLeadByte(static_cast<unsigned char>(c))) {
        if (*p == 0) return 0;
        c = (c << 8) | *p++;
    }
    return c;
}

// Length of the common prefix of two texts of these lengths, compared in
// blocks so that long equal texts (the usual case of two snapshots) cost
// about what memcmp costs.
size_t CommonPrefix(const unsigned char* s1, const unsigned char* s2, size_t n) {
    const size_t kBlock = 4096;
    size_t i = 0;
    while (i + kBlock <= n && std::memcmp(s1 + i, s2 + i, kBlock) == 0) i += kBlock;
    while (i < n && s1[i] == s2[i]) ++i;
    return i;
}

// The start of the character that holds byte i of a text whose bytes before
// i are whole characters or lead/trail pairs. A byte outside the lead range
// always ends a character, so only the run of lead-range bytes just before i
// matters: an odd run means byte i-1 is a lead byte.
size_t CharStart(const unsigned char* s, size_t i) {
    size_t k = 0;
    while (k < i && cp932::IsLeadByte(s[i - 1 - k])) ++k;
    return k % 2 == 1 ? i - 1 : i;
}

}  // namespace

int _mbscmp(const unsigned char* s1, const unsigned char* s2) {
    size_t n1 = std::strlen(reinterpret_cast<const char*>(s1));
    size_t n2 = std::strlen(reinterpret_cast<const char*>(s2));
    size_t start = CharStart(s1, CommonPrefix(s1, s2, n1 < n2 ? n1 : n2));
    s1 += start;
    s2 += start;
    for (;;) {
        unsigned c1 = NextChar(s1);
        unsigned c2 = NextChar(s2);
        if (c1 != c2) return c1 > c2 ? 1 : -1;
        if (c1 == 0) return 0;
    }
}

int _mbscmp(const char* s1, const char* s2) {
    return _mbscmp(reinterpret_cast<const unsigned char*>(s1), reinterpret_cast<const unsigned char*>(s2));
}
