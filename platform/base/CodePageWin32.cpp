// The code page conversions over the system's own table of code page 932,
// whatever the system's ANSI code page is.
#include <climits>

#include "platform/base/CharsetSystem.h"
#include "platform/base/CodePage.h"
#include "platform/base/Types.h"

namespace cp932 {
namespace {

const UINT kCodePage = 932;

const wchar_t* Wide(const char16_t* p) { return reinterpret_cast<const wchar_t*>(p); }
wchar_t* Wide(char16_t* p) { return reinterpret_cast<wchar_t*>(p); }

// The UTF-16 of n bytes that are all valid in the code page; nothing
// otherwise.
bool Decode(UINT nCodePage, const char* p, size_t n, std::u16string& out) {
    if (n > INT_MAX) return false;
    const int cch = MultiByteToWideChar(nCodePage, MB_ERR_INVALID_CHARS, p, static_cast<int>(n), nullptr, 0);
    if (cch <= 0) return false;
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(cch));
    MultiByteToWideChar(nCodePage, MB_ERR_INVALID_CHARS, p, static_cast<int>(n), Wide(&out[at]), cch);
    // The system's table of code page 932 passes the single byte 0x80
    // through as U+0080, where the code page has no character; text read on
    // either system must agree.
    if (nCodePage == kCodePage && out.find(u'\u0080', at) != std::u16string::npos) {
        out.resize(at);
        return false;
    }
    return true;
}

// Appends the whole text at once when it is all valid; otherwise one
// character at a time, as the system's own replacement character differs
// from U+FFFD. A character is the shortest run of bytes (at most four) that
// decodes: no character of these code pages begins with another.
void DecodeAll(UINT nCodePage, const char* p, size_t n, std::u16string& out) {
    if (n == 0 || Decode(nCodePage, p, n, out)) return;
    for (size_t i = 0; i < n;) {
        size_t len = 1;
        while (len <= 4 && i + len <= n && !Decode(nCodePage, p + i, len, out)) ++len;
        if (len <= 4 && i + len <= n) {
            i += len;
        } else {
            out += u'\uFFFD';
            ++i;
        }
    }
}

// The code page 932 form of n UTF-16 units; nothing when any of them has none.
bool Encode(const char16_t* p, size_t n, std::string& out) {
    if (n > INT_MAX) return false;
    BOOL bUsedDefault = FALSE;
    const int cb = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, Wide(p), static_cast<int>(n), nullptr, 0,
                                       nullptr, &bUsedDefault);
    if (cb <= 0 || bUsedDefault) return false;
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(cb));
    WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, Wide(p), static_cast<int>(n), &out[at], cb, nullptr, nullptr);
    return true;
}

}  // namespace

std::u16string ToUtf16(const std::string& s) {
    std::u16string out;
    DecodeAll(kCodePage, s.data(), s.size(), out);
    return out;
}

// The whole text at once when it all has a form; otherwise one character
// at a time, a surrogate pair as one character, one '?' for both halves.
std::string FromUtf16(const std::u16string& s) {
    std::string out;
    if (s.empty() || Encode(s.data(), s.size(), out)) return out;
    for (size_t i = 0; i < s.size();) {
        const bool bPair =
            s[i] >= 0xD800 && s[i] < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000;
        const size_t len = bPair ? 2 : 1;
        if (!Encode(&s[i], len, out)) out += '?';
        i += len;
    }
    return out;
}

}  // namespace cp932

namespace charset {

bool SystemDecodes(const Charset& charset) { return IsValidCodePage(charset.nCodePage) != FALSE; }

void SystemDecode(const Charset& charset, const char* p, size_t n, std::u16string& out) {
    cp932::DecodeAll(charset.nCodePage, p, n, out);
}

}  // namespace charset
