// The text stream over a file, the same on every system: writes gather in a
// buffer, each LF as CR LF in text mode, and go out in large pieces.
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/file/File.h"

namespace {

// The most a stream holds before writing: a page of some megabytes goes out
// in one system call, which on a journalling file system costs much less
// than many small ones.
const size_t kStreamBuffer = 4 * 1024 * 1024;

}  // namespace

CStdioFile::~CStdioFile() {
    if (IsOpen() && m_nBuffered > 0) WriteOut(m_pBuffer.get(), m_nBuffered, TRUE, TRUE);
}

BOOL CStdioFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    m_nBuffered = 0;
    if (!CFile::Open(lpszFileName, nOpenFlags, pError)) return FALSE;
    m_bText = (nOpenFlags & typeBinary) == 0;
    return TRUE;
}

void CStdioFile::WriteString(LPCTSTR lpsz) {
    if (lpsz) Write(lpsz, static_cast<UINT>(std::strlen(lpsz)));
}

// The text goes into the buffer a line at a time, each LF as CR LF, and the
// buffer goes out whole: a page costs a few large writes whatever its lines.
void CStdioFile::Write(const void* lpBuf, UINT nCount) {
    if (!IsOpen()) ThrowNotOpen(CFileException::diskFull);
    // The buffer fits what is written, up to its limit: a small page does
    // not cost megabytes. Every byte an LF takes twice the room.
    const size_t nWant = std::min(kStreamBuffer, 2 * static_cast<size_t>(nCount) + 2);
    if (m_nBuffered == 0 && m_nCapacity < nWant) {
        m_pBuffer.reset();
        m_pBuffer.reset(new char[nWant]);
        m_nCapacity = nWant;
    }
    const char* p = static_cast<const char*>(lpBuf);
    const char* const end = p + nCount;
    while (p < end) {
        if (m_nCapacity - m_nBuffered < 2) Flush();
        char* const out = m_pBuffer.get() + m_nBuffered;
        // Room for the piece and, when it ends in LF, the CR before it.
        const size_t nPiece = std::min(static_cast<size_t>(end - p), m_nCapacity - m_nBuffered - 1);
        const char* lf = m_bText ? static_cast<const char*>(std::memchr(p, '\n', nPiece)) : nullptr;
        const size_t nCopy = lf ? static_cast<size_t>(lf - p) : nPiece;
        std::memcpy(out, p, nCopy);
        m_nBuffered += nCopy;
        p += nCopy;
        if (lf) {
            out[nCopy] = '\r';
            out[nCopy + 1] = '\n';
            m_nBuffered += 2;
            ++p;
        }
    }
}

void CStdioFile::Flush() {
    if (!IsOpen() || m_nBuffered == 0) return;
    // What did not go out is lost either way; a second attempt would only
    // report the same failure again from the destructor.
    const size_t nBuffered = std::exchange(m_nBuffered, 0);
    WriteOut(m_pBuffer.get(), nBuffered, TRUE, FALSE);
}

void CStdioFile::Close() {
    if (!IsOpen()) return;
    Flush();
    m_pBuffer.reset();
    m_nCapacity = 0;
    try {
        CFile::Close();
    } catch (CFileException& e) {
        // A stream reports every failure of its closing as a full disk.
        e.m_cause = CFileException::diskFull;
        e.m_strFileName = m_strFilePath;
        throw;
    }
}

void CStdioFile::Abort() {
    m_nBuffered = 0;
    m_pBuffer.reset();
    m_nCapacity = 0;
    CFile::Abort();
}
