#include "platform/inet/Inet.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Text.h"
#include "platform/inet/Handles.h"
#include "platform/inet/WireUrl.h"

namespace {

using inet::Clock;
using inet::Limits;

// Bytes that arrived while no read was waiting for them. Past this much the
// transfer is paused until the caller reads, so a server cannot make us hold
// what the caller never asked for. A request of a batch has no caller reading
// while it runs and keeps its body whole, up to the batch's own cap.
constexpr size_t kPendingCap = 256 * 1024;

// A batch's transfers at one time, overall and to one host. Without
// multiplexing each transfer has a connection of its own, so the connection
// limits are limits on transfers.
constexpr long kBatchTransfers = 32;
constexpr long kBatchPerHost = static_cast<long>(inet::kBatchPerHost);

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

// Body bytes in blocks that grow with what is held: bytes once placed are
// never moved to make room, and each block goes once it has been read.
class ByteQueue {
public:
    size_t Size() const { return m_nSize; }
    // Raises std::bad_alloc when memory runs out, keeping what fitted.
    void Append(const char* p, size_t n) {
        while (n > 0) {
            if (m_blocks.empty() || m_blocks.back().nUsed == m_blocks.back().nCapacity) {
                const size_t nCapacity = std::min(kMaxBlock, std::max(kMinBlock, m_nSize));
                m_blocks.push_back({std::unique_ptr<char[]>(new char[nCapacity]), nCapacity, 0});
            }
            Block& b = m_blocks.back();
            const size_t take = std::min(n, b.nCapacity - b.nUsed);
            std::memcpy(b.bytes.get() + b.nUsed, p, take);
            b.nUsed += take;
            m_nSize += take;
            p += take;
            n -= take;
        }
    }
    // Takes up to n bytes from the front; gives how many.
    size_t Take(char* dest, size_t n) {
        n = std::min(n, m_nSize);
        for (size_t done = 0; done < n;) {
            Block& b = m_blocks.front();
            const size_t take = std::min(n - done, b.nUsed - m_nFront);
            std::memcpy(dest + done, b.bytes.get() + m_nFront, take);
            done += take;
            m_nFront += take;
            if (m_nFront == b.nUsed) {
                m_blocks.pop_front();
                m_nFront = 0;
            }
        }
        m_nSize -= n;
        return n;
    }
    void Clear() {
        m_blocks.clear();
        m_nFront = 0;
        m_nSize = 0;
    }

private:
    static constexpr size_t kMinBlock = 16 * 1024;
    static constexpr size_t kMaxBlock = 1024 * 1024;
    struct Block {
        std::unique_ptr<char[]> bytes;
        size_t nCapacity;
        size_t nUsed;
    };
    std::deque<Block> m_blocks;
    size_t m_nFront = 0;  // bytes of the first block already taken
    size_t m_nSize = 0;
};

// One GET. A request opened alone is driven through a multi handle of its
// own, so that opening can return at the response headers and each read can
// pull only as much as it wants. A request of a batch shares the batch's multi
// handle and is received whole before anyone reads it.
class Request : public inet::RequestHandle {
public:
    ~Request() override {
        Detach();
        if (m_bCounted) inet::UncountHeld();
    }

    bool Open(const std::string& agent, const char* url);
    // Joins a batch: the transfer is set up on the batch's multi handle, to
    // run there with the others; nKeep caps the body kept.
    bool Add(CURLM* multi, const std::string& agent, const char* url, size_t nKeep);
    // Content-Length of the final response, if it had one.
    const std::string* ContentLength() const override { return m_bHasLength ? &m_length : nullptr; }
    BOOL Read(char* dest, size_t n, size_t& got) override;
    BOOL Available(size_t& n) override;
    bool GaveUp() const override { return m_bGaveUp; }
    // A transfer that breaks or stalls in the body still had its response;
    // one given up has none.
    bool HasResponse() const { return !m_bGaveUp && (m_bFinalHeaders || (m_bDone && m_result == CURLE_OK)); }

