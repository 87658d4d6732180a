#include "platform/inet/WireUrl.h"

#include <algorithm>
#include <cctype>

#include "platform/base/CodePage.h"

namespace inet {
namespace {

const std::string kReplacement = "\xEF\xBF\xBD";  // what the code page conversion makes of a bad byte

bool IsAscii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsTrailByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

void AppendEscaped(std::string& out, unsigned char c) {
    static const char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0x0F];
}

// The text in UTF-8, its ASCII bytes kept as they are. A lead byte with its
// trail byte is one character, as everywhere in the program, even when the
// pair has no mapping; the bytes of what is no character come out already
// percent-encoded, so that a trail byte in the ASCII range (an '@', a '/')
// cannot pass for a delimiter of the URL.
std::string Decode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += s[i++];
            continue;
        }
        const bool bPair =
            cp932::IsLeadByte(c) && i + 1 < s.size() && IsTrailByte(static_cast<unsigned char>(s[i + 1]));
        const std::string ch = s.substr(i, bPair ? 2 : 1);
        const std::string utf8 = cp932::ToUtf8(ch);
        if (utf8.empty() || utf8.find(kReplacement) != std::string::npos) {
            for (char b : ch) AppendEscaped(out, static_cast<unsigned char>(b));
        } else {
            out += utf8;
        }
        i += ch.size();
    }
    return out;
}

// The parts of a URL that may be percent-encoded: beyond ASCII escaped.
std::string Escape(const std::string& s) {
    std::string out;
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80)
            AppendEscaped(out, c);
        else
            out += ch;
    }
    return out;
}

std::string Host(const std::string& host) {
    if (IsAscii(host)) return host;
    // A percent-escape (a byte that is no character, say) makes no name.
    if (host.front() == '[' || host.find('%') != std::string::npos) return Escape(host);
    const std::string name = IdnaName(host);
    // The mappings can give ASCII that makes no host name (U+3000 gives a space).
    const bool bName = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
    });
    return bName ? name : Escape(host);
}

bool IsScheme(const std::string& s) {
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
}

}  // namespace

std::string WireUrl(const std::string& typed) {
    if (IsAscii(typed)) return typed;

    const std::string url = Decode(typed);
    // scheme "://" [userinfo "@"] host [":" port] then path, query, fragment.
    // Without a scheme, libcurl guesses one and the authority comes first.
    const size_t sep = url.find("://");
    const size_t nAuth = sep != std::string::npos && IsScheme(url.substr(0, sep)) ? sep + 3 : 0;
    const size_t nRest = std::min(url.find_first_of("/?#", nAuth), url.size());
    const std::string authority = url.substr(nAuth, nRest - nAuth);

    std::string out = url.substr(0, nAuth);
    const size_t at = authority.rfind('@');
    const size_t nHost = at == std::string::npos ? 0 : at + 1;
    out += Escape(authority.substr(0, nHost));
    // The port follows the last colon, unless that colon is inside an IPv6 literal.
    size_t colon = authority.rfind(':');
    if (colon == std::string::npos || colon < nHost || authority.find(']', colon) != std::string::npos)
        colon = authority.size();
    if (colon > nHost) out += Host(authority.substr(nHost, colon - nHost));
    out += Escape(authority.substr(colon));
    out += Escape(url.substr(nRest));
    return out;
}

}  // namespace inet
