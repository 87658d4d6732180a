#include "platform/inet/Inet.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/Text.h"
#include "platform/inet/WireUrl.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr DWORD kDefaultConnectMs = 30000;
constexpr DWORD kDefaultStallMs = 60000;
std::atomic<DWORD> g_connectMs{kDefaultConnectMs};
std::atomic<DWORD> g_stallMs{kDefaultStallMs};

// Bytes that arrived while no read was waiting for them. Past this much the
// transfer is paused until the caller reads, so a server cannot make us hold
// what the caller never asked for. A request of a batch has no caller reading
// while it runs and keeps its body whole, up to the batch's own cap.
constexpr size_t kPendingCap = 256 * 1024;

// A batch's courtesy to servers: transfers at one time, overall and to one
// host (name and port). Without multiplexing each transfer has a connection
// of its own, so the connection limits are limits on transfers.
constexpr long kBatchTransfers = 32;
constexpr long kBatchPerHost = 6;

bool GlobalInit() {
    static const bool bOk = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return bOk;
}

struct EasyCleanup {
    void operator()(CURL* p) const { curl_easy_cleanup(p); }
};
struct MultiCleanup {
    void operator()(CURLM* p) const { curl_multi_cleanup(p); }
};

// Header lines end in CR LF; names and values may be padded.
std::string Trim(const std::string& s) { return std::string(text::Trim(s, " \t\r\n")); }

class Handle {
public:
    virtual ~Handle() = default;
};

class Session : public Handle {
public:
    explicit Session(std::string agent) : m_agent(std::move(agent)) {}
    const std::string& Agent() const { return m_agent; }

private:
    std::string m_agent;
};

// One GET. A request opened alone is driven through a multi handle of its
// own, so that opening can return at the response headers and each read can
// pull only as much as it wants. A request of a batch shares the batch's multi
// handle and is received whole before anyone reads it.
class Request : public Handle {
public:
    ~Request() override { Detach(); }

    bool Open(const std::string& agent, const char* url);
    // Joins a batch: the transfer is set up on the batch's multi handle, to
    // run there with the others; nKeep caps the body kept.
    bool Add(CURLM* multi, const std::string& agent, const char* url, size_t nKeep);
    // Content-Length of the final response, if it had one.
    const std::string* ContentLength() const { return m_bHasLength ? &m_length : nullptr; }
    BOOL Read(char* dest, size_t n, size_t& got);

    // For the batch that runs the transfer.
    bool Running() const { return !m_bDone; }
    void Finish(CURLcode result) {
        m_bDone = true;
        m_result = result;
    }
    // Counts the time the batch last waited on the network against the
    // transfer, unless something came for it since. Ends the transfer once
    // that reaches the stall time, or else gives how long it may still wait.
    // A transfer still waiting for its turn has not stalled.
    Clock::duration CheckStall(Clock::duration waited);
    // Takes the transfer off its multi handle; after a batch, also frees the
    // transfer's own buffers, so that only the response stays.
    void Detach();
    bool Release() {
        Detach();
        m_easy.reset();
        return HasResponse();
    }

private:
    static size_t OnHeader(char* p, size_t size, size_t nitems, void* self);
    static size_t OnBody(char* p, size_t size, size_t nitems, void* self);
    static int OnConnected(void* self, char*, char*, int, int);
    template <typename Pred>
    void Pump(Pred ready);
    bool Failed() const { return m_bDone && m_result != CURLE_OK; }
    // A transfer that breaks or stalls in the body still had its response.
    bool HasResponse() const { return m_bFinalHeaders || (m_bDone && m_result == CURLE_OK); }
    size_t Held() const { return m_pending.size() - m_nPendingPos; }

    std::unique_ptr<CURLM, MultiCleanup> m_ownMulti;  // a request opened alone
    CURLM* m_multi = nullptr;                         // the multi handle it is on
    std::unique_ptr<CURL, EasyCleanup> m_easy;
    std::chrono::milliseconds m_stall{0};
    Clock::time_point m_lastProgress;
    bool m_bConnected = false;
    bool m_bProgress = false;   // something came since the batch last looked
    Clock::duration m_idle{0};  // the batch's waiting since then

