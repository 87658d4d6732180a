// The code page conversions over glibc's iconv.
#include <iconv.h>

#include <cerrno>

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

// Converts whole input; an invalid or incomplete sequence is replaced by
// `bad` and conversion goes on after `skip` bytes.
std::string Convert(const char* to, const char* from, const std::string& in, const std::string& bad, size_t skip) {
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
            size_t n = skip < inleft ? skip : inleft;
            inp += n;
            inleft -= n;
            iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

// Text of 7-bit bytes reads the same in code page 932 and in UTF-8: the
// usual file name converts without the cost of a converter.
bool IsAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

std::string ToUtf8(const std::string& s) { return IsAscii(s) ? s : Convert("UTF-8", "CP932", s, "\xEF\xBF\xBD", 1); }

std::string FromUtf8(const std::string& s) {
    if (IsAscii(s)) return s;
    // Skip one whole UTF-8 sequence of a character that has no code page 932 form.
    std::string out;
    size_t start = 0;
    while (start < s.size()) {
        std::string conv = Convert("CP932", "UTF-8", s.substr(start), std::string(1, '\x01'), 1);
        size_t bad = conv.find('\x01');
        if (bad == std::string::npos) {
            out += conv;
            break;
        }
        out += conv.substr(0, bad) + "?";
        // Re-find the failing point in the input by converting back.
        std::string done = ToUtf8(conv.substr(0, bad));
        size_t pos = start + done.size();
        unsigned char lead = static_cast<unsigned char>(s[pos]);
        size_t len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        start = pos + len;
    }
    return out;
}

std::u16string ToUtf16(const std::string& s) {
    std::string bytes = Convert("UTF-16LE", "CP932", s, std::string("\xFD\xFF", 2), 1);
    std::u16string out(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                       (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return out;
}

}  // namespace cp932
