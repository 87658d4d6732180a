// Files of the framework: CFile (binary, unbuffered) and CStdioFile (buffered,
// text mode writes LF as CR LF). Names are code page 932; each backend
// converts them at one place to the system's form. Only Open reports failure by its result; every
// other failing call throws CFileException.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

#include "platform/base/Exception.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

struct CFileStatus {
    std::time_t m_mtime = 0;  // last written
    ULONGLONG m_size = 0;
};

class CFile : public CObject {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
        // With modeCreate: the writes go to NAME.tmp beside the file, and only
        // Close puts it in NAME's place (flushed to disk, then renamed over
        // it). A failure on the way, Abort or destruction without Close
        // removes NAME.tmp and leaves NAME as it was. Failures name NAME.
        modeReplace = 0x10000,
    };

    CFile() = default;
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens without sharing: while this object has the file open, another
    // Open of it (from this or another process) fails. On POSIX systems the
    // lock is advisory (flock), which every copy of the program honours; on
    // Windows it is the share mode 0, which every opener honours. A directory
    // does not open. modeCreate empties an existing file only once the file
    // is held.
    virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    // Reads until nCount bytes or the end of the file; 0 at the end.
    virtual UINT Read(void* lpBuf, UINT nCount);
    // Writes all nCount bytes; a failure carries the file's full path.
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual ULONGLONG GetLength() const;
    // Puts what was written on the disk (fsync).
    virtual void Flush();
    // A failure carries the system's error and no file name.
    virtual void Close();
    // Closes without throwing; used on the way out of a failed operation.
    virtual void Abort();

    // Full path of the open file, code page 932.
    const CString& GetFilePath() const;

    // FALSE when there is no such file.
    static BOOL GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus);
    static void Remove(LPCTSTR lpszFileName);
    // Fails (access denied) when the new name exists.
    static void Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName);

protected:
    [[noreturn]] void ThrowWithPath(int cause, int nOsError) const;
    // The name the user is shown: the file's full path, made by the backend.
    static CString FullPath(LPCTSTR lpszFileName);
    void CloseDescriptor();
    BOOL IsOpen() const;
    // Raises the cause with the system's error for a file that is not open.
    [[noreturn]] void ThrowNotOpen(int cause) const;
    // Writes every byte. On failure raises the cause of the system's error,
    // or diskFull with bDiskFull; with bSilent it returns FALSE instead.
    BOOL WriteOut(const void* lpBuf, size_t nCount, BOOL bDiskFull, BOOL bSilent);

    // The open file as the backend holds it: a descriptor or a handle, -1
    // when none (which is also Windows' INVALID_HANDLE_VALUE).
    std::intptr_t m_hFile = -1;
    CString m_strFileName;          // as given to Open
    mutable CString m_strFilePath;  // made from it when first asked for

private:
    void Commit();

    // Set while a modeReplace file is open: the name of the file being
    // replaced, in the form the backend keeps it, and the descriptor or
    // handle that holds it when it exists.
    std::string m_strTargetName;
    std::intptr_t m_hTarget = -1;
};

class CStdioFile : public CFile {
public:
    CStdioFile() = default;
    // Writes out what the buffer holds, silently; Close reports failures.
    ~CStdioFile() override;

    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    // Writes the text up to its first NUL; in text mode each LF goes out as CR LF.
    void WriteString(LPCTSTR lpsz);
    void Write(const void* lpBuf, UINT nCount) override;
    // Empties the stream's buffer into the file (not to the disk).
    void Flush() override;
    void Close() override;
    void Abort() override;

private:
    std::unique_ptr<char[]> m_pBuffer;  // from the first write until closed
    size_t m_nCapacity = 0;
    size_t m_nBuffered = 0;
    BOOL m_bText = FALSE;
};

// 0 when the file exists (mode 0) or allows the access asked for (2 write,
// 4 read, 6 both), -1 otherwise.
int _access(LPCTSTR lpszPath, int nMode);

// TRUE when the system reads the name as a file of the working directory
// itself: no folder separator, drive or stream in it, and no device's name
// (the names "." and ".." are the caller's to judge).
BOOL AfxIsNameInFolder(LPCTSTR lpszName);

// 0 when the system takes the two names for one file's name, as its file
// system compares them (byte for byte on POSIX; case-insensitively on
// Windows), less or more than 0 otherwise.
int AfxCompareFileNames(LPCTSTR lpszName1, LPCTSTR lpszName2);
