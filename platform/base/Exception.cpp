/*
 * Throws the framework's failures as objects; ThrowOsError takes the cause from the system error
 * number and keeps that number beside it.
 */
#include "platform/base/Exception.h"

void CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName) {
    throw CFileException(OsErrorToCause(lOsError), lOsError, lpszFileName);
}

void CFileException::Throw(int cause, LONG lOsError, LPCTSTR lpszFileName) {
    throw CFileException(cause, lOsError, lpszFileName);
}

void AfxThrowMemoryException() { throw CMemoryException(); }