    // For the batch that runs the transfer.
    bool Running() const { return !m_bDone; }
    void CountAsHeld() {
        m_bCounted = true;
        inet::CountHeld();
    }
    // Ends the transfer. A request of a batch also leaves the batch's multi
    // handle (its connection goes back to the batch) and frees curl's buffers,
    // so that only the response stays.
    void End(CURLcode result);
    // Runs the transfer's clock on by the time its driver spent on the network
    // for it, judges the limits on it, and gives how long the driver may wait
    // before it must look again. A transfer waiting for its turn has no clock.
    Clock::duration Advance(Clock::duration spent);

private:
    static size_t OnHeader(char* p, size_t size, size_t nitems, void* self);
    static size_t OnBody(char* p, size_t size, size_t nitems, void* self);
    static int OnConnected(void* self, char*, char*, int, int);
    template <typename Pred>
    void Pump(Pred ready);
    void Resume();
    void StartClock();
    void Detach();
    bool Failed() const { return m_bDone && m_result != CURLE_OK; }
    size_t Held() const { return m_pending.Size(); }

    std::unique_ptr<CURLM, MultiCleanup> m_ownMulti;  // a request opened alone
    CURLM* m_multi = nullptr;                         // the multi handle it is on
    std::unique_ptr<CURL, EasyCleanup> m_easy;
    bool m_bCounted = false;  // a response of a batch, counted as held

    // The clock runs from the connection on, by what Advance is given.
    Limits m_limits{};
    bool m_bConnected = false;
    Clock::duration m_clock{0};
    Clock::duration m_lastProgress{0};  // on the clock
    bool m_bProgress = false;           // something came since the last Advance
    uint64_t m_nArrived = 0;            // bytes of headers and body
    inet::SlowRule m_slowRule;
    bool m_bGaveUp = false;

    // The header block being received; a redirect or 1xx block is replaced by the next one.
    int m_status = 0;
    bool m_bHasLocation = false;
    bool m_bHasLength = false;
    std::string m_length;
    bool m_bFinalHeaders = false;

    ByteQueue m_pending;      // body bytes not read yet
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
    r.m_nArrived += n;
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
    r.m_nArrived += n;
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
        r.m_pending.Append(p, nKeep);
    } catch (const std::bad_alloc&) {
        r.m_bOutOfMemory = true;
        return 0;
    }
    return nKeep < n ? 0 : size * nitems;
}

int Request::OnConnected(void* self, char*, char*, int, int) {
    Request& r = *static_cast<Request*>(self);
    if (!r.m_bConnected) r.StartClock();
    return CURL_PREREQFUNC_OK;
}

void Request::StartClock() {
    m_bConnected = true;
    m_bProgress = true;
    m_slowRule.Start(m_limits.slow, m_clock, m_nArrived);
}

void Request::End(CURLcode result) {
    m_bDone = true;
    m_result = result;
    if (m_ownMulti) return;
    Detach();  // closes a connection cut short, which lets a waiting transfer have its turn
    m_easy.reset();
}

Clock::duration Request::Advance(Clock::duration spent) {
    if (!m_bConnected || m_bDone) return m_limits.stall;
    m_clock += spent;
    if (m_bProgress) m_lastProgress = m_clock;
    m_bProgress = false;

    const bool bSlow = m_slowRule.Broken(m_clock, m_nArrived);

    // A stall ends the transfer with what it had, as a server that closed
    // would; the other limits end it without a response.
    const Clock::duration idle = m_clock - m_lastProgress;
    if (idle >= m_limits.stall) {
        End(CURLE_OPERATION_TIMEDOUT);
    } else if (m_clock >= m_limits.total || bSlow) {
        m_bGaveUp = true;
        m_pending.Clear();
        End(CURLE_OPERATION_TIMEDOUT);
    }
    return std::min({m_limits.stall - idle, m_limits.total - m_clock, m_slowRule.Step()});
}

void Request::Detach() {
    if (m_multi && m_easy) curl_multi_remove_handle(m_multi, m_easy.get());
    m_multi = nullptr;
}

