/*
 * Compares and converts text: ASCII-only case folding, trimming, a decimal reader in the manner of
 * atol whose magnitude saturates, and conversion between UTF-16 and UTF-8. The functions keep no
 * state. IEquals builds on IStartsWith, and each conversion decodes code points from one encoding
 * and writes them in the other.
 */
#include "platform/base/Text.h"

#include <algorithm>

namespace text {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Equal sizes turn a case-blind prefix match into a whole-string match.
bool IEquals(std::string_view a, std::string_view b) { return a.size() == b.size() && IStartsWith(a, b); }

bool IStartsWith(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (AsciiLower(s[i]) != AsciiLower(prefix[i])) return false;
    return true;
}

std::string_view Trim(std::string_view s, std::string_view blanks) {
    const size_t b = s.find_first_not_of(blanks);
    // An empty s, or one made only of blanks, gives an empty view.
    if (b == std::string_view::npos) return {};
    // For "  ab " with blanks " \t", b is 2 and the last non-blank is at 3, so the length is 3 - 2
    // + 1 = 2.
    return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

long long ParseDecimal(const char* psz, long long nMax) {
    while (*psz == ' ' || (*psz >= '\t' && *psz <= '\r')) ++psz;
    bool bNegative = false;
    if (*psz == '+' || *psz == '-') bNegative = *psz++ == '-';
    long long n = 0;
    // With nMax 255, "999" goes 9, then 99, then min(999, 255) = 255, and every further digit
    // keeps it at 255.
    for (; *psz >= '0' && *psz <= '9'; ++psz) n = std::min(n * 10 + (*psz - '0'), nMax);
    return bNegative ? -n : n;
}

std::optional<std::string> Utf16ToUtf8(std::u16string_view s, const char* pszLone) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        const bool bHigh = c >= 0xD800 && c < 0xDC00;
        // A high unit followed by a low one joins into one code point, and the low unit is
        // consumed: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (bHigh && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            if (!pszLone) return std::nullopt;
            out += pszLone;
            continue;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view s) {
    std::u16string out;
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char lead = static_cast<unsigned char>(s[i]);
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        // The length of the sequence a lead byte begins, and the range of its
        // second byte, which rules out overlong forms, surrogates and values
        // past U+10FFFF.
        size_t len = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            len = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            len = 3;
            if (lead == 0xE0) lo = 0xA0;
            if (lead == 0xED) hi = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            len = 4;
            if (lead == 0xF0) lo = 0x90;
            if (lead == 0xF4) hi = 0x8F;
        }
        // A byte that cannot lead (a continuation byte, C0, C1, F5 and up) leaves len 0. The loop
        // then does not run, n stays 1, and that one byte becomes U+FFFD.
        char32_t c = lead & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
        size_t n = 1;
        for (; len && n < len && i + n < s.size(); ++n) {
            const unsigned char b = static_cast<unsigned char>(s[i + n]);
            // A byte out of range ends the sequence without being consumed, so it is read again as
            // a lead byte: E2 82 41 gives U+FFFD for E2 82, then 'A'.
            if (b < (n == 1 ? lo : 0x80) || b > (n == 1 ? hi : 0xBF)) break;
            c = (c << 6) | (b & 0x3F);
        }
        i += n;
        if (n != len) {
            out += u'\uFFFD';
        } else if (c < 0x10000) {
            out += static_cast<char16_t>(c);
        } else {
            // Code points past U+FFFF become a high and a low surrogate, the reverse of the join
            // in Utf16ToUtf8.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

}  // namespace text
