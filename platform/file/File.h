// Files of the framework: CFile (binary, unbuffered) and CStdioFile (buffered,
// text mode writes LF as CR LF). Names are code page 932 and reach the
// operating system as UTF-8. Only Open reports failure by its result; every
// other failing call throws CFileException.
#pragma once

#include "platform/base/Exception.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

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
    };

    CFile() = default;
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens without sharing: while this object has the file open, another
    // Open of it (from this or another process) fails.
    virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual ULONGLONG GetLength() const;
    virtual void Flush();
    virtual void Close();
    // Closes without throwing; used on the way out of a failed operation.
    virtual void Abort();

    // Full path of the open file, code page 932.
    const CString& GetFilePath() const { return m_strFilePath; }

    static void Remove(LPCTSTR lpszFileName);
    // Fails (access denied) when the new name exists.
    static void Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName);

protected:
    int m_fd = -1;
    CString m_strFilePath;
};

class CStdioFile : public CFile {
public:
    CStdioFile() = default;
    ~CStdioFile() override;

    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    // Writes the text up to its first NUL; in text mode each LF goes out as CR LF.
    void WriteString(LPCTSTR lpsz);
    void Write(const void* lpBuf, UINT nCount) override;
    void Flush() override;
    void Close() override;
    void Abort() override;

private:
    void Put(const char* p, size_t n);
    std::string m_buffer;
    BOOL m_bText = FALSE;
};

// 0 when the file exists (mode 0), -1 otherwise.
int _access(LPCTSTR lpszPath, int nMode);
