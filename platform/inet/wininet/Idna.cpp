/*
 * Converts a UTF-8 host name to its IDNA form with the system's IdnToAscii. The host is first
 * widened to UTF-16, and any failure along the way yields an empty string, which WireUrl's Host
 * takes as a refusal.
 */
#include <string>

#include "platform/base/Types.h"
#include "platform/inet/WireUrl.h"

namespace {

std::wstring Utf8ToWide(const std::string& s) {
    const int cch =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s.data(), static_cast<int>(s.size()), nullptr, 0);
    // MB_ERR_INVALID_CHARS makes malformed UTF-8 fail the count, so such a host gives an empty
    // name.
    if (cch <= 0) return L"";
    std::wstring out(static_cast<size_t>(cch), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s.data(), static_cast<int>(s.size()), &out[0], cch);
    return out;
}

}  // namespace

// As the system's client converts a name itself.
std::string inet::IdnaName(const std::string& utf8Host) {
    const std::wstring host = Utf8ToWide(utf8Host);
    if (host.empty()) return "";
    // The first call only measures the output; the second must fill exactly that many characters.
    const int cch = IdnToAscii(0, host.c_str(), static_cast<int>(host.size()), nullptr, 0);
    if (cch <= 0) return "";
    std::wstring ascii(static_cast<size_t>(cch), L'\0');
    if (IdnToAscii(0, host.c_str(), static_cast<int>(host.size()), &ascii[0], cch) != cch) return "";
    std::string out;
    for (wchar_t c : ascii) {
        // An answer that is not pure ASCII is no host name to send, so it counts as a refusal.
        if (c > 0x7f) return "";
        out += static_cast<char>(c);
    }
    return out;
}
