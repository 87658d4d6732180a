// The watch engine. It reaches the window only through the six pure virtual
// operations below, which the main window provides; everything else here is
// the engine's own work on watch entries, the list file and snapshot files in
// the working directory. Check results: 0 no change, 1 changed, 2 error.
#pragma once

#include <vector>

#include "engine/CompareRules.h"
#include "platform/base/ObArray.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CPagesAhead;
class CWatchEntry;

class CWatchHost {
public:
    virtual ~CWatchHost() = default;

    virtual CObArray& GetEntries() = 0;                                  // m_entries
    virtual int GetRowCount() = 0;                                       // rows of the list
    virtual void AddRow(LPCTSTR name, LPCTSTR url, LPCTSTR status) = 0;  // row at index GetRowCount()
    virtual void SetRowStatus(int row, LPCTSTR status) = 0;              // column 2
    virtual void SetTrayIcon(UINT resourceId) = 0;
    virtual void SetTrayTip(LPCTSTR tip) = 0;

    void LoadList();
    void SaveList();
    BOOL FetchToFile(LPCTSTR url, LPCTSTR fileName);
    BOOL FetchBaseline(CWatchEntry* pEntry);
    int CompareSnapshots(CWatchEntry* pEntry);
    void CheckAll(int bManual);
    // FALSE when no snapshot may be written or read under the name
    // (Snapshots.cpp).
    BOOL IsSnapshotName(LPCTSTR lpszFileName);

    // TRUE: a pass requests the pages of its entries side by side, a window
    // of entries ahead of its per-entry steps, which take them from there.
    // FALSE: each entry's step fetches its own page. Both give the same
    // outcome.
    BOOL m_bFetchAhead = TRUE;
    // When a fresh snapshot counts as the same page as the baseline; byte
    // for byte unless the user chose otherwise.
    CCompareRules m_compareRules;

private:
    // The pages the pass fetches ahead, and the one of them for the
    // FetchToFile call about to run, which takes it instead of going to the
    // network; null otherwise.
    CPagesAhead* m_pPagesAhead = nullptr;
    int m_nPageAhead = -1;
    // The URL that entry i's fresh snapshot is fetched from, or an empty one
    // when FetchToFile would fetch nothing for it.
    std::vector<CString> GetUrlsAhead(int nCount);
};
