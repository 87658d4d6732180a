// The list file "pelkin.dat": one record of 2056 bytes per entry, in list
// order, with no header or count. A record, integers little-endian:
//   0     4  header word, 0x0041C95C when written, not examined when read
//   4  1024  m_szUrl, NUL-terminated, zero after the NUL
//   1028 1024  m_szName, likewise
//   2052  4  m_bUpdated
#include <cstring>
#include <memory>

#include "engine/WatchEntry.h"
#include "engine/WatchHost.h"
#include "platform/file/File.h"
#include "res/Texts.h"

namespace {

const DWORD kHeaderWord = 0x0041C95C;
const size_t kUrlOffset = 4;
const size_t kNameOffset = 1028;
const size_t kFlagOffset = 2052;
const size_t kFieldSize = 1024;
const UINT kRecordSize = 2056;

DWORD GetLe32(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
           static_cast<DWORD>(p[3]) << 24;
}

void PutLe32(BYTE* p, DWORD n) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(n >> (8 * i));
}

// Copies a text field up to its NUL; a field without one ends at its last
// byte, which becomes the NUL. The destination is zero beyond the text.
void CopyField(void* pDest, const void* pSrc) {
    const char* src = static_cast<const char*>(pSrc);
    size_t n = strnlen(src, kFieldSize - 1);
    std::memset(pDest, 0, kFieldSize);
    std::memcpy(pDest, src, n);
}

}  // namespace

void CWatchHost::LoadList() {
    CFile file;
    if (!file.Open(TXT_LIST_FILE, CFile::typeBinary | CFile::modeRead)) return;

    BYTE record[kRecordSize];
    for (;;) {
        // A short last record (a cut file) reads as zero where bytes are missing.
        std::memset(record, 0, sizeof record);
        if (file.Read(record, kRecordSize) == 0) break;
        auto pEntry = std::make_unique<CWatchEntry>();
        CopyField(pEntry->m_szUrl, record + kUrlOffset);
        CopyField(pEntry->m_szName, record + kNameOffset);
        pEntry->m_bUpdated = static_cast<BOOL>(GetLe32(record + kFlagOffset));
        CWatchEntry* p = pEntry.get();
        GetEntries().Add(pEntry.release());
        AddRow(p->m_szName, p->m_szUrl, TXT_NOT_UPDATED);
    }
    file.Close();
}

void CWatchHost::SaveList() {
    int nCount = GetRowCount();
    // The records go to a file beside the list file, which takes its place
    // only once all of them are on the disk: a failed save keeps the
    // previous list whole.
    CFile file;
    if (!file.Open(TXT_LIST_FILE, CFile::typeBinary | CFile::modeCreate | CFile::modeWrite | CFile::modeReplace))
        return;

    BYTE record[kRecordSize];
    for (int i = 0; i < nCount; ++i) {
        const auto* pEntry = static_cast<const CWatchEntry*>(GetEntries().GetAt(i));
        PutLe32(record, kHeaderWord);
        CopyField(record + kUrlOffset, pEntry->m_szUrl);
        CopyField(record + kNameOffset, pEntry->m_szName);
        PutLe32(record + kFlagOffset, static_cast<DWORD>(pEntry->m_bUpdated));
        file.Write(record, kRecordSize);
    }
    file.Close();
}