    // The header block being received; a redirect or 1xx block is replaced by the next one.
    int m_status = 0;
    bool m_bHasLocation = false;
    bool m_bHasLength = false;
    std::string m_length;
    bool m_bFinalHeaders = false;

    std::string m_pending;  // body bytes from m_nPendingPos on are not read yet
    size_t m_nPendingPos = 0;
    size_t m_nKeep = 0;       // a batch's cap on the body; 0 for a request opened alone
    char* m_pDest = nullptr;  // a read waiting for bytes, written to directly
    size_t m_nDestRoom = 0;
    bool m_bPaused = false;
    bool m_bDone = false;
    bool m_bOutOfMemory = false;  // body bytes were lost for want of memory
    CURLcode m_result = CURLE_OK;
};

// libcurl calls back through C: an exception must not cross it, so exhausted
// memory ends the transfer and is remembered.
size_t Request::OnHeader(char* p, size_t size, size_t nitems, void* self) {
    Request& r = *static_cast<Request*>(self);
    const size_t n = size * nitems;
    r.m_lastProgress = Clock::now();
    r.m_bProgress = true;
    if (r.m_bFinalHeaders) return n;  // trailers of a chunked body
    try {
        const std::string line(p, n);
        if (line.compare(0, 5, "HTTP/") == 0) {
            const size_t sp = line.find(' ');
            r.m_status = sp == std::string::npos ? 0 : std::atoi(line.c_str() + sp + 1);
            r.m_bHasLocation = r.m_bHasLength = false;
            r.m_length.clear();
            return n;
        }
        if (line == "\r\n" || line == "\n") {
            // libcurl follows a redirect that names a Location; anything else but an
            // interim 1xx is the response the caller gets.
            const bool bInterim = r.m_status < 200;
            const bool bRedirect = r.m_status >= 300 && r.m_status < 400 && r.m_bHasLocation;
            if (!bInterim && !bRedirect) r.m_bFinalHeaders = true;
            return n;
        }
        const size_t colon = line.find(':');
        if (colon == std::string::npos) return n;
        const std::string name = Trim(line.substr(0, colon));
        if (text::IEquals(name, "Location")) {
            r.m_bHasLocation = true;
        } else if (text::IEquals(name, "Content-Length") && !r.m_bHasLength) {
            r.m_bHasLength = true;
            r.m_length = Trim(line.substr(colon + 1));
        }
    } catch (const std::bad_alloc&) {
        return 0;  // the request fails: without its headers there is no response
    }
    return n;
}

