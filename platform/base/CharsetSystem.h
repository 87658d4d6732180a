// What a system gives the charset decoders of CodePage.h: its own decoding of
// a charset's bytes, one piece at a time. The shared part (CodePage.cpp)
// knows the labels, decodes the Unicode forms itself and cuts the text into
// pieces that split no character; each backend decodes such a piece.
#pragma once

#include <cstddef>
#include <string>

namespace charset {

enum class Form {
    kUtf8,
    kUtf16Le,
    kUtf16Be,
    kSystem,     // the system's table
    kIso2022Jp,  // read into code page 932 here, then the system's table of that
};

struct Charset {
    const char* pszName;  // the usual name
    Form form;
    const char* pszIconv;  // glibc iconv's name, for kSystem
    unsigned nCodePage;    // Windows' code page, for kSystem
};

// TRUE when the system has a table for the charset.
bool SystemDecodes(const Charset& charset);

// Appends the UTF-16 of n bytes that end where a character ends (or a
// broken sequence). U+FFFD stands for each byte that begins no character of
// the charset, and decoding goes on with the byte after it. (The shared part
// then takes a C1 control, U+0080..U+009F, for no character: some of
// Windows' tables give one where iconv's have none.)
void SystemDecode(const Charset& charset, const char* p, size_t n, std::u16string& out);

}  // namespace charset
