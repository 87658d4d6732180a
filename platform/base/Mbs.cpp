#include "platform/base/Mbs.h"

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

}  // namespace

int _mbscmp(const unsigned char* s1, const unsigned char* s2) {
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
