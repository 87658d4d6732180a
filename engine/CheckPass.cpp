#include "engine/HttpFetcher.h"
#include "engine/WatchEntry.h"
#include "engine/WatchHost.h"
#include "platform/base/String.h"
#include "res/Texts.h"
#include "res/resource.h"

// A timed pass reports only news (changes and errors); a manual one also
// brings unchanged rows and the tray back to "no news". The tray shows the
// last outcome that touched it.
void CWatchHost::CheckAll(int bManual) {
    int nCount = GetRowCount();
    if (nCount <= 0) return;

    // The pages come side by side, so a pass costs about its slowest pages
    // rather than the sum of all; the steps below still run one entry after
    // another, in list order, each on its own entry's page as soon as it has
    // come, while the pages of a window of later entries come on.
    CPagesAhead pages(m_bFetchAhead ? GetUrlsAhead(nCount) : std::vector<CString>());
    for (int i = 0; i < nCount; ++i) {
        auto* pEntry = static_cast<CWatchEntry*>(GetEntries().GetAt(i));
        CString strUrl;
        CString strFresh;
        strUrl.Format(TXT_FMT_COPY, pEntry->m_szUrl);
        strFresh.Format(TXT_FMT_FRESH, pEntry->m_szName);

        m_pPagesAhead = &pages;
        m_nPageAhead = i;
        BOOL bFetched = FetchToFile(strUrl, strFresh);
        pages.Drop(i);  // the page is in its file: its memory goes before the comparison
        if (!bFetched) {
            SetRowStatus(i, TXT_ERROR);
            continue;
        }
        switch (CompareSnapshots(pEntry)) {
            case 1:
                pEntry->m_bUpdated = TRUE;
                SetTrayIcon(IDI_TRAY_UPDATED);
                SetTrayTip(TXT_TIP_UPDATED);
                SetRowStatus(i, TXT_UPDATED);
                break;
            case 2:
                SetTrayIcon(IDI_TRAY_ERROR);
                SetTrayTip(TXT_TIP_ERROR);
                SetRowStatus(i, TXT_ERROR);
                break;
            case 0:
                if (bManual == 1) {
                    SetTrayIcon(IDI_TRAY_NORMAL);
                    SetTrayTip(TXT_TIP_NO_NEWS);
                    SetRowStatus(i, TXT_NOT_UPDATED);
                }
                break;
        }
    }
}
