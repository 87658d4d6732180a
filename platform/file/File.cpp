// What a file is the same on every system: its full path, made from the
// name it was opened with when first asked for, and the failures that carry it.
#include "platform/file/File.h"

void CFile::ThrowWithPath(int cause, int nOsError) const { CFileException::Throw(cause, nOsError, GetFilePath()); }

const CString& CFile::GetFilePath() const {
    if (m_strFilePath.IsEmpty()) m_strFilePath = FullPath(m_strFileName);
    return m_strFilePath;
}