size_t Request::OnBody(char* p, size_t size, size_t nitems, void* self) {
    Request& r = *static_cast<Request*>(self);
    size_t n = size * nitems;
    if (r.m_nKeep == 0 && r.Held() >= kPendingCap) {
        r.m_bPaused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    r.m_lastProgress = Clock::now();
    r.m_bProgress = true;
    r.m_bFinalHeaders = true;  // a body can only follow the headers of the final response
    if (r.m_pDest && r.Held() == 0) {
        const size_t take = std::min(n, r.m_nDestRoom);
        std::memcpy(r.m_pDest, p, take);
        r.m_pDest += take;
        r.m_nDestRoom -= take;
        p += take;
        n -= take;
    }
    // A batch keeps its cap's worth and ends the transfer there, as a server
    // that closed would.
    const size_t nKeep = r.m_nKeep > 0 ? std::min(n, r.m_nKeep - std::min(r.m_nKeep, r.Held())) : n;
    try {
        r.m_pending.append(p, nKeep);
    } catch (const std::bad_alloc&) {
        r.m_bOutOfMemory = true;
        return 0;
    }
    return nKeep < n ? 0 : size * nitems;
}

int Request::OnConnected(void* self, char*, char*, int, int) {
    Request& r = *static_cast<Request*>(self);
    if (!r.m_bConnected) {
        r.m_bConnected = true;
        r.m_bProgress = true;
    }
    return CURL_PREREQFUNC_OK;
}

Clock::duration Request::CheckStall(Clock::duration waited) {
    if (!m_bConnected) return m_stall;
    m_idle = m_bProgress ? Clock::duration(0) : m_idle + waited;
    m_bProgress = false;
    if (m_idle < m_stall) return m_stall - m_idle;
    Finish(CURLE_OPERATION_TIMEDOUT);
    Detach();  // closes the connection, which lets a waiting transfer have its turn
    return m_stall;
}

void Request::Detach() {
    if (m_multi && m_easy) curl_multi_remove_handle(m_multi, m_easy.get());
    m_multi = nullptr;
}

// Drives the transfer until ready() holds, it ends, or it stalls. A stall ends
// the transfer as if the server had closed the connection.
template <typename Pred>
void Request::Pump(Pred ready) {
    while (!m_bDone && !ready()) {
        int running = 0;
        if (curl_multi_perform(m_multi, &running) != CURLM_OK) {
            Finish(CURLE_RECV_ERROR);
            return;
        }
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(m_multi, &queued))
            if (msg->msg == CURLMSG_DONE) Finish(msg->data.result);
        if (m_bDone || ready()) return;

        const auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_lastProgress);
        if (idle >= m_stall) {
            Finish(CURLE_OPERATION_TIMEDOUT);
            return;
        }
        const int waitMs = static_cast<int>(std::min<long long>((m_stall - idle).count(), 1000));
        if (curl_multi_poll(m_multi, nullptr, 0, waitMs, nullptr) != CURLM_OK) {
            Finish(CURLE_RECV_ERROR);
            return;
        }
    }
}

bool Request::Add(CURLM* multi, const std::string& agent, const char* url, size_t nKeep) {
    m_easy.reset(curl_easy_init());
    if (!m_easy) return false;
    CURL* e = m_easy.get();
    const std::string wireUrl = inet::WireUrl(url);
    const CURLcode codes[] = {
        curl_easy_setopt(e, CURLOPT_URL, wireUrl.c_str()),
        curl_easy_setopt(e, CURLOPT_USERAGENT, agent.c_str()),
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L),
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"),
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"),
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L),
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L),
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L),
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L),
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(g_connectMs.load())),
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L),
        // Large receive steps: a page of many megabytes otherwise costs a wake-up per 16 KiB.
        curl_easy_setopt(e, CURLOPT_BUFFERSIZE, 256L * 1024),
        // A proxy's answer to CONNECT is no response of ours.
        curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L),
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Request::OnHeader),
        curl_easy_setopt(e, CURLOPT_HEADERDATA, this),
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Request::OnBody),
        curl_easy_setopt(e, CURLOPT_WRITEDATA, this),
        curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, &Request::OnConnected),
        curl_easy_setopt(e, CURLOPT_PREREQDATA, this),
        curl_easy_setopt(e, CURLOPT_PRIVATE, this),
    };
    if (std::any_of(std::begin(codes), std::end(codes), [](CURLcode c) { return c != CURLE_OK; })) return false;
    if (curl_multi_add_handle(multi, e) != CURLM_OK) return false;
    m_multi = multi;
    m_nKeep = nKeep;
    m_stall = std::chrono::milliseconds(g_stallMs.load());
    m_lastProgress = Clock::now();
    return true;
}

bool Request::Open(const std::string& agent, const char* url) {
    m_ownMulti.reset(curl_multi_init());
    if (!m_ownMulti || !Add(m_ownMulti.get(), agent, url, 0)) return false;
    // Alone, the transfer never waits for a turn: the stall clock runs from here.
    m_bConnected = true;
    Pump([this] { return m_bFinalHeaders; });
    return HasResponse();
}

