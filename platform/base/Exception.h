// Framework failures. The program's own code never throws or catches these:
// the layer's message dispatch reports them (see platform/ui).
#pragma once

#include "platform/base/Object.h"
#include "platform/base/String.h"

class CException : public CObject {
public:
    ~CException() override = default;
};

class CMemoryException : public CException {};

class CFileException : public CException {
public:
    enum {
        none,
        generic,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    explicit CFileException(int cause = none, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr)
        : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszFileName ? lpszFileName : "") {}

    // Maps the system's error number (errno, or GetLastError() on Windows) to
    // the cause whose text the user is shown.
    static int OsErrorToCause(LONG lOsError);
    [[noreturn]] static void ThrowOsError(LONG lOsError, LPCTSTR lpszFileName = nullptr);
    [[noreturn]] static void Throw(int cause, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;  // code page 932; empty when the operation knows no name
};

[[noreturn]] void AfxThrowMemoryException();
