/*
 * Format measures with one vsnprintf and writes with a second over a copied argument list, since
 * the first pass uses up the original.
 */
#include "platform/base/String.h"

#include <cstdarg>
#include <cstdio>

void CString::Format(LPCTSTR lpszFormat, ...) {
    va_list args;
    va_start(args, lpszFormat);
    va_list again;
    va_copy(again, args);
    int n = std::vsnprintf(nullptr, 0, lpszFormat, args);
    va_end(args);
    std::string out;
    // A format error gives n < 0, which leaves the string empty, as empty output does.
    if (n > 0) {
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(&out[0], out.size(), lpszFormat, again);
        out.resize(static_cast<size_t>(n));
    }
    va_end(again);
    m_s = std::move(out);
}
