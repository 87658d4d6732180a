#include "platform/file/File.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/base/CodePage.h"

namespace {

const char kTempSuffix[] = ".tmp";
// The one place where a file name leaves code page 932 for the system.
std::string OsName(LPCTSTR lpszFileName) { return cp932::ToUtf8(lpszFileName ? lpszFileName : ""); }

// Opens a regular file and takes the no-sharing lock; -1 and errno otherwise.
int OpenLocked(const std::string& osName, int oflags, bool bLock) {
    int fd = ::open(osName.c_str(), oflags | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    struct stat st;
    int nError = 0;
    if (::fstat(fd, &st) != 0)
        nError = errno;
    else if (S_ISDIR(st.st_mode))
        nError = EISDIR;
    else if (bLock && ::flock(fd, LOCK_EX | LOCK_NB) != 0)
        nError = errno;
    if (nError == 0) return fd;
    ::close(fd);
    errno = nError;
    return -1;
}

// 0 when every byte went out; else the system's error, or 0 with bShort set
// when the system took fewer bytes without saying why.
int WriteAll(int fd, const void* lpBuf, size_t nCount, bool& bShort) {
    bShort = false;
    const char* p = static_cast<const char*>(lpBuf);
    while (nCount > 0) {
        ssize_t n = ::write(fd, p, nCount);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) {
            bShort = true;
            return 0;
        }
        p += n;
        nCount -= static_cast<size_t>(n);
    }
    return 0;
}

// The descriptor that CFile keeps as its handle value.
int Fd(std::intptr_t hFile) { return static_cast<int>(hFile); }

}  // namespace

// The name the user is shown: joined to the working directory unless absolute.
CString CFile::FullPath(LPCTSTR lpszFileName) {
    std::string name = lpszFileName ? lpszFileName : "";
    if (!name.empty() && name[0] == '/') return CString(name);
    char cwd[4096];
    if (!::getcwd(cwd, sizeof cwd)) return CString(name);
    std::string dir = cp932::FromUtf8(cwd);
    if (dir.empty() || dir.back() != '/') dir += '/';
    return CString(dir + name);
}

CFile::~CFile() { CloseDescriptor(); }

void CFile::CloseDescriptor() {
    // The temporary file goes while its lock is still held, so that no other
    // opener can have taken it over in between.
    if (!m_strTargetName.empty()) {
        ::unlink((m_strTargetName + kTempSuffix).c_str());
        m_strTargetName.clear();
    }
    if (m_hFile >= 0) ::close(Fd(m_hFile));
    if (m_hTarget >= 0) ::close(Fd(m_hTarget));
    m_hFile = -1;
    m_hTarget = -1;
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    Abort();
    std::string osName = OsName(lpszFileName);

    int oflags = O_RDONLY;
    if (nOpenFlags & modeReadWrite)
        oflags = O_RDWR;
    else if (nOpenFlags & modeWrite)
        oflags = O_WRONLY;
    if (nOpenFlags & modeCreate) oflags |= O_CREAT;
    // Not O_TRUNC: another holder's file must not be emptied before its lock is tested.
    bool bLock = (nOpenFlags & 0x70) != shareDenyNone;
    bool bReplace = (nOpenFlags & modeReplace) && (nOpenFlags & modeCreate) && oflags != O_RDONLY;

    auto fail = [&](int nError) {
        int cause = nError == EWOULDBLOCK ? CFileException::sharingViolation : CFileException::OsErrorToCause(nError);
        if (pError) *pError = CFileException(cause, nError, FullPath(lpszFileName));
        return FALSE;
    };

    if (bReplace) {
        // Hold the file being replaced, when it exists, so that a file another
        // opener holds is not replaced under it. It is held for writing, as an
        // open in place would be: a file this user may not write is not
        // replaced either.
        m_hTarget = OpenLocked(osName, O_WRONLY, bLock);
        if (m_hTarget < 0 && errno != ENOENT) return fail(errno);
        int fd = OpenLocked(osName + kTempSuffix, oflags, bLock);
        if (fd < 0) {
            int nError = errno;
            CloseDescriptor();
            return fail(nError);
        }
        m_hFile = fd;
        m_strTargetName = osName;
    } else {
        m_hFile = OpenLocked(osName, oflags, bLock);
        if (m_hFile < 0) return fail(errno);
    }
    if ((nOpenFlags & modeCreate) && !(nOpenFlags & modeNoTruncate) && ::ftruncate(Fd(m_hFile), 0) != 0) {
        int nError = errno;
        CloseDescriptor();
        return fail(nError);
    }
    // The full path is made when first asked for (a failure to report, as a
    // rule), which spares a successful open the question of the working
    // directory; the program never changes it.
    m_strFileName = lpszFileName ? lpszFileName : "";
    m_strFilePath.Empty();
    return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    if (m_hFile < 0) CFileException::Throw(CFileException::invalidFile, EBADF);
    char* p = static_cast<char*>(lpBuf);
    UINT nRead = 0;
    while (nRead < nCount) {
        ssize_t n = ::read(Fd(m_hFile), p + nRead, nCount - nRead);
        if (n < 0) {
            if (errno == EINTR) continue;
            CFileException::ThrowOsError(errno);
        }
        if (n == 0) break;
        nRead += static_cast<UINT>(n);
    }
    return nRead;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
    if (m_hFile < 0) ThrowNotOpen(CFileException::invalidFile);
    WriteOut(lpBuf, nCount, FALSE, FALSE);
}

