#include "platform/file/File.h"

#include <cstring>
#include <string>

#include "platform/base/CodePage.h"

namespace {

const char kTempSuffix[] = ".tmp";

// The one place where a file name leaves code page 932 for the system: the
// wide APIs take it whatever the system's own code page is.
std::wstring OsName(const std::string& name) {
    std::u16string wide = cp932::ToUtf16(name);
    return std::wstring(wide.begin(), wide.end());
}
std::wstring OsName(LPCTSTR lpszFileName) { return OsName(std::string(lpszFileName ? lpszFileName : "")); }

HANDLE Handle(std::intptr_t hFile) { return reinterpret_cast<HANDLE>(hFile); }
std::intptr_t Value(HANDLE h) { return reinterpret_cast<std::intptr_t>(h); }

// Opens a file (never a directory) with the share mode the flags ask for:
// 0 unless the caller shares it.
HANDLE OpenFile(const std::wstring& name, DWORD nAccess, DWORD nDisposition, bool bShare) {
    const DWORD nShare = bShare ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE : 0;
    return ::CreateFileW(name.c_str(), nAccess, nShare, nullptr, nDisposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

// The name the user is shown: the full path, as the system forms it.
CString CFile::FullPath(LPCTSTR lpszFileName) {
    std::wstring name = OsName(lpszFileName);
    DWORD nSize = ::GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (nSize == 0) return CString(lpszFileName ? lpszFileName : "");
    std::wstring full(nSize, L'\0');
    nSize = ::GetFullPathNameW(name.c_str(), nSize, &full[0], nullptr);
    full.resize(nSize);
    return CString(cp932::FromUtf16(std::u16string(full.begin(), full.end())));
}

CFile::~CFile() { CloseDescriptor(); }

void CFile::CloseDescriptor() {
    // The temporary file is marked for deletion through its own handle, so
    // that the share mode 0 that keeps others out does not keep it alive.
    if (!m_strTargetName.empty()) {
        if (m_hFile != -1) {
            FILE_DISPOSITION_INFO info{};
            info.DeleteFile = TRUE;
            ::SetFileInformationByHandle(Handle(m_hFile), FileDispositionInfo, &info, sizeof info);
        } else {
            ::DeleteFileW(OsName(m_strTargetName + kTempSuffix).c_str());
        }
        m_strTargetName.clear();
    }
    if (m_hFile != -1) ::CloseHandle(Handle(m_hFile));
    if (m_hTarget != -1) ::CloseHandle(Handle(m_hTarget));
    m_hFile = -1;
    m_hTarget = -1;
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    Abort();
    const std::string name = lpszFileName ? lpszFileName : "";
    const std::wstring osName = OsName(name);

    DWORD nAccess = GENERIC_READ;
    if (nOpenFlags & modeReadWrite)
        nAccess = GENERIC_READ | GENERIC_WRITE;
    else if (nOpenFlags & modeWrite)
        nAccess = GENERIC_WRITE;
    DWORD nDisposition = OPEN_EXISTING;
    // With share mode 0 the system refuses a held file before it empties it.
    if (nOpenFlags & modeCreate) nDisposition = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    const bool bShare = (nOpenFlags & 0x70) == shareDenyNone;
    const bool bReplace = (nOpenFlags & modeReplace) && (nOpenFlags & modeCreate) && nAccess != GENERIC_READ;

    auto fail = [&](DWORD nError) {
        if (pError) *pError = CFileException(CFileException::OsErrorToCause(nError), nError, FullPath(lpszFileName));
        return FALSE;
    };

    if (bReplace) {
        // Hold the file being replaced, when it exists, so that a file another
        // opener holds is not replaced under it. It is held for writing, as an
        // open in place would be: a read-only file is not replaced either.
        HANDLE hTarget = OpenFile(osName, GENERIC_WRITE, OPEN_EXISTING, bShare);
        if (hTarget == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_NOT_FOUND) return fail(::GetLastError());
        m_hTarget = Value(hTarget);
        // DELETE lets a failed save remove the temporary file through its handle.
        HANDLE h = OpenFile(OsName(name + kTempSuffix), nAccess | DELETE, nDisposition, bShare);
        if (h == INVALID_HANDLE_VALUE) {
            DWORD nError = ::GetLastError();
            CloseDescriptor();
            return fail(nError);
        }
        m_hFile = Value(h);
        m_strTargetName = name;
    } else {
        HANDLE h = OpenFile(osName, nAccess, nDisposition, bShare);
        if (h == INVALID_HANDLE_VALUE) return fail(::GetLastError());
        m_hFile = Value(h);
    }
    // The full path is made when first asked for (a failure to report, as a
    // rule), which spares a successful open the question of the working
    // directory; the program never changes it.
    m_strFileName = lpszFileName ? lpszFileName : "";
    m_strFilePath.Empty();
    return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    if (m_hFile == -1) CFileException::Throw(CFileException::invalidFile, ERROR_INVALID_HANDLE);
    char* p = static_cast<char*>(lpBuf);
    UINT nRead = 0;
    while (nRead < nCount) {
        DWORD n = 0;
        if (!::ReadFile(Handle(m_hFile), p + nRead, nCount - nRead, &n, nullptr))
            CFileException::ThrowOsError(::GetLastError());
        if (n == 0) break;
        nRead += n;
    }
    return nRead;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
    if (m_hFile == -1) ThrowNotOpen(CFileException::invalidFile);
    WriteOut(lpBuf, nCount, FALSE, FALSE);
}

BOOL CFile::IsOpen() const { return m_hFile != -1; }

void CFile::ThrowNotOpen(int cause) const { ThrowWithPath(cause, ERROR_INVALID_HANDLE); }

BOOL CFile::WriteOut(const void* lpBuf, size_t nCount, BOOL bDiskFull, BOOL bSilent) {
    const char* p = static_cast<const char*>(lpBuf);
    DWORD nError = NO_ERROR;
    while (nCount > 0) {
        const DWORD nPiece = nCount > 0x40000000 ? 0x40000000 : static_cast<DWORD>(nCount);
        DWORD n = 0;
        if (!::WriteFile(Handle(m_hFile), p, nPiece, &n, nullptr)) {
            nError = ::GetLastError();
            break;
        }
        // The system took nothing and gave no reason: the disk has no room.
        if (n == 0) {
            nError = ERROR_DISK_FULL;
            break;
        }
        p += n;
        nCount -= n;
    }
    if (nError == NO_ERROR || bSilent) return nError == NO_ERROR;
    ThrowWithPath(bDiskFull ? CFileException::diskFull : CFileException::OsErrorToCause(nError), nError);
}

ULONGLONG CFile::GetLength() const {
    if (m_hFile == -1) CFileException::Throw(CFileException::invalidFile, ERROR_INVALID_HANDLE);
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(Handle(m_hFile), &size)) CFileException::ThrowOsError(::GetLastError());
    return static_cast<ULONGLONG>(size.QuadPart);
}

void CFile::Flush() {
    if (m_hFile == -1) return;
    if (!::FlushFileBuffers(Handle(m_hFile))) {
        DWORD nError = ::GetLastError();
        ThrowWithPath(CFileException::OsErrorToCause(nError), nError);
    }
}

void CFile::Close() {
    if (m_hFile == -1) return;
    if (!m_strTargetName.empty()) {
        Commit();
        return;
    }
    HANDLE h = Handle(m_hFile);
    m_hFile = -1;
    if (!::CloseHandle(h)) CFileException::ThrowOsError(::GetLastError());
}

void CFile::Commit() {
    // Whatever fails, the destructor or the next Open removes the temporary file.
    Flush();
    // The system replaces only a file nobody holds open, this object included.
    ::CloseHandle(Handle(m_hFile));
    m_hFile = -1;
    if (m_hTarget != -1) ::CloseHandle(Handle(m_hTarget));
    m_hTarget = -1;
    const std::wstring target = OsName(m_strTargetName);
    const std::wstring temp = OsName(m_strTargetName + kTempSuffix);
    if (!::MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DWORD nError = ::GetLastError();
        ThrowWithPath(CFileException::OsErrorToCause(nError), nError);
    }
    m_strTargetName.clear();
}

void CFile::Abort() { CloseDescriptor(); }

BOOL CFile::GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(OsName(lpszFileName).c_str(), GetFileExInfoStandard, &data)) return FALSE;
    // FILETIME counts 100 ns from 1601; time_t seconds from 1970.
    const ULONGLONG nTicks =
        (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    rStatus.m_mtime = static_cast<std::time_t>(nTicks / 10000000ULL) - 11644473600LL;
    rStatus.m_size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return TRUE;
}

void CFile::Remove(LPCTSTR lpszFileName) {
    if (!::DeleteFileW(OsName(lpszFileName).c_str())) CFileException::ThrowOsError(::GetLastError());
}

void CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName) {
    // Without MOVEFILE_REPLACE_EXISTING an existing new name is refused.
    if (!::MoveFileW(OsName(lpszOldName).c_str(), OsName(lpszNewName).c_str()))
        CFileException::ThrowOsError(::GetLastError());
}

