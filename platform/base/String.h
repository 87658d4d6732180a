// Multibyte text in code page 932. A CString is a run of bytes that may hold
// NUL bytes; LPCTSTR conversion gives the bytes followed by a NUL, so C-string
// users see the text up to its first NUL.
#pragma once

#include <string>

#include "platform/base/Types.h"

class CString {
public:
    CString() = default;
    CString(LPCTSTR psz) : m_s(psz ? psz : "") {}  // NOLINT: implicit, as in the framework
    CString(const char* pch, int nLength) : m_s(pch, nLength > 0 ? static_cast<size_t>(nLength) : 0) {}
    explicit CString(std::string bytes) : m_s(std::move(bytes)) {}

    int GetLength() const { return static_cast<int>(m_s.size()); }
    BOOL IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    operator LPCTSTR() const { return m_s.c_str(); }  // NOLINT: implicit, as in the framework
    char GetAt(int i) const { return m_s.at(static_cast<size_t>(i)); }

    // printf-style formatting of code page 932 bytes ("%s", "%d").
    void Format(LPCTSTR lpszFormat, ...) __attribute__((format(printf, 2, 3)));

    CString& operator=(LPCTSTR psz) {
        m_s = psz ? psz : "";
        return *this;
    }
    CString& operator+=(const CString& s) {
        m_s += s.m_s;
        return *this;
    }
    CString& operator+=(LPCTSTR psz) {
        if (psz) m_s += psz;
        return *this;
    }
    friend CString operator+(CString a, const CString& b) {
        a += b;
        return a;
    }
    friend CString operator+(CString a, LPCTSTR b) {
        a += b;
        return a;
    }
    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    friend bool operator!=(const CString& a, const CString& b) { return a.m_s != b.m_s; }
    friend bool operator==(const CString& a, LPCTSTR b) { return a.m_s == (b ? b : ""); }
    friend bool operator!=(const CString& a, LPCTSTR b) { return !(a == b); }

    const std::string& Bytes() const { return m_s; }

private:
    std::string m_s;
};