// Drives the transfer until ready() holds or it ends. Its clock runs only
// in here, so the time its caller keeps the thread between reads counts
// against no limit.
template <typename Pred>
void Request::Pump(Pred ready) {
    Clock::time_point last = Clock::now();
    while (!m_bDone && !ready()) {
        int running = 0;
        if (curl_multi_perform(m_multi, &running) != CURLM_OK) {
            End(CURLE_RECV_ERROR);
            return;
        }
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(m_multi, &queued))
            if (msg->msg == CURLMSG_DONE) End(msg->data.result);

        // Counted before the return, or a trickle that makes each call ready
        // at once would never run the clock.
        const Clock::time_point now = Clock::now();
        const Clock::duration wait = std::min<Clock::duration>(Advance(now - last), std::chrono::seconds(1));
        last = now;
        if (m_bDone || ready()) return;
        const auto waitMs = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
        if (curl_multi_poll(m_multi, nullptr, 0, static_cast<int>(waitMs), nullptr) != CURLM_OK) {
            End(CURLE_RECV_ERROR);
            return;
        }
    }
}

bool Request::Add(CURLM* multi, const std::string& agent, const char* url, size_t nKeep) {
    m_easy.reset(curl_easy_init());
    if (!m_easy) return false;
    CURL* e = m_easy.get();
    const Limits limits = Limits::Current();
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
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(inet::Milliseconds(limits.connect))),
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
    m_limits = limits;
    return true;
}

bool Request::Open(const std::string& agent, const char* url) {
    m_ownMulti.reset(curl_multi_init());
    if (!m_ownMulti || !Add(m_ownMulti.get(), agent, url, 0)) return false;
    // Alone, the transfer never waits for a turn: its clock runs from here.
    StartClock();
    Pump([this] { return m_bFinalHeaders; });
    return HasResponse();
}

// A transfer given up delivers nothing more, not even what came into the
// caller's buffer during this call.
BOOL Request::Read(char* dest, size_t n, size_t& got) {
    got = 0;
    if (m_bGaveUp) return FALSE;
    if (n == 0) return TRUE;
    for (;;) {
        got += m_pending.Take(dest + got, n - got);
        if (got == n) break;
        if (m_bOutOfMemory) throw std::bad_alloc();  // the rest of the body was lost
        if (m_bDone) break;
        // Nothing is pending now, so new bytes may go straight to the caller.
        m_pDest = dest + got;
        m_nDestRoom = n - got;
        Resume();
        Pump([this] { return m_nDestRoom == 0; });
        got = n - m_nDestRoom;
        m_pDest = nullptr;
        m_nDestRoom = 0;
        if (m_bGaveUp) {
            got = 0;
            return FALSE;
        }
    }
    return got > 0 || !Failed() ? TRUE : FALSE;
}

BOOL Request::Available(size_t& n) {
    if (Held() == 0 && !m_bDone && !m_bOutOfMemory) {
        Resume();
        Pump([this] { return Held() > 0; });
    }
    n = Held();
    if (n == 0 && m_bOutOfMemory) throw std::bad_alloc();  // as the read would
    return m_bGaveUp ? FALSE : TRUE;
}

void Request::Resume() {
    if (!m_bPaused) return;
    m_bPaused = false;
    if (curl_easy_pause(m_easy.get(), CURLPAUSE_CONT) != CURLE_OK) End(CURLE_RECV_ERROR);
}

// Requests run side by side on one multi handle, at most a window of them
// ahead of the one asked for. The batch runs only while asked for a request:
// between two asks its transfers wait in their sockets, and their clocks stand.
class Batch : public inet::BatchHandle {
public:
    Batch(std::string agent, std::vector<std::string> urls, size_t nKeep)
        : m_agent(std::move(agent)), m_urls(std::move(urls)), m_nKeep(nKeep), m_requests(m_urls.size()) {}

    bool Init() {
        m_multi.reset(curl_multi_init());
        return m_multi && curl_multi_setopt(m_multi.get(), CURLMOPT_PIPELINING, CURLPIPE_NOTHING) == CURLM_OK &&
               curl_multi_setopt(m_multi.get(), CURLMOPT_MAX_TOTAL_CONNECTIONS, kBatchTransfers) == CURLM_OK &&
               curl_multi_setopt(m_multi.get(), CURLMOPT_MAX_HOST_CONNECTIONS, kBatchPerHost) == CURLM_OK;
    }

