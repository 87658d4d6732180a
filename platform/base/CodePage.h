// Conversion between code page 932 (the program's text) and the encodings of
// the libraries underneath: UTF-8 for file names and the C library, UTF-16 for
// the window system. Bytes that do not convert become U+FFFD one way and '?'
// the other (one for each character, or for each maximal part of a broken
// sequence), so a damaged name still reaches the screen.
//
// The system's own table of code page 932 decides which characters have a
// form: glibc's iconv (CodePageIconv.cpp) or Windows' (CodePageWin32.cpp).
// The two differ in a few characters only: glibc maps the JIS forms of some
// signs (U+301C, U+2212, U+00A5, ...) one way onto the code page's, and
// Windows reads byte 0x80 as U+0080.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cp932 {

std::string ToUtf8(const std::string& cp932);
std::string FromUtf8(const std::string& utf8);
std::u16string ToUtf16(const std::string& cp932);
std::string FromUtf16(const std::u16string& utf16);

// The lead bytes of double-byte characters.
inline bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Byte length of the longest prefix of at most maxBytes bytes that does not
// split a double-byte character.
size_t FitBytes(const std::string& cp932, size_t maxBytes);

}  // namespace cp932

// Pages come in the charset they name, not in the program's code page. A
// decoder turns the bytes of one such charset into UTF-16, fed piece by
// piece so that a large page never has to be held whole. Bytes that are no
// character of the charset become U+FFFD and the bytes after them still
// decode; nothing here fails or throws on bad input.
namespace charset {

// The charsets a label can name. The single- and multi-byte ones past UTF-16
// are the system's to decode (iconv's tables or Windows' code pages).
struct Charset;

class Decoder {
public:
    // A label as pages write it, in any case and with blanks around:
    // "utf-8", "Shift_JIS", "sjis", "x-sjis", "windows-31j", "euc-jp",
    // "iso-2022-jp", "windows-1252", "iso-8859-1", "us-ascii", "utf-16le",
    // "utf-16be", "gbk", "gb18030", "big5", "euc-kr", ...
    explicit Decoder(std::string_view label);
    // FALSE when the label names no charset this system decodes: the caller
    // chooses another, as such a decoder gives nothing.
    bool IsKnown() const { return m_pCharset != nullptr; }
    // The charset's usual name ("shift_jis" for "sjis"); "" when unknown.
    const char* Name() const;

    // Appends the UTF-16 of the bytes fed so far, up to a place where no
    // character can be cut in two; the rest waits for the next bytes.
    void Decode(std::string_view bytes, std::u16string& out);
    // Appends what is left: a sequence cut short by the end is U+FFFD.
    void Finish(std::u16string& out);

private:
    void DecodeUtf16(std::string_view bytes, bool bEnd, std::u16string& out);
    void DecodePiece(std::string_view piece, std::u16string& out);

    const Charset* m_pCharset;
    std::string m_pending;  // bytes after the last place where the text may be cut
    char m_cSet = 'B';      // ISO-2022-JP's set in use: 'B' ASCII, 'I' katakana, '$' JIS X 0208
    char16_t m_high = 0;    // UTF-16: a high surrogate waiting for its low half
};

// The whole of some bytes; nothing when the label names no charset the
// system decodes.
std::optional<std::u16string> ToUtf16(std::string_view label, std::string_view bytes);

}  // namespace charset
