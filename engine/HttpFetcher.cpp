#include "engine/HttpFetcher.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Exception.h"
#include "platform/base/Text.h"
#include "res/Texts.h"

namespace {

// The largest body a page may have. A larger one, or a Content-Length that
// announces one, is a failed fetch rather than a reason to run out of memory.
const long long MAX_BODY = 64LL * 1024 * 1024;

// Content-Length read as atol reads it, saturating past MAX_BODY.
long long ParseLength(LPCTSTR psz) { return text::ParseDecimal(psz, MAX_BODY + 1); }

// Closes the request handle on every way out of Fetch, the out-of-memory
// exception included.
class CRequestHandle {
public:
    explicit CRequestHandle(HINTERNET hRequest) : m_hRequest(hRequest) {}
    ~CRequestHandle() {
        if (m_hRequest != nullptr) InternetCloseHandle(m_hRequest);
    }
    CRequestHandle(const CRequestHandle&) = delete;
    CRequestHandle& operator=(const CRequestHandle&) = delete;
    operator HINTERNET() const { return m_hRequest; }

private:
    HINTERNET m_hRequest;
};

// Reads the body until nLimit bytes have come or the transfer ends, each
// read as large as what is there: a page that came whole (fetched ahead) is
// one allocation and one copy. The buffer otherwise grows with the bytes that
// arrive (doubling, so that a long body is not copied over and over), never
// past nLimit: an announced length alone allocates nothing.
void ReadBody(HINTERNET hRequest, size_t nLimit, std::string& body) {
    size_t nTotal = 0;
    DWORD dwAvailable = 0;
    while (nTotal < nLimit && InternetQueryDataAvailable(hRequest, &dwAvailable, 0, 0) && dwAvailable > 0) {
        const size_t nWant = std::min<size_t>(dwAvailable, nLimit - nTotal);
        if (nTotal + nWant > body.capacity())
            body.reserve(std::min(nLimit, std::max(nTotal + nWant, 2 * body.capacity())));
        body.resize(nTotal + nWant);
        DWORD dwRead = 0;
        InternetReadFile(hRequest, body.data() + nTotal, static_cast<DWORD>(nWant), &dwRead);
        nTotal += dwRead;
        if (dwRead == 0) break;
    }
    body.resize(nTotal);
}

}  // namespace

CHttpFetcher::CHttpFetcher() : m_hInternet(nullptr) {
    m_hInternet = InternetOpenA(TXT_USER_AGENT, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
}

CHttpFetcher::~CHttpFetcher() {
    if (m_hInternet != nullptr) InternetCloseHandle(m_hInternet);
}

void CHttpFetcher::SetFailureText(CString strFailure) { m_strFailure = strFailure; }

CString CHttpFetcher::Fetch(const CString& strUrl) {
    CRequestHandle hRequest(InternetOpenUrlA(m_hInternet, strUrl, nullptr, 0, 0, 0));
    return Read(hRequest);
}

CString CHttpFetcher::Read(HINTERNET hResponse) {
    CString strResult = m_strFailure;
    if (hResponse == nullptr) return strResult;

    // A page sent without a length (chunked, or ended by closing) is read to
    // its end; one whose length is announced is read up to that length.
    char szLength[32];
    DWORD dwLength = sizeof szLength;
    size_t nLimit;
    if (HttpQueryInfoA(hResponse, HTTP_QUERY_CONTENT_LENGTH, szLength, &dwLength, nullptr)) {
        const long long n = ParseLength(szLength);
        if (n <= 0 || n > MAX_BODY) return strResult;
        nLimit = static_cast<size_t>(n);
    } else if (dwLength == 0) {
        nLimit = static_cast<size_t>(MAX_BODY) + 1;
    } else {
        return strResult;  // a length that does not fit the buffer
    }

    // The buffers stand where the framework's own would, which report
    // exhausted memory by its exception.
    try {
        std::string body;
        ReadBody(hResponse, nLimit, body);
        // A transfer given up for its time limits is a failed fetch, whatever came.
        if (body.empty() || body.size() > static_cast<size_t>(MAX_BODY) || InetGaveUp(hResponse)) return strResult;
        return CString(std::move(body));
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}

CPagesAhead::CPagesAhead(const std::vector<CString>& strUrls) : m_nCount(static_cast<int>(strUrls.size())) {
    if (strUrls.empty()) return;
    try {
        std::vector<LPCSTR> urls(strUrls.begin(), strUrls.end());
        // Room for one byte past the largest body, so that Read can tell a
        // body that is too long.
        m_hBatch = InternetOpenUrlsA(m_fetcher.m_hInternet, urls.data(), static_cast<DWORD>(urls.size()),
                                     static_cast<DWORD>(MAX_BODY) + 1);
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}

CPagesAhead::~CPagesAhead() {
    if (m_hTaken != nullptr) InternetCloseHandle(m_hTaken);
    if (m_hBatch != nullptr) InternetCloseHandle(m_hBatch);
}

HINTERNET* CPagesAhead::GetAt(int i) {
    if (i < 0 || i >= m_nCount) return nullptr;
    if (i != m_nTaken) {
        Drop(m_nTaken);
        m_nTaken = i;
        try {
            m_hTaken = InternetTakeUrlA(m_hBatch, static_cast<DWORD>(i));
        } catch (const std::bad_alloc&) {
            AfxThrowMemoryException();
        }
    }
    return &m_hTaken;
}

void CPagesAhead::Drop(int i) {
    if (i != m_nTaken || m_hTaken == nullptr) return;
    InternetCloseHandle(m_hTaken);
    m_hTaken = nullptr;
}
