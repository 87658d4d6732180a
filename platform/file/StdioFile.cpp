// The text stream over a file, the same on every system: writes gather in a
// buffer, each LF as CR LF in text mode, and go out in large pieces.
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/file/File.h"

namespace {

// The most a stream holds before writing.
const size_t kStreamBuffer = 1024 * 1024;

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

// The text is measured a piece at a time, each piece written while it is
// still in the cache: a large page is read from memory once, not twice.
void CStdioFile::WriteString(LPCTSTR lpsz) {
    const size_t kPiece = 256 * 1024;
    for (size_t n = kPiece; lpsz && n == kPiece; lpsz += n) {
        n = strnlen(lpsz, kPiece);
        Write(lpsz, static_cast<UINT>(n));
    }
}

// The text goes into the buffer a line at a time, each LF as CR LF, and the
// buffer goes out whole. A buffer filled up is followed by a larger one, up
// to its limit, so that a page of some megabytes goes out in a few large
// writes, which on a journalling file system cost much less than many small
// ones, while a small page costs no large buffer.
void CStdioFile::Write(const void* lpBuf, UINT nCount) {
    if (!IsOpen()) ThrowNotOpen(CFileException::diskFull);
    const char* p = static_cast<const char*>(lpBuf);
    const char* const end = p + nCount;
    while (p < end) {
        if (m_nCapacity - m_nBuffered < 2) {
            Flush();
            // Every byte an LF would take twice the room.
            const size_t nWant =
                std::min(kStreamBuffer, std::max(4 * m_nCapacity, 2 * static_cast<size_t>(end - p) + 2));
            if (nWant > m_nCapacity) {
                m_pBuffer.reset();
                m_pBuffer.reset(new char[nWant]);
                m_nCapacity = nWant;
            }
        }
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
        e.m_strFileName = GetFilePath();
        throw;
    }
}

void CStdioFile::Abort() {
    m_nBuffered = 0;
    m_pBuffer.reset();
    m_nCapacity = 0;
    CFile::Abort();
}