BOOL Request::Read(char* dest, size_t n, size_t& got) {
    got = 0;
    if (n == 0) return TRUE;
    for (;;) {
        const size_t take = std::min(n - got, Held());
        std::memcpy(dest + got, m_pending.data() + m_nPendingPos, take);
        m_nPendingPos += take;
        got += take;
        if (Held() == 0) {
            // A finished response gives its memory back as soon as it is read.
            if (m_bDone) std::string().swap(m_pending);
            m_pending.clear();
            m_nPendingPos = 0;
        }
        if (got == n) break;
        if (m_bOutOfMemory) throw std::bad_alloc();  // the rest of the body was lost
        if (m_bDone) break;
        // Nothing is pending now, so new bytes may go straight to the caller.
        m_pDest = dest + got;
        m_nDestRoom = n - got;
        // Time spent with our caller, between reads, is no stall of the server.
        m_lastProgress = Clock::now();
        if (m_bPaused) {
            m_bPaused = false;
            if (curl_easy_pause(m_easy.get(), CURLPAUSE_CONT) != CURLE_OK) Finish(CURLE_RECV_ERROR);
        }
        Pump([this] { return m_nDestRoom == 0; });
        got = n - m_nDestRoom;
        m_pDest = nullptr;
        m_nDestRoom = 0;
    }
    return got > 0 || !Failed() ? TRUE : FALSE;
}

// Runs every transfer of a batch to its end on the batch's multi handle. A
// stall is judged on the time spent waiting on the network alone: receiving a
// large page can keep the batch busy for longer than a stall, while other
// pages' bytes wait in their sockets.
void RunBatch(CURLM* multi, const std::vector<std::unique_ptr<Request>>& requests) {
    Clock::duration waited{0};
    for (;;) {
        int running = 0;
        const bool bOk = curl_multi_perform(multi, &running) == CURLM_OK;
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            char* pRequest = nullptr;
            if (msg->msg == CURLMSG_DONE &&
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &pRequest) == CURLE_OK && pRequest)
                reinterpret_cast<Request*>(pRequest)->Finish(msg->data.result);
        }
        Clock::duration wait = std::chrono::seconds(1);
        bool bAny = false;
        for (const auto& r : requests) {
            if (!r || !r->Running()) continue;
            if (!bOk) {
                r->Finish(CURLE_RECV_ERROR);
                continue;
            }
            wait = std::min(wait, r->CheckStall(waited));
            bAny = bAny || r->Running();
        }
        if (!bAny) return;
        const auto before = Clock::now();
        const auto waitMs = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
        if (curl_multi_poll(multi, nullptr, 0, static_cast<int>(waitMs), nullptr) != CURLM_OK) {
            for (const auto& r : requests)
                if (r) r->Finish(CURLE_RECV_ERROR);
            return;
        }
        waited = Clock::now() - before;
    }
}

std::mutex g_handlesMutex;
std::unordered_map<HINTERNET, std::unique_ptr<Handle>>& Handles() {
    static std::unordered_map<HINTERNET, std::unique_ptr<Handle>> handles;
    return handles;
}

HINTERNET Register(std::unique_ptr<Handle> h) {
    HINTERNET key = h.get();
    std::lock_guard<std::mutex> lock(g_handlesMutex);
    Handles().emplace(key, std::move(h));
    return key;
}

template <typename T>
T* Lookup(HINTERNET h) {
    if (!h) return nullptr;
    std::lock_guard<std::mutex> lock(g_handlesMutex);
    auto it = Handles().find(h);
    return it == Handles().end() ? nullptr : dynamic_cast<T*>(it->second.get());
}

}  // namespace

HINTERNET InternetOpenA(LPCSTR lpszAgent, DWORD, LPCSTR, LPCSTR, DWORD) {
    if (!GlobalInit()) return nullptr;
    return Register(std::make_unique<Session>(lpszAgent ? lpszAgent : ""));
}

HINTERNET InternetOpenUrlA(HINTERNET hInternet, LPCSTR lpszUrl, LPCSTR, DWORD, DWORD, uintptr_t) {
    Session* session = Lookup<Session>(hInternet);
    if (!session || !lpszUrl || !*lpszUrl) return nullptr;
    auto request = std::make_unique<Request>();
    if (!request->Open(session->Agent(), lpszUrl)) return nullptr;
    return Register(std::move(request));
}