BOOL CFile::IsOpen() const { return m_hFile >= 0; }

void CFile::ThrowNotOpen(int cause) const { ThrowWithPath(cause, EBADF); }

BOOL CFile::WriteOut(const void* lpBuf, size_t nCount, BOOL bDiskFull, BOOL bSilent) {
    bool bShort = false;
    int nError = WriteAll(Fd(m_hFile), lpBuf, nCount, bShort);
    if ((!bShort && nError == 0) || bSilent) return !bShort && nError == 0;
    if (bShort) nError = ENOSPC;
    ThrowWithPath(bDiskFull ? CFileException::diskFull : CFileException::OsErrorToCause(nError), nError);
}

ULONGLONG CFile::GetLength() const {
    struct stat st;
    if (m_hFile < 0) CFileException::Throw(CFileException::invalidFile, EBADF);
    if (::fstat(Fd(m_hFile), &st) != 0) CFileException::ThrowOsError(errno);
    return static_cast<ULONGLONG>(st.st_size);
}

void CFile::Flush() {
    if (m_hFile < 0) return;
    if (::fsync(Fd(m_hFile)) != 0) ThrowWithPath(CFileException::OsErrorToCause(errno), errno);
}

void CFile::Close() {
    if (m_hFile < 0) return;
    if (!m_strTargetName.empty()) {
        Commit();
        return;
    }
    int fd = Fd(m_hFile);
    m_hFile = -1;
    if (::close(fd) != 0 && errno != EINTR) CFileException::ThrowOsError(errno);
}

void CFile::Commit() {
    // Whatever fails, the destructor or the next Open removes the temporary file.
    if (::fsync(Fd(m_hFile)) != 0) ThrowWithPath(CFileException::OsErrorToCause(errno), errno);
    std::string temp = m_strTargetName + kTempSuffix;
    if (::rename(temp.c_str(), m_strTargetName.c_str()) != 0)
        ThrowWithPath(CFileException::OsErrorToCause(errno), errno);
    m_strTargetName.clear();
    CloseDescriptor();
}

void CFile::Abort() { CloseDescriptor(); }

BOOL CFile::GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus) {
    struct stat st;
    if (::stat(OsName(lpszFileName).c_str(), &st) != 0) return FALSE;
    rStatus.m_mtime = st.st_mtime;
    rStatus.m_size = static_cast<ULONGLONG>(st.st_size);
    return TRUE;
}

void CFile::Remove(LPCTSTR lpszFileName) {
    if (::unlink(OsName(lpszFileName).c_str()) != 0) CFileException::ThrowOsError(errno);
}

void CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName) {
    std::string from = OsName(lpszOldName);
    std::string to = OsName(lpszNewName);
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
    if (errno != EINVAL && errno != ENOSYS) CFileException::ThrowOsError(errno);
    // A file system without the no-replace rename: a hard link refuses an
    // existing name just as well.
    if (::link(from.c_str(), to.c_str()) != 0) CFileException::ThrowOsError(errno);
    if (::unlink(from.c_str()) != 0) {
        int nError = errno;
        ::unlink(to.c_str());
        CFileException::ThrowOsError(nError);
    }
}

// '/' is never a trail byte in code page 932, so a byte search finds only
// real separators.
BOOL AfxIsNameInFolder(LPCTSTR lpszName) { return lpszName && !std::strchr(lpszName, '/') ? TRUE : FALSE; }

int AfxCompareFileNames(LPCTSTR lpszName1, LPCTSTR lpszName2) { return std::strcmp(lpszName1, lpszName2); }

int _access(LPCTSTR lpszPath, int nMode) { return ::access(OsName(lpszPath).c_str(), nMode & 6) == 0 ? 0 : -1; }
