// The C run time's multibyte comparison in code page 932: characters are
// compared as wholes, and a lead byte standing directly before the
// terminating NUL is not counted (it ends the text).
#pragma once

#include <cstddef>
#include <functional>

#include "platform/base/Types.h"

int _mbscmp(const unsigned char* s1, const unsigned char* s2);
int _mbscmp(const char* s1, const char* s2);

// Gives up to nCount bytes at lpBuf and how many it gave, fewer only at the
// end of its bytes (as CFile::Read does).
typedef std::function<UINT(void* lpBuf, UINT nCount)> MbsReader;

// The most bytes MbsTextsEqual asks of a reader at a time.
const size_t MBS_TEXT_BLOCK = 64 * 1024;

// TRUE when the two texts that the readers give are equal as _mbscmp finds two
// texts equal. A text ends at its first NUL, or where its reader ends. Each
// text is read in turn through a fixed buffer of nBlock bytes (2 to
// MBS_TEXT_BLOCK), and only up to the first difference or NUL, so texts of
// any length cost the same memory. What a reader throws passes through.
BOOL MbsTextsEqual(const MbsReader& read1, const MbsReader& read2, size_t nBlock = MBS_TEXT_BLOCK);