// The system reads both slashes as separators and a colon as a drive's or a
// stream's; a backslash that is a double-byte character's second byte is
// none. The devices' names stand for the device with any extension ("nul.htc"
// is NUL), whatever their case.
BOOL AfxIsNameInFolder(LPCTSTR lpszName) {
    if (!lpszName) return FALSE;
    const std::string name = lpszName;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '/' || c == '\\' || c == ':') return FALSE;
        if (cp932::IsLeadByte(static_cast<unsigned char>(c)) && i + 1 < name.size()) ++i;
    }
    std::string base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    for (char& c : base)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (base == device) return FALSE;
    const bool bNumbered = base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
                           base[3] >= '1' && base[3] <= '9';
    return bNumbered ? FALSE : TRUE;
}

// The file system folds case with the system's own upper-case table, which
// CompareStringOrdinal uses when told to ignore case. A fold keeps every
// character of code page 932 in its class (one byte or two), so names of
// different lengths never fold alike: a long list compares cheaply.
int AfxCompareFileNames(LPCTSTR lpszName1, LPCTSTR lpszName2) {
    const int nCompare = std::strcmp(lpszName1, lpszName2);
    if (nCompare == 0 || std::strlen(lpszName1) != std::strlen(lpszName2)) return nCompare;
    const std::wstring name1 = OsName(lpszName1);
    const std::wstring name2 = OsName(lpszName2);
    switch (::CompareStringOrdinal(name1.c_str(), static_cast<int>(name1.size()), name2.c_str(),
                                   static_cast<int>(name2.size()), TRUE)) {
        case CSTR_EQUAL:
            return 0;
        case CSTR_LESS_THAN:
            return -1;
        default:
            return 1;
    }
}

int _access(LPCTSTR lpszPath, int nMode) {
    const DWORD nAttributes = ::GetFileAttributesW(OsName(lpszPath).c_str());
    if (nAttributes == INVALID_FILE_ATTRIBUTES) return -1;
    // A read-only file refuses writing; a folder's read-only mark means nothing.
    if ((nMode & 2) && (nAttributes & FILE_ATTRIBUTE_READONLY) && !(nAttributes & FILE_ATTRIBUTE_DIRECTORY)) return -1;
    return 0;
}
