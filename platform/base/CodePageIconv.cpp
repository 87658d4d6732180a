// The code page conversions over glibc's iconv.
#include <iconv.h>

#include <cerrno>

#include "platform/base/CharsetSystem.h"
#include "platform/base/CodePage.h"

namespace cp932 {
namespace {

// glibc names code page 932 "CP932": Shift-JIS with the vendor extensions,
// half-width katakana as single bytes 0xA1..0xDF.
struct Converter {
    iconv_t cd;
    Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    ~Converter() {
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    }
};

// Converts the whole input; where a character does not convert, `bad` stands
// in its place and conversion goes on after skip(rest of input, its length)
// bytes.
template <typename Skip>
std::string Convert(const char* to, const char* from, const std::string& in, const std::string& bad, Skip skip) {
    Converter c(to, from);
    if (c.cd == reinterpret_cast<iconv_t>(-1)) return std::string();
    std::string out;
    char buf[4096];
    char* inp = const_cast<char*>(in.data());
    size_t inleft = in.size();
    while (inleft > 0) {
        char* outp = buf;
        size_t outleft = sizeof buf;
        size_t r = iconv(c.cd, &inp, &inleft, &outp, &outleft);
        out.append(buf, static_cast<size_t>(outp - buf));
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            out += bad;
            size_t n = skip(inp, inleft);
            n = n < inleft ? n : inleft;
            inp += n;
            inleft -= n;
            iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

// The UTF-16 of bytes in iconv's charset `from`: U+FFFD for each byte that
// begins no character, and the bytes after it still convert.
std::u16string DecodeFrom(const char* from, const std::string& s) {
    std::string bytes = Convert("UTF-16LE", from, s, std::string("\xFD\xFF", 2), [](const char*, size_t) { return 1; });
    std::u16string out(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                       (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return out;
}

}  // namespace

std::u16string ToUtf16(const std::string& s) { return DecodeFrom("CP932", s); }

std::string FromUtf16(const std::u16string& s) {
    std::string bytes(s.size() * 2, '\0');
    for (size_t i = 0; i < s.size(); ++i) {
        bytes[2 * i] = static_cast<char>(s[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(s[i] >> 8);
    }
    // A surrogate pair is one character: one '?' for both halves.
    return Convert("CP932", "UTF-16LE", bytes, "?", [](const char* p, size_t left) -> size_t {
        auto unit = [p](size_t i) {
            return static_cast<unsigned>(static_cast<unsigned char>(p[i]) |
                                         (static_cast<unsigned char>(p[i + 1]) << 8));
        };
        if (left >= 4 && unit(0) >= 0xD800 && unit(0) < 0xDC00 && unit(2) >= 0xDC00 && unit(2) < 0xE000) return 4;
        return 2;
    });
}

}  // namespace cp932

namespace charset {

bool SystemDecodes(const Charset& charset) {
    iconv_t cd = iconv_open("UTF-16LE", charset.pszIconv);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    iconv_close(cd);
    return true;
}

void SystemDecode(const Charset& charset, const char* p, size_t n, std::u16string& out) {
    out += cp932::DecodeFrom(charset.pszIconv, std::string(p, n));
}

}  // namespace charset
