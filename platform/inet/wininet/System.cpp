/*
 * Thin wrappers over the system's Internet client, called by the connection code on its worker
 * threads and its driver. Sessions get the connect and receive time-outs. Each URL is opened with
 * fixed flags, and hosts under .localhost are sent straight to 127.0.0.1. Header and Combine retry
 * with a larger buffer until the system call fits.
 */
#include "platform/inet/wininet/System.h"

#include <vector>

namespace wininet {

HINTERNET OpenSession(const std::wstring& agent) {
    return InternetOpenW(agent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
}

void AllowConnectionsPerServer(DWORD n) {
    // A null handle sets the limit for the whole process, for HTTP/1.1 and HTTP/1.0 servers alike.
    InternetSetOptionW(nullptr, INTERNET_OPTION_MAX_CONNS_PER_SERVER, &n, sizeof n);
    InternetSetOptionW(nullptr, INTERNET_OPTION_MAX_CONNS_PER_1_0_SERVER, &n, sizeof n);
}

void SetTimeouts(HINTERNET hSession, DWORD dwConnectMs, DWORD dwReceiveMs) {
    InternetSetOptionW(hSession, INTERNET_OPTION_CONNECT_TIMEOUT, &dwConnectMs, sizeof dwConnectMs);
    InternetSetOptionW(hSession, INTERNET_OPTION_RECEIVE_TIMEOUT, &dwReceiveMs, sizeof dwReceiveMs);
    // Sending is bounded by the same stall limit as receiving; a failed option is ignored.
    InternetSetOptionW(hSession, INTERNET_OPTION_SEND_TIMEOUT, &dwReceiveMs, sizeof dwReceiveMs);
}

namespace {

// Always from the network and never into the cache, so that no cached page
// can stand for what the server says now; no cookies kept, no dialog asked,
// and each redirect judged by the layer.
const DWORD kRequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                            INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_AUTH |
                            INTERNET_FLAG_NO_AUTO_REDIRECT | INTERNET_FLAG_KEEP_CONNECTION;

bool EndsWithLocalhost(const std::wstring& host) {
    const std::wstring suffix = L".localhost";
    // At least one character must precede the suffix, so a bare "localhost" goes through the
    // ordinary open.
    if (host.size() <= suffix.size()) return false;
    for (size_t i = 0; i < suffix.size(); ++i) {
        wchar_t c = host[host.size() - suffix.size() + i];
        // Only ASCII letters are folded: "a.LOCALHOST" matches, becoming "a.localhost".
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

// Names under .localhost are the loopback host itself, without a resolver, as
// the other backend's client has them; the system's client would ask a
// resolver that may not know them. The request goes to 127.0.0.1 under its
// own name.
HINTERNET OpenLoopback(HINTERNET hSession, const URL_COMPONENTSW& parts) {
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
    path += std::wstring(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    // A URL with neither path nor query still needs "/" as its request target.
    if (path.empty()) path = L"/";
    const bool bSecure = parts.nScheme == INTERNET_SCHEME_HTTPS;
    const HINTERNET hConnect =
        InternetConnectW(hSession, L"127.0.0.1", parts.nPort, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
    if (!hConnect) return nullptr;
    const HINTERNET hRequest = HttpOpenRequestW(hConnect, L"GET", path.c_str(), nullptr, nullptr, nullptr,
                                                kRequestFlags | (bSecure ? INTERNET_FLAG_SECURE : 0), 0);
    // The header always carries the port, e.g. "Host: app.localhost:80". Replace overrides the
    // Host the client would send for 127.0.0.1.
    const std::wstring hostHeader = L"Host: " + host + L":" + std::to_wstring(parts.nPort) + L"\r\n";
    if (!hRequest ||
        !HttpAddRequestHeadersW(hRequest, hostHeader.c_str(), static_cast<DWORD>(-1),
                                HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE) ||
        !HttpSendRequestW(hRequest, nullptr, 0, nullptr, 0)) {
        // Close skips a null handle, so either handle may still be null here.
        Close(hRequest);
        Close(hConnect);
        return nullptr;
    }
    return hRequest;
}

}  // namespace

HINTERNET OpenUrl(HINTERNET hSession, const std::wstring& url) {
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof parts;
    // Non-zero lengths with null pointers ask InternetCrackUrlW for pointers into url itself,
    // valid only while url lives.
    parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = 1;
    if (InternetCrackUrlW(url.c_str(), 0, 0, &parts) && parts.lpszHostName &&
        EndsWithLocalhost(std::wstring(parts.lpszHostName, parts.dwHostNameLength)))
        return OpenLoopback(hSession, parts);
    // Other hosts, and URLs the cracker rejects, take the ordinary open.
    return InternetOpenUrlW(hSession, url.c_str(), nullptr, 0, kRequestFlags, 0);
}

DWORD StatusCode(HINTERNET hRequest) {
    DWORD dwStatus = 0;
    DWORD cb = sizeof dwStatus;
    // 0 stands for no readable status; it is never in the redirect range.
    if (!HttpQueryInfoW(hRequest, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &dwStatus, &cb, nullptr)) return 0;
    return dwStatus;
}

bool Header(HINTERNET hRequest, DWORD dwLevel, std::wstring& value) {
    std::vector<wchar_t> buf(256);
    for (;;) {
        DWORD cb = static_cast<DWORD>(buf.size() * sizeof(wchar_t));
        if (HttpQueryInfoW(hRequest, dwLevel, buf.data(), &cb, nullptr)) {
            // On success cb holds the bytes written, excluding the terminator.
            value.assign(buf.data(), cb / sizeof(wchar_t));
            return true;
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return false;
        // On ERROR_INSUFFICIENT_BUFFER, cb holds the bytes needed, and the loop retries with that
        // much room.
        buf.resize(cb / sizeof(wchar_t) + 1);
    }
}

bool SpeaksHttp(HINTERNET hRequest) {
    std::wstring version;
    // Anything other than an HTTP/1.x response counts as no HTTP at all.
    return Header(hRequest, HTTP_QUERY_VERSION, version) && version.compare(0, 7, L"HTTP/1.") == 0;
}

DWORD HeadersSize(HINTERNET hRequest) {
    std::wstring raw;
    // This counts UTF-16 characters of the raw header block, or gives 0 when the block cannot be
    // read.
    return Header(hRequest, HTTP_QUERY_RAW_HEADERS_CRLF, raw) ? static_cast<DWORD>(raw.size()) : 0;
}

bool Available(HINTERNET hRequest, DWORD& n) {
    n = 0;
    return InternetQueryDataAvailable(hRequest, &n, 0, 0) != FALSE;
}

bool Read(HINTERNET hRequest, void* p, DWORD n, DWORD& got) {
    // Success with got left at 0 marks the end of the body.
    got = 0;
    return InternetReadFile(hRequest, p, n, &got) != FALSE;
}

void Close(HINTERNET h) {
    if (h) InternetCloseHandle(h);
}

std::wstring Combine(const std::wstring& base, const std::wstring& relative) {
    std::vector<wchar_t> buf(base.size() + relative.size() + 256);
    for (;;) {
        DWORD cch = static_cast<DWORD>(buf.size());
        if (InternetCombineUrlW(base.c_str(), relative.c_str(), buf.data(), &cch, ICU_ENCODE_SPACES_ONLY))
            return std::wstring(buf.data(), cch);
        // The loop stops unless the system asks for more room than buf already has; an empty
        // result means no combined URL.
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || cch <= buf.size()) return L"";
        buf.resize(cch + 1);
    }
}

}  // namespace wininet
