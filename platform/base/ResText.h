// A text of the program, written once in res/ in UTF-8 and held in code page
// 932 for the code that shows, sends or stores it.
#pragma once

#include <string>

#include "platform/base/Types.h"

class CResText {
public:
    explicit CResText(const char* utf8);
    operator LPCTSTR() const { return m_cp932.c_str(); }  // NOLINT: used where the literal stood
    LPCTSTR c_str() const { return m_cp932.c_str(); }
    const char* Utf8() const { return m_utf8; }

private:
    const char* m_utf8;
    std::string m_cp932;
};
