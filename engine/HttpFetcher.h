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

// Pages requested side by side, each as Fetch requests one. Every response
// waits, whole, until it is read or dropped; the object drops the rest.
class CPagesAhead {
public:
    explicit CPagesAhead(const std::vector<CString>& strUrls);  // an empty URL asks for nothing
    ~CPagesAhead();
    CPagesAhead(const CPagesAhead&) = delete;
    CPagesAhead& operator=(const CPagesAhead&) = delete;

    // The response for URL i, still owned here (null inside: its request
    // failed); null when there is no URL i.
    HINTERNET* GetAt(int i);
    void Drop(int i);

private:
    std::vector<HINTERNET> m_hResponses;
};
