#include "platform/base/CodePage.h"

#include "platform/base/Text.h"

namespace cp932 {
namespace {

// Text of 7-bit bytes reads the same in code page 932 and in UTF-8: the
// usual file name converts without the cost of a converter.
bool IsAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

// Through UTF-16, so that the system's conversion is the one to and from
// UTF-16 and broken UTF-8 is handled once, here.
std::string ToUtf8(const std::string& s) { return IsAscii(s) ? s : *text::Utf16ToUtf8(ToUtf16(s), "\xEF\xBF\xBD"); }

std::string FromUtf8(const std::string& s) { return IsAscii(s) ? s : FromUtf16(text::Utf8ToUtf16(s)); }

size_t FitBytes(const std::string& s, size_t maxBytes) {
    size_t i = 0;
    while (i < s.size()) {
        size_t len = IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
        if (i + len > maxBytes) break;
        i += len;
    }
    return i;
}

}  // namespace cp932
