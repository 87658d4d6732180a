#include "engine/HttpFetcher.h"

#include <algorithm>
#include <new>
#include <vector>

#include "platform/base/Exception.h"
#include "platform/base/Text.h"
#include "res/Texts.h"

namespace {

// The largest body a page may have. A larger one, or a Content-Length that
// announces one, is a failed fetch rather than a reason to run out of memory.
const long long MAX_BODY = 64LL * 1024 * 1024;

// Bytes asked of one read.
const DWORD READ_CHUNK = 64 * 1024;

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

// Reads the body until nLimit bytes have come or the transfer ends. The buffer
// grows with the bytes that arrive (doubling, so that a long body is not copied
// over and over), never past nLimit: an announced length alone allocates nothing.
void ReadBody(HINTERNET hRequest, size_t nLimit, std::vector<char>& body) {
    size_t nTotal = 0;
    while (nTotal < nLimit) {
        const size_t nWant = std::min<size_t>(READ_CHUNK, nLimit - nTotal);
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
        std::vector<char> body;
        ReadBody(hResponse, nLimit, body);
        if (body.empty() || body.size() > static_cast<size_t>(MAX_BODY)) return strResult;
        return CString(body.data(), static_cast<int>(body.size()));
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}

CPagesAhead::CPagesAhead(const std::vector<CString>& strUrls) : m_hResponses(strUrls.size(), nullptr) {
    if (strUrls.empty()) return;
    std::vector<LPCSTR> urls(strUrls.begin(), strUrls.end());
    CHttpFetcher fetcher;
    try {
        // Room for one byte past the largest body, so that Read can tell a
        // body that is too long.
        InternetOpenUrlsA(fetcher.m_hInternet, urls.data(), static_cast<DWORD>(urls.size()),
                          static_cast<DWORD>(MAX_BODY) + 1, m_hResponses.data());
    } catch (const std::bad_alloc&) {
        for (int i = 0; i < static_cast<int>(m_hResponses.size()); ++i) Drop(i);
        AfxThrowMemoryException();
    }
}

CPagesAhead::~CPagesAhead() {
    for (int i = 0; i < static_cast<int>(m_hResponses.size()); ++i) Drop(i);
}

HINTERNET* CPagesAhead::GetAt(int i) {
    return i >= 0 && i < static_cast<int>(m_hResponses.size()) ? &m_hResponses[static_cast<size_t>(i)] : nullptr;
}

void CPagesAhead::Drop(int i) {
    HINTERNET* phResponse = GetAt(i);
    if (phResponse == nullptr || *phResponse == nullptr) return;
    InternetCloseHandle(*phResponse);
    *phResponse = nullptr;
}
