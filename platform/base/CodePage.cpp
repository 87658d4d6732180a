#include "platform/base/CodePage.h"

#include "platform/base/Text.h"

namespace cp932 {

std::string FromUtf16(const std::u16string& s) { return FromUtf8(*text::Utf16ToUtf8(s, "\xEF\xBF\xBD")); }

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
