// The transfers on libcurl: a multi handle is the network, for one request
// alone or for a batch, and its easy handles the links. libcurl follows the
// redirects, each one asked of the transfer first.
#include "platform/inet/Inet.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <utility>

#include "platform/base/Text.h"
#include "platform/inet/Transfer.h"

namespace {

using inet::Clock;
using inet::Transfer;

// A batch's connections at one time, overall and to one host. Without
// multiplexing each transfer has a connection of its own, so the connection
// limits are limits on transfers.
constexpr long kBatchTransfers = INTERNET_BATCH_WINDOW;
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
struct UrlCleanup {
    void operator()(CURLU* p) const { curl_url_cleanup(p); }
};

// Header lines end in CR LF; names and values may be padded.
std::string Trim(const std::string& s) { return std::string(text::Trim(s, " \t\r\n")); }

class Net;

// One easy handle on the network's multi handle, with the header block being
// received; a redirect or 1xx block is replaced by the next one.
class Easy : public inet::Link {
public:
    Easy(Net& net, Transfer& t) : m_net(net), m_t(t) {}
    ~Easy() override;
    bool Init(const std::string& agent, const std::string& wireUrl);
    CURL* Handle() const { return m_easy.get(); }
    Transfer& Owner() const { return m_t; }

private:
    static size_t OnHeader(char* p, size_t size, size_t nitems, void* self);
    static size_t OnBody(char* p, size_t size, size_t nitems, void* self);
    static int OnConnected(void* self, char*, char*, int, int);
    bool EndOfBlock();
    std::string* LengthOrNull() { return m_bHasLength ? &m_length : nullptr; }

    Net& m_net;
    Transfer& m_t;
    std::unique_ptr<CURL, EasyCleanup> m_easy;
    bool m_bAdded = false;
    int m_status = 0;
    std::string m_location;
    bool m_bHasLocation = false;
    bool m_bHasLength = false;
    std::string m_length;
};

class Net : public inet::Network {
public:
    explicit Net(std::string agent) : m_agent(std::move(agent)) {}

    bool Init(bool bBatch) {
        m_multi.reset(curl_multi_init());
        return m_multi &&
               (!bBatch ||
                (curl_multi_setopt(m_multi.get(), CURLMOPT_PIPELINING, CURLPIPE_NOTHING) == CURLM_OK &&
                 curl_multi_setopt(m_multi.get(), CURLMOPT_MAX_TOTAL_CONNECTIONS, kBatchTransfers) == CURLM_OK &&
                 curl_multi_setopt(m_multi.get(), CURLMOPT_MAX_HOST_CONNECTIONS, kBatchPerHost) == CURLM_OK));
    }

    bool Start(Transfer& t, const std::string& wireUrl) override {
        auto easy = std::make_unique<Easy>(*this, t);
        if (!easy->Init(m_agent, wireUrl)) return false;
        t.Attach(std::move(easy));
        return true;
    }

    Clock::duration Pump(Clock::duration wait) override {
        const Clock::time_point before = Clock::now();
        const auto waitMs = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
        const bool bPolled = curl_multi_poll(m_multi.get(), nullptr, 0, static_cast<int>(waitMs), nullptr) == CURLM_OK;
        const Clock::duration spent = Clock::now() - before;
        int running = 0;
        const bool bOk = bPolled && curl_multi_perform(m_multi.get(), &running) == CURLM_OK;
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(m_multi.get(), &queued)) {
            char* pEasy = nullptr;
            const CURLcode result = msg->data.result;
            if (msg->msg == CURLMSG_DONE && curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &pEasy) == CURLE_OK &&
                pEasy)
                reinterpret_cast<Easy*>(pEasy)->Owner().Ended(result != CURLE_OK);
        }
        if (!bOk) EndAll();
        return spent;
    }

    void Resume(Transfer& t) override {
        auto* easy = static_cast<Easy*>(t.GetLink());
        if (easy && curl_easy_pause(easy->Handle(), CURLPAUSE_CONT) != CURLE_OK) t.Ended(true);
    }

    CURLM* Multi() const { return m_multi.get(); }
    void Add(Easy* easy) { m_easies.insert(easy); }
    void Remove(Easy* easy) { m_easies.erase(easy); }

private:
    // The network broke under every transfer on it.
    void EndAll() {
        while (!m_easies.empty()) (*m_easies.begin())->Owner().Ended(true);
    }

    const std::string m_agent;
    std::unique_ptr<CURLM, MultiCleanup> m_multi;
    std::set<Easy*> m_easies;
};

Easy::~Easy() {
    m_net.Remove(this);
    if (m_bAdded) curl_multi_remove_handle(m_net.Multi(), m_easy.get());
}

