// Snapshot files of an entry named N, in the working directory: the fresh
// snapshot "N.dat" written by each check, the baseline "N.htc" it is
// compared with, and the previous version "N.old", the baseline that the last
// change replaced. All hold the page text up to its first NUL, LF stored as
// CR LF.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/CompareRules.h"
#include "engine/HttpFetcher.h"
#include "engine/WatchEntry.h"
#include "engine/WatchHost.h"
#include "platform/base/Mbs.h"
#include "platform/file/File.h"
#include "res/Texts.h"

namespace {

std::string EntryName(LPCTSTR lpszFileName) {
    const char* pDot = std::strrchr(lpszFileName, '.');
    return std::string(lpszFileName, pDot ? static_cast<size_t>(pDot - lpszFileName) : std::strlen(lpszFileName));
}

// Reads an open snapshot for MbsTextsEqual; a failed read raises the
// framework's file exception, as CFile::Read does.
MbsReader Reader(CFile& file) {
    return [&file](void* lpBuf, UINT nCount) { return file.Read(lpBuf, nCount); };
}
}  // namespace

// Snapshots must stay in the working directory and off the list file. The
// entry name behind a snapshot (its text before the last '.') is refused when
// the system would read the file name as one outside the directory (a
// folder, drive or device in it), or when its fresh snapshot would be the
// list file, as the system compares file names: then neither of its
// snapshots is written. Any other name is used as it is: "." and ".." give
// the ordinary files "..dat" and "...dat".
// Where the system folds case, two spellings of one name would share their
// snapshots and each pass would compare one entry's page with the other's:
// the first entry in list order keeps the name, a later one spelt otherwise
// gets no snapshots. Entries of the very same name share theirs.
BOOL CWatchHost::IsSnapshotName(LPCTSTR lpszFileName) {
    if (!AfxIsNameInFolder(lpszFileName)) return FALSE;
    const std::string entry = EntryName(lpszFileName);
    CString strFresh;
    strFresh.Format(TXT_FMT_FRESH, entry.c_str());
    if (AfxCompareFileNames(strFresh, TXT_LIST_FILE) == 0) return FALSE;
    CObArray& entries = GetEntries();
    for (int i = 0; i < entries.GetSize(); ++i) {
        LPCTSTR lpszOther = static_cast<CWatchEntry*>(entries.GetAt(i))->m_szName;
        if (AfxCompareFileNames(lpszOther, entry.c_str()) == 0) return std::strcmp(lpszOther, entry.c_str()) == 0;
    }
    return TRUE;
}

BOOL CWatchHost::FetchToFile(LPCTSTR url, LPCTSTR fileName) {
    // A page fetched ahead is for this one call: any later fetch in the same
    // step goes to the network, as it would without the pages ahead.
    CPagesAhead* pPages = std::exchange(m_pPagesAhead, nullptr);
    HINTERNET* phAhead = pPages ? pPages->GetAt(m_nPageAhead) : nullptr;
    if (!IsSnapshotName(fileName)) return FALSE;

    CHttpFetcher fetcher;
    fetcher.SetFailureText(CString(TXT_FAILURE_MARKER));
    CString strBody = phAhead ? fetcher.Read(*phAhead) : fetcher.Fetch(CString(url));
    if (_mbscmp(strBody, TXT_FAILURE_MARKER) == 0) return FALSE;

    CStdioFile file;
    if (!file.Open(fileName, CFile::modeCreate | CFile::modeWrite | CFile::typeText)) return FALSE;
    file.WriteString(strBody);
    file.Close();
    return TRUE;
}

std::vector<CString> CWatchHost::GetUrlsAhead(int nCount) {
    std::vector<CString> strUrls(static_cast<size_t>(nCount));
    for (int i = 0; i < nCount; ++i) {
        auto* pEntry = static_cast<CWatchEntry*>(GetEntries().GetAt(i));
        CString strFresh;
        strFresh.Format(TXT_FMT_FRESH, pEntry->m_szName);
        if (IsSnapshotName(strFresh)) strUrls[static_cast<size_t>(i)].Format(TXT_FMT_COPY, pEntry->m_szUrl);
    }
    return strUrls;
}

BOOL CWatchHost::FetchBaseline(CWatchEntry* pEntry) {
    CString strBaseline;
    strBaseline.Format(TXT_FMT_BASELINE, pEntry->m_szName);
    return FetchToFile(pEntry->m_szUrl, strBaseline);
}

int CWatchHost::CompareSnapshots(CWatchEntry* pEntry) {
    CString strBaseline;
    CString strFresh;
    strBaseline.Format(TXT_FMT_BASELINE, pEntry->m_szName);
    strFresh.Format(TXT_FMT_FRESH, pEntry->m_szName);
    if (!IsSnapshotName(strBaseline) || !IsSnapshotName(strFresh)) return 2;

    CFile baseline;
    BOOL bBaseline = baseline.Open(strBaseline, CFile::typeBinary | CFile::modeRead);
    if (!bBaseline) {
        // A baseline that exists but is held elsewhere also lands here: the
        // rename then meets it and fails.
        if (_access(strFresh, 0) == 0) {
            CFile::Rename(strFresh, strBaseline);
            return 0;
        }
        if (!FetchToFile(pEntry->m_szUrl, strBaseline)) return 2;
    }

    // Without a baseline before, the fresh snapshot was found missing above.
    CFile fresh;
    if (!bBaseline || !fresh.Open(strFresh, CFile::typeBinary | CFile::modeRead))
        return FetchToFile(pEntry->m_szUrl, strFresh) ? 0 : 2;

    // Read side by side through small buffers, only as far as the texts agree:
    // a large page costs no more memory than a small one.
    BOOL bEqual = MbsTextsEqual(Reader(baseline), Reader(fresh));
    baseline.Close();
    fresh.Close();
    // Bytes that differ may still count as the same page under the user's
    // rules; pages that are equal byte for byte never pay for the text.
    if (!bEqual && !m_compareRules.IsByteForByte() && baseline.Open(strBaseline, CFile::typeBinary | CFile::modeRead)) {
        if (fresh.Open(strFresh, CFile::typeBinary | CFile::modeRead)) {
            bEqual = SnapshotTextsEqual(Reader(baseline), Reader(fresh), m_compareRules);
            fresh.Close();
        }
        baseline.Close();
    }

    if (bEqual) return 0;
    // The baseline that the change replaces stays as the previous version,
    // for the difference window; the one before it goes. Each step leaves the
    // baseline or the fresh snapshot in place, so a failure stops short of
    // losing the current page.
    CString strPrevious;
    strPrevious.Format(TXT_FMT_PREVIOUS, pEntry->m_szName);
    if (IsSnapshotName(strPrevious)) {
        if (_access(strPrevious, 0) == 0) CFile::Remove(strPrevious);
        CFile::Rename(strBaseline, strPrevious);
    } else {
        CFile::Remove(strBaseline);
    }
    CFile::Rename(strFresh, strBaseline);
    return 1;
}