    std::unique_ptr<inet::RequestHandle> Take(size_t i) override {
        if (i >= m_requests.size() || i < m_nNext) return nullptr;
        for (size_t j = m_nNext; j < i; ++j) m_requests[j].reset();
        m_nNext = i + 1;
        m_nStarted = std::max(m_nStarted, i);  // those passed over are never asked for
        for (; m_nStarted < std::min(m_requests.size(), i + INTERNET_BATCH_WINDOW); ++m_nStarted) {
            if (m_urls[m_nStarted].empty()) continue;
            auto request = std::make_unique<Request>();
            if (!request->Add(m_multi.get(), m_agent, m_urls[m_nStarted].c_str(), m_nKeep)) continue;
            request->CountAsHeld();
            m_requests[m_nStarted] = std::move(request);
        }
        Drive(i);
        std::unique_ptr<Request> request = std::move(m_requests[i]);
        return request && request->HasResponse() ? std::move(request) : nullptr;
    }

private:
    // Runs the transfers until request i has ended, and at least once, so
    // that those just started send their requests. A stall is judged on the
    // time spent waiting on the network alone: receiving a large page can
    // keep the batch busy for longer than a stall, while other pages' bytes
    // wait in their sockets.
    void Drive(size_t i) {
        Clock::duration waited{0};
        for (;;) {
            int running = 0;
            const bool bOk = curl_multi_perform(m_multi.get(), &running) == CURLM_OK;
            int queued = 0;
            while (CURLMsg* msg = curl_multi_info_read(m_multi.get(), &queued)) {
                char* pRequest = nullptr;
                const CURLcode result = msg->data.result;
                if (msg->msg == CURLMSG_DONE &&
                    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &pRequest) == CURLE_OK && pRequest)
                    reinterpret_cast<Request*>(pRequest)->End(result);
            }
            Clock::duration wait = std::chrono::seconds(1);
            for (size_t j = i; j < m_nStarted; ++j) {
                Request* r = m_requests[j].get();
                if (!r || !r->Running()) continue;
                if (bOk)
                    wait = std::min(wait, r->Advance(waited));
                else
                    r->End(CURLE_RECV_ERROR);
            }
            if (!m_requests[i] || !m_requests[i]->Running()) return;
            const Clock::time_point before = Clock::now();
            const auto waitMs = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
            if (curl_multi_poll(m_multi.get(), nullptr, 0, static_cast<int>(waitMs), nullptr) != CURLM_OK) {
                for (size_t j = i; j < m_nStarted; ++j)
                    if (m_requests[j] && m_requests[j]->Running()) m_requests[j]->End(CURLE_RECV_ERROR);
                return;
            }
            waited = Clock::now() - before;
        }
    }

    const std::string m_agent;
    const std::vector<std::string> m_urls;  // empty: nothing to request
    const size_t m_nKeep;
    std::unique_ptr<CURLM, MultiCleanup> m_multi;
    // Declared after the multi handle, so that they leave it before it goes.
    std::vector<std::unique_ptr<Request>> m_requests;
    size_t m_nNext = 0;     // requests before this one were taken or dropped
    size_t m_nStarted = 0;  // requests before this one were set up
};

class Session : public inet::SessionHandle {
public:
    explicit Session(std::string agent) : m_agent(std::move(agent)) {}

    std::unique_ptr<inet::RequestHandle> OpenUrl(const char* url) override {
        auto request = std::make_unique<Request>();
        if (!request->Open(m_agent, url)) return nullptr;
        return request;
    }

    std::unique_ptr<inet::BatchHandle> OpenUrls(std::vector<std::string> urls, size_t nMaxBody) override {
        auto batch = std::make_unique<Batch>(m_agent, std::move(urls), nMaxBody);
        if (!batch->Init()) return nullptr;
        return batch;
    }

private:
    std::string m_agent;
};

}  // namespace

std::unique_ptr<inet::SessionHandle> inet::OpenSession(const char* agent) {
    if (!GlobalInit()) return nullptr;
    return std::make_unique<Session>(agent);
}
