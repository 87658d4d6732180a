// Fetches one page body per object. Failure is in-band: Fetch returns a copy
// of the failure text set with SetFailureText.
#pragma once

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

private:
    CString m_strFailure;
    HINTERNET m_hInternet;
};
