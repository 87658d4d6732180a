// Small text helpers shared by the layer and the program. Case folding and
// blanks are ASCII only: they serve protocol and file-format words, never the
// program's Japanese texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace text {

char AsciiLower(char c);
bool IEquals(std::string_view a, std::string_view b);
bool IStartsWith(std::string_view s, std::string_view prefix);

// s without the characters of `blanks` at either end.
std::string_view Trim(std::string_view s, std::string_view blanks = " \t");

// A decimal number read as the C library's atol reads it: white space (blank,
// tab, line feed, vertical tab, form feed, carriage return), one optional
// sign, then digits up to the first other character; 0 without digits. The
// magnitude saturates at nMax, so that no digit string overflows.
long long ParseDecimal(const char* psz, long long nMax);

// UTF-16 as UTF-8, surrogate pairs joined. A lone surrogate makes the whole
// conversion fail, unless pszLone is given: that text then stands in its
// place.
std::optional<std::string> Utf16ToUtf8(std::u16string_view s, const char* pszLone = nullptr);

// UTF-8 as UTF-16. Bytes that are not UTF-8 (a stray continuation byte, a
// sequence cut short, an overlong form, a surrogate, a value past U+10FFFF)
// become U+FFFD, one for each maximal part of a sequence as Unicode
// recommends, and the bytes after them still convert.
std::u16string Utf8ToUtf16(std::string_view s);

}  // namespace text
