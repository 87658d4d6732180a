// Fetches one page body per object. Failure is in-band: Fetch returns a copy
// of the failure text set with SetFailureText.
#pragma once

#include <vector>

#include "platform/base/String.h"
#include "platform/inet/Inet.h"

class CHttpFetcher {
public:
    CHttpFetcher();
    virtual ~CHttpFetcher();
    CHttpFetcher(const CHttpFetcher&) = delete;
    CHttpFetcher& operator=(const CHttpFetcher&) = delete;

    void SetFailureText(CString strFailure);
    CString Fetch(const CString& strUrl);
    // What Fetch would have given, for a page whose response came ahead
    // (CPagesAhead); a null response is a request that failed.
    CString Read(HINTERNET hResponse);

private:
    friend class CPagesAhead;

    CString m_strFailure;
    HINTERNET m_hInternet;
};

// Pages requested side by side, each as Fetch requests one, and handed over
// in list order as they come: asking for page i waits for it while the later
// ones go on, and lets the pages up to a window ahead of it start. Only the
// window's pages are held at once, whatever the number of URLs; the object
// ends every transfer still running when it goes.
class CPagesAhead {
public:
    explicit CPagesAhead(const std::vector<CString>& strUrls);  // an empty URL asks for nothing
    ~CPagesAhead();
    CPagesAhead(const CPagesAhead&) = delete;
    CPagesAhead& operator=(const CPagesAhead&) = delete;

    // The response for URL i once it has come, still owned here (null inside:
    // its request failed); null when there is no URL i. Asking for page i
    // drops the pages before it; asking again for one dropped gives a null
    // response.
    HINTERNET* GetAt(int i);
    void Drop(int i);

private:
    CHttpFetcher m_fetcher;  // its Internet handle is the batch's session
    int m_nCount;
    HINTERNET m_hBatch = nullptr;
    int m_nTaken = -1;
    HINTERNET m_hTaken = nullptr;
};