BOOL InternetOpenUrlsA(HINTERNET hInternet, const LPCSTR* lpszUrls, DWORD dwCount, DWORD dwMaxBody,
                       HINTERNET* phRequests) {
    if (!phRequests) return FALSE;
    std::fill_n(phRequests, dwCount, nullptr);
    Session* session = Lookup<Session>(hInternet);
    if (!session || (!lpszUrls && dwCount > 0)) return FALSE;
    std::unique_ptr<CURLM, MultiCleanup> multi(curl_multi_init());
    if (!multi || curl_multi_setopt(multi.get(), CURLMOPT_PIPELINING, CURLPIPE_NOTHING) != CURLM_OK ||
        curl_multi_setopt(multi.get(), CURLMOPT_MAX_TOTAL_CONNECTIONS, kBatchTransfers) != CURLM_OK ||
        curl_multi_setopt(multi.get(), CURLMOPT_MAX_HOST_CONNECTIONS, kBatchPerHost) != CURLM_OK)
        return FALSE;

    // Declared after the multi handle, so that they leave it before it goes.
    std::vector<std::unique_ptr<Request>> requests(dwCount);
    for (DWORD i = 0; i < dwCount; ++i) {
        if (!lpszUrls[i] || !*lpszUrls[i]) continue;
        requests[i] = std::make_unique<Request>();
        if (!requests[i]->Add(multi.get(), session->Agent(), lpszUrls[i], dwMaxBody)) requests[i].reset();
    }
    RunBatch(multi.get(), requests);
    for (DWORD i = 0; i < dwCount; ++i)
        if (requests[i] && requests[i]->Release()) phRequests[i] = Register(std::move(requests[i]));
    return TRUE;
}

BOOL HttpQueryInfoA(HINTERNET hRequest, DWORD dwInfoLevel, void* lpBuffer, DWORD* lpdwBufferLength, DWORD*) {
    Request* request = Lookup<Request>(hRequest);
    if (!request || !lpBuffer || !lpdwBufferLength || dwInfoLevel != HTTP_QUERY_CONTENT_LENGTH) return FALSE;
    const std::string* value = request->ContentLength();
    if (!value) {
        *lpdwBufferLength = 0;
        return FALSE;
    }
    if (value->size() + 1 > *lpdwBufferLength) {
        *lpdwBufferLength = static_cast<DWORD>(value->size() + 1);
        return FALSE;
    }
    std::memcpy(lpBuffer, value->c_str(), value->size() + 1);
    *lpdwBufferLength = static_cast<DWORD>(value->size());
    return TRUE;
}

BOOL InternetReadFile(HINTERNET hFile, void* lpBuffer, DWORD dwNumberOfBytesToRead, DWORD* lpdwNumberOfBytesRead) {
    Request* request = Lookup<Request>(hFile);
    if (lpdwNumberOfBytesRead) *lpdwNumberOfBytesRead = 0;
    if (!request || !lpdwNumberOfBytesRead || (!lpBuffer && dwNumberOfBytesToRead > 0)) return FALSE;
    size_t got = 0;
    const BOOL bOk = request->Read(static_cast<char*>(lpBuffer), dwNumberOfBytesToRead, got);
    *lpdwNumberOfBytesRead = static_cast<DWORD>(got);
    return bOk;
}

BOOL InternetCloseHandle(HINTERNET hInternet) {
    std::unique_ptr<Handle> owned;
    {
        std::lock_guard<std::mutex> lock(g_handlesMutex);
        auto it = Handles().find(hInternet);
        if (!hInternet || it == Handles().end()) return FALSE;
        owned = std::move(it->second);
        Handles().erase(it);
    }
    return TRUE;  // the handle's transfer is torn down outside the lock
}

void InetSetTimeouts(DWORD dwConnectMs, DWORD dwStallMs) {
    g_connectMs = dwConnectMs ? dwConnectMs : kDefaultConnectMs;
    g_stallMs = dwStallMs ? dwStallMs : kDefaultStallMs;
}
