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

#include <string>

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