bool Easy::Init(const std::string& agent, const std::string& wireUrl) {
    m_easy.reset(curl_easy_init());
    if (!m_easy) return false;
    CURL* e = m_easy.get();
    const CURLcode codes[] = {
        curl_easy_setopt(e, CURLOPT_URL, wireUrl.c_str()),
        curl_easy_setopt(e, CURLOPT_USERAGENT, agent.c_str()),
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L),
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"),
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"),
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L),
        // libcurl's own count of redirects, the transfer's too.
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(inet::kMaxRedirects)),
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L),
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L),
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(inet::Milliseconds(m_t.GetLimits().connect))),
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L),
        // Large receive steps: a page of many megabytes otherwise costs a wake-up per 16 KiB.
        curl_easy_setopt(e, CURLOPT_BUFFERSIZE, 256L * 1024),
        // A proxy's answer to CONNECT is no response of ours.
        curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L),
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Easy::OnHeader),
        curl_easy_setopt(e, CURLOPT_HEADERDATA, this),
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Easy::OnBody),
        curl_easy_setopt(e, CURLOPT_WRITEDATA, this),
        curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, &Easy::OnConnected),
        curl_easy_setopt(e, CURLOPT_PREREQDATA, this),
        curl_easy_setopt(e, CURLOPT_PRIVATE, this),
    };
    if (std::any_of(std::begin(codes), std::end(codes), [](CURLcode c) { return c != CURLE_OK; })) return false;
    if (curl_multi_add_handle(m_net.Multi(), e) != CURLM_OK) return false;
    m_bAdded = true;
    m_net.Add(this);
    return true;
}

// libcurl calls back through C: an exception must not cross it, so exhausted
// memory ends the transfer.
size_t Easy::OnHeader(char* p, size_t size, size_t nitems, void* self) {
    Easy& r = *static_cast<Easy*>(self);
    const size_t n = size * nitems;
    r.m_t.Arrived(n);
    if (r.m_t.HeadersDone()) return n;  // trailers of a chunked body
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
            return r.EndOfBlock() ? n : 0;
        }
        const size_t colon = line.find(':');
        if (colon == std::string::npos) return n;
        const std::string name = Trim(line.substr(0, colon));
        if (text::IEquals(name, "Location")) {
            r.m_bHasLocation = true;
            r.m_location = Trim(line.substr(colon + 1));
        } else if (text::IEquals(name, "Content-Length") && !r.m_bHasLength) {
            r.m_bHasLength = true;
            r.m_length = Trim(line.substr(colon + 1));
        }
    } catch (const std::bad_alloc&) {
        return 0;  // the request fails: without its headers there is no response
    }
    return n;
}

// libcurl follows a redirect that names a Location, where the transfer agrees
// to the URL it leads to (false: it refuses, and the transfer fails);
// anything else but an interim 1xx is the response the caller gets.
bool Easy::EndOfBlock() {
    const bool bInterim = m_status < 200;
    const bool bRedirect = m_status >= 300 && m_status < 400 && m_bHasLocation;
    if (!bInterim && !bRedirect) m_t.Headers(LengthOrNull());
    if (!bRedirect || m_location.empty()) return true;  // libcurl follows no empty Location
    char* current = nullptr;
    std::unique_ptr<CURLU, UrlCleanup> url(curl_url());
    char* next = nullptr;
    const bool bResolved =
        url && curl_easy_getinfo(m_easy.get(), CURLINFO_EFFECTIVE_URL, &current) == CURLE_OK && current &&
        curl_url_set(url.get(), CURLUPART_URL, current, 0) == CURLUE_OK &&
        curl_url_set(url.get(), CURLUPART_URL, m_location.c_str(), CURLU_URLENCODE | CURLU_ALLOW_SPACE) == CURLUE_OK &&
        curl_url_get(url.get(), CURLUPART_URL, &next, 0) == CURLUE_OK;
    const bool bFollow = bResolved && m_t.Hop(next);
    curl_free(next);
    return bFollow;
}

size_t Easy::OnBody(char* p, size_t size, size_t nitems, void* self) {
    Easy& r = *static_cast<Easy*>(self);
    const size_t n = size * nitems;
    // A body can only follow the headers of the final response.
    if (!r.m_t.HeadersDone()) r.m_t.Headers(r.LengthOrNull());
    switch (r.m_t.Body(p, n)) {
        case Transfer::kPause:
            return CURL_WRITEFUNC_PAUSE;
        case Transfer::kStop:
            return 0;
        case Transfer::kTaken:
            break;
    }
    return n;
}

int Easy::OnConnected(void* self, char*, char*, int, int) {
    static_cast<Easy*>(self)->m_t.Connected();
    return CURL_PREREQFUNC_OK;
}

}  // namespace

std::unique_ptr<inet::Network> inet::OpenNetwork(const std::string& agent, bool bBatch) {
    auto net = std::make_unique<Net>(agent);
    if (!net->Init(bBatch)) return nullptr;
    return net;
}

bool inet::BackendReady(const std::string&) { return GlobalInit(); }
