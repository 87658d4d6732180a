#include "platform/base/CodePage.h"

#include "platform/base/Text.h"

namespace cp932 {

// Through UTF-16, so that the system's conversion is the one to and from
// UTF-16 and broken UTF-8 is handled once, here.
std::string ToUtf8(const std::string& s) { return *text::Utf16ToUtf8(ToUtf16(s), "\xEF\xBF\xBD"); }

std::string FromUtf8(const std::string& s) { return FromUtf16(text::Utf8ToUtf16(s)); }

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
