// _mbscmp against a plain character-by-character walk: the two texts are the
// input's bytes before its first NUL and those after it, each in a buffer of
// its exact length so that a read past the terminating NUL is caught. The
// comparison of texts read in blocks must agree, with blocks small enough
// that their ends fall anywhere.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/base/Mbs.h"
#include "tests/fuzz/FuzzReader.h"

namespace {

// The comparison as the code page defines it: whole characters, a lead byte
// before the terminating NUL not counted.
int Walk(const unsigned char* p1, const unsigned char* p2) {
    auto next = [](const unsigned char*& p) -> unsigned {
        unsigned c = *p;
        if (c == 0) return 0;
        ++p;
        if (cp932::IsLeadByte(static_cast<unsigned char>(c))) {
            if (*p == 0) return 0;
            c = (c << 8) | *p++;
        }
        return c;
    };
    for (;;) {
        const unsigned c1 = next(p1), c2 = next(p2);
        if (c1 != c2) return c1 > c2 ? 1 : -1;
        if (c1 == 0) return 0;
    }
}

int Sign(int n) { return (n > 0) - (n < 0); }

// A NUL-terminated copy that ends exactly where its memory ends.
std::vector<unsigned char> Text(const uint8_t* data, size_t size) {
    std::vector<unsigned char> text(data, data + size);
    text.push_back(0);
    text.shrink_to_fit();
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t split = nul ? static_cast<size_t>(nul - data) : size;
    std::vector<unsigned char> a = Text(data, split);
    std::vector<unsigned char> b = Text(data + split + (nul ? 1 : 0), size - split - (nul ? 1 : 0));
    const int ab = _mbscmp(a.data(), b.data());
    if (Sign(ab) != Walk(a.data(), b.data())) std::abort();
    if (Sign(_mbscmp(b.data(), a.data())) != -Sign(ab)) std::abort();
    if (_mbscmp(a.data(), a.data()) != 0) std::abort();
    const char* sa = reinterpret_cast<const char*>(a.data());
    const char* sb = reinterpret_cast<const char*>(b.data());
    if (std::strcmp(sa, sb) == 0 && ab != 0) std::abort();

    // The texts' bytes without the NUL added above; b may hold more NULs.
    const std::vector<unsigned char> bytesA(a.begin(), a.end() - 1);
    const std::vector<unsigned char> bytesB(b.begin(), b.end() - 1);
    const size_t nBlock = 2 + size % 11;
    if (MbsTextsEqual(ReadFrom(bytesA), ReadFrom(bytesB), nBlock) != (ab == 0 ? TRUE : FALSE)) std::abort();
    return 0;
}
