// The transfers on the system's client: each makes its calls that wait on
// the network on a worker thread, and the network's driver waits for the
// first of them to finish.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/base/Text.h"
#include "platform/inet/Transfer.h"
#include "platform/inet/wininet/System.h"

namespace {

using inet::Clock;
using inet::Limits;
using inet::Transfer;

// Header values and wire URLs are ASCII; anything else stands out as '?'.
std::string Narrow(const std::wstring& s) {
    std::string out;
    for (wchar_t c : s) out += static_cast<char>(c < 0x80 ? c : '?');
    return out;
}

// The wire form of a URL is ASCII, so widening its bytes is its conversion.
std::wstring Widen(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// The URL as the other backend's client takes it: one with a space or a
// control character is none; one without a scheme has the scheme its host's
// first label names (all of them refused here), or else http.
bool TakeAsCurlDoes(std::wstring& url) {
    for (wchar_t c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    if (url.find(L"://") != std::wstring::npos) return true;
    const std::string host = Narrow(url.substr(0, url.find_first_of(L"/?#:")));
    for (const char* label : {"ftp.", "dict.", "ldap.", "imap.", "smtp.", "pop3."})
        if (text::IStartsWith(host, label)) return false;
    url = L"http://" + url;
    return true;
}

// Shared by a network's workers and its driver: a call has finished.
struct Hub {
    std::mutex mutex;
    std::condition_variable changed;
};

// What a call that waits on the network gives back.
struct Results {
    HINTERNET h = nullptr;
    bool bOk = false;
    DWORD dwAvailable = 0;
    bool bRead = false;
    DWORD dwGot = 0;
};
using Call = std::function<void(Results&)>;

// Makes the calls of one transfer that wait on the network on a thread of
// its own, so that the driver can stop waiting at its deadline: the system's
// own receive time-out is not there on every system (Wine has none), and a
// call given up keeps running on the thread until the system lets it go, its
// results landing here and nowhere else. Its state is guarded by the hub's
// mutex.
class Worker {
public:
    explicit Worker(std::shared_ptr<Hub> hub) : m_state(std::make_shared<State>()) {
        m_state->hub = std::move(hub);
        std::thread([state = m_state] { state->Run(); }).detach();
    }
    ~Worker() {
        std::lock_guard<std::mutex> lock(m_state->hub->mutex);
        m_state->bQuit = true;
        m_state->hub->changed.notify_all();
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // With the hub's mutex held.
    void Post(Call call) {
        m_state->call = std::move(call);
        m_state->bBusy = true;
        m_state->hub->changed.notify_all();
    }
    bool Busy() const { return m_state->bBusy; }
    bool Finished() const { return m_state->bBusy && m_state->bDone; }
    Results Take() {
        m_state->bBusy = m_state->bDone = false;
        return m_state->results;
    }

private:
    struct State {
        std::shared_ptr<Hub> hub;
        Call call;
        Results results;
        bool bBusy = false;  // a call posted and not yet taken
        bool bDone = false;
        bool bQuit = false;
        void Run() {
            std::unique_lock<std::mutex> lock(hub->mutex);
            for (;;) {
                hub->changed.wait(lock, [this] { return bQuit || call; });
                if (!call) return;
                Call current = std::move(call);
                call = nullptr;
                lock.unlock();
                Results r;
                current(r);
                lock.lock();
                results = r;
                bDone = true;
                hub->changed.notify_all();
            }
        }
    };
    std::shared_ptr<State> m_state;
};

class Net;

// One GET on the system's client, with a session of its own so that a wait
// of one can be ended without touching the others. The system's receive
// time-out is the stall limit; the redirects are followed here, each one
// asked of the transfer first.
class Conn : public inet::Link {
public:
    Conn(Net& net, Transfer& t);
    ~Conn() override;
    bool Init(const std::wstring& agent, const std::string& wireUrl);
    // With the hub's mutex held: posts the next call, where the transfer wants one.
    void Launch();
    bool Finished() const { return m_worker.Finished(); }
    Results TakeResults() { return m_worker.Take(); }
    // Reports what the finished call gave; the transfer may end, and this with it.
    void Collect(Results r);

private:
    void Opened(const Results& r);
    void Received(const Results& r);

    Net& m_net;
    Transfer& m_t;
    Worker m_worker;
    HINTERNET m_hSession = nullptr;
    HINTERNET m_h = nullptr;
    std::wstring m_current;  // the URL of this hop
    // Where the calls place body bytes; shared with a call given up.
    std::shared_ptr<std::vector<char>> m_buffer;
    uint64_t m_nBody = 0;
};

// The transfers of a request alone or of a batch, each making its calls on
// its worker; the driver waits for the first of them to finish.
class Net : public inet::Network {
public:
    explicit Net(std::wstring agent) : m_agent(std::move(agent)) {}

    bool Start(Transfer& t, const std::string& wireUrl) override {
        auto conn = std::make_unique<Conn>(*this, t);
        if (!conn->Init(m_agent, wireUrl)) return false;
        t.Attach(std::move(conn));
        t.Connected();  // no turn to wait for: the connection is made by the first call
        return true;
    }

    Clock::duration Pump(Clock::duration wait) override {
        const Clock::time_point before = Clock::now();
        std::vector<Conn*> finished;
        {
            std::unique_lock<std::mutex> lock(m_hub->mutex);
            for (Conn* c : m_conns) c->Launch();
            const auto any = [this] {
                return std::any_of(m_conns.begin(), m_conns.end(), [](const Conn* c) { return c->Finished(); });
            };
            m_hub->changed.wait_until(lock, before + wait, any);
            for (Conn* c : m_conns)
                if (c->Finished()) finished.push_back(c);
        }
        const Clock::duration spent = Clock::now() - before;
        for (Conn* c : finished) {
            Results r;
            {
                std::lock_guard<std::mutex> lock(m_hub->mutex);
                r = c->TakeResults();
            }
            c->Collect(r);
        }
        return spent;
    }

    // The reads ask only for what the transfer wants: nothing is ever paused.
    void Resume(Transfer&) override {}

    const std::shared_ptr<Hub>& GetHub() const { return m_hub; }
    void Add(Conn* c) { m_conns.insert(c); }
    void Remove(Conn* c) { m_conns.erase(c); }

private:
    const std::wstring m_agent;
    const std::shared_ptr<Hub> m_hub = std::make_shared<Hub>();
    std::set<Conn*> m_conns;
};

Conn::Conn(Net& net, Transfer& t) : m_net(net), m_t(t), m_worker(net.GetHub()) { m_net.Add(this); }

// Closing the handles of a call given up ends the call and its connection on
// Windows. Wine lets both go only once the call has returned, and its close
// waits for that meanwhile: it waits on a thread of its own. The worker
// takes no more calls, so nothing uses the handles after it.
Conn::~Conn() {
    m_net.Remove(this);
    bool bBusy = false;
    {
        std::lock_guard<std::mutex> lock(m_net.GetHub()->mutex);
        bBusy = m_worker.Busy();
    }
    const HINTERNET h = m_h;
    const HINTERNET hSession = m_hSession;
    if (!bBusy) {
        wininet::Close(h);
        wininet::Close(hSession);
        return;
    }
    std::thread([h, hSession] {
        wininet::Close(h);
        wininet::Close(hSession);
    }).detach();
}

bool Conn::Init(const std::wstring& agent, const std::string& wireUrl) {
    m_buffer = std::make_shared<std::vector<char>>(256 * 1024);
    m_hSession = wininet::OpenSession(agent);
    if (!m_hSession) return false;
    const Limits& limits = m_t.GetLimits();
    wininet::SetTimeouts(m_hSession, inet::Milliseconds(limits.connect), inet::Milliseconds(limits.stall));
    m_current = Widen(wireUrl);
    if (!TakeAsCurlDoes(m_current)) return false;
    // A fragment names a place in the page and never goes to the server.
    m_current = m_current.substr(0, m_current.find(L'#'));
    return inet::IsWebUrl(Narrow(m_current));
}

void Conn::Launch() {
    if (m_worker.Busy()) return;
    if (!m_t.HeadersDone()) {
        m_worker.Post(
            [hSession = m_hSession, url = m_current](Results& out) { out.h = wininet::OpenUrl(hSession, url); });
        return;
    }
    const size_t nWanted = std::min(m_t.Wanted(), m_buffer->size());
    if (nWanted == 0) return;
    m_worker.Post([h = m_h, buffer = m_buffer, nWanted](Results& out) {
        out.bOk = wininet::Available(h, out.dwAvailable);
        if (!out.bOk || out.dwAvailable == 0) return;
        const DWORD n = static_cast<DWORD>(std::min<size_t>(nWanted, out.dwAvailable));
        out.bRead = wininet::Read(h, buffer->data(), n, out.dwGot);
    });
}

void Conn::Collect(Results r) {
    if (!m_t.HeadersDone())
        Opened(r);
    else
        Received(r);
}

// The transfer ends in these, and this with it: nothing is touched after.
void Conn::Opened(const Results& r) {
    m_h = r.h;
    if (!m_h || !wininet::SpeaksHttp(m_h)) return m_t.Ended(true);
    m_t.Arrived(wininet::HeadersSize(m_h));
    const DWORD dwStatus = wininet::StatusCode(m_h);
    std::wstring location;
    const bool bRedirect =
        dwStatus >= 300 && dwStatus < 400 && dwStatus != 304 && wininet::Header(m_h, HTTP_QUERY_LOCATION, location);
    if (bRedirect) {
        wininet::Close(m_h);
        m_h = nullptr;
        m_current = wininet::Combine(m_current, location);
        if (!m_t.Hop(Narrow(m_current))) m_t.Ended(true);
        return;
    }
    std::wstring length;
    if (!wininet::Header(m_h, HTTP_QUERY_CONTENT_LENGTH, length)) return m_t.Headers(nullptr);
    const std::string trimmed(text::Trim(Narrow(length), " \t"));
    m_t.Headers(&trimmed);
}

void Conn::Received(const Results& r) {
    // Broken, or stalled past the receive time-out.
    if (!r.bOk || (r.dwAvailable > 0 && !r.bRead)) return m_t.Ended(true);
    if (r.dwGot == 0) {
        // The end of the body; one shorter than announced was cut off.
        const std::string* length = m_t.ContentLength();
        return m_t.Ended(length && std::to_string(m_nBody) != *length);
    }
    m_nBody += r.dwGot;
    // Never more than wanted came, so the transfer does not pause it.
    if (m_t.Body(m_buffer->data(), r.dwGot) == Transfer::kStop) m_t.Ended(true);
}

}  // namespace

std::unique_ptr<inet::Network> inet::OpenNetwork(const std::string& agent, bool) {
    const std::u16string agent16 = cp932::ToUtf16(agent.c_str());
    return std::make_unique<Net>(std::wstring(agent16.begin(), agent16.end()));
}

bool inet::BackendReady(const std::string& agent) {
    static const bool bAllowed = [] {
        wininet::AllowConnectionsPerServer(static_cast<DWORD>(inet::kBatchPerHost));
        return true;
    }();
    (void)bAllowed;
    const std::u16string agent16 = cp932::ToUtf16(agent.c_str());
    // A session that the system cannot make now would fail every request.
    const HINTERNET hProbe = wininet::OpenSession(std::wstring(agent16.begin(), agent16.end()));
    if (!hProbe) return false;
    wininet::Close(hProbe);
    return true;
}
