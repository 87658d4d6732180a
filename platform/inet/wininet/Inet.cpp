#include "platform/inet/Inet.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/base/Text.h"
#include "platform/inet/Handles.h"
#include "platform/inet/WireUrl.h"
#include "platform/inet/wininet/System.h"

namespace {

using inet::Clock;
using inet::kBatchPerHost;
using inet::Limits;

constexpr int kMaxRedirects = 10;

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Header values and wire URLs are ASCII; anything else stands out as '?'.
std::string Narrow(const std::wstring& s) {
    std::string out;
    for (wchar_t c : s) out += static_cast<char>(c < 0x80 ? c : '?');
    return out;
}

// The wire form of a URL is ASCII, so widening its bytes is its conversion.
std::wstring Widen(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

bool IsWebUrl(const std::wstring& url) {
    const std::string scheme = Narrow(url.substr(0, url.find(L':')));
    return url.find(L"://") == scheme.size() && (text::IEquals(scheme, "http") || text::IEquals(scheme, "https"));
}

// Makes the calls of one request that wait on the network on a thread of its
// own, so that the request can stop waiting at its deadline: the system's own
// receive time-out is not there on every system (Wine has none), and a call
// given up keeps running on the thread until the system lets it go, its
// results landing here and nowhere else.
class Caller {
public:
    struct Results {
        HINTERNET h = nullptr;
        bool bOk = false;
        DWORD dw = 0;
    };
    using Call = std::function<void(Results&)>;

    Caller() : m_state(std::make_shared<State>()) {
        std::thread([state = m_state] { state->Run(); }).detach();
    }
    ~Caller() {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->bQuit = true;
        m_state->changed.notify_all();
    }
    Caller(const Caller&) = delete;
    Caller& operator=(const Caller&) = delete;

    // Closes the handles of a call given up, which ends the call and its
    // connection on Windows. Wine lets both go only once the call has
    // returned, and its close waits for that meanwhile: it waits on a thread
    // of its own. The call's thread takes no more calls, so nothing uses the
    // handles after it.
    void Abandon(HINTERNET h, HINTERNET hSession) {
        std::thread([h, hSession] {
            wininet::Close(h);
            wininet::Close(hSession);
        }).detach();
    }

    // False when the deadline or a cancel came first; then the caller takes
    // no more calls.
    bool Run(Call call, Clock::time_point deadline, Results& results) {
        std::unique_lock<std::mutex> lock(m_state->mutex);
        if (m_state->bCancelled) return false;
        m_state->call = std::move(call);
        m_state->bDone = false;
        m_state->changed.notify_all();
        if (!m_state->changed.wait_until(lock, deadline, [this] { return m_state->bDone || m_state->bCancelled; }) ||
            !m_state->bDone)
            return false;
        results = m_state->results;
        return true;
    }

    // Ends the wait of Run at once, and of every later one; from any thread.
    void Cancel() {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->bCancelled = true;
        m_state->changed.notify_all();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        Call call;
        Results results;
        bool bDone = false;
        bool bCancelled = false;
        bool bQuit = false;
        void Run() {
            std::unique_lock<std::mutex> lock(mutex);
            for (;;) {
                changed.wait(lock, [this] { return bQuit || call; });
                if (!call) return;
                Call current = std::move(call);
                call = nullptr;
                lock.unlock();
                Results r;
                current(r);
                lock.lock();
                results = r;
                bDone = true;
                changed.notify_all();
            }
        }
    };
    std::shared_ptr<State> m_state;
};

// One GET on the system's client. Its clock runs only inside the calls that
// wait on the network; the system's receive time-out is the stall limit, the
// layer judges the 1 KiB rule and the whole transfer's time.
class Request : public inet::RequestHandle {
public:
    ~Request() override {
        Release();
        if (m_bCounted) inet::UncountHeld();
    }

    bool Open(const std::wstring& agent, const char* url);
    // Receives the whole body, up to nKeep bytes, and lets the connection go;
    // stops early when *pbCancel turns true.
    void ReadAll(size_t nKeep, const std::atomic<bool>& bCancel);
    const std::string* ContentLength() const override { return m_bHasLength ? &m_length : nullptr; }
    BOOL Read(char* dest, size_t n, size_t& got) override;
    BOOL Available(size_t& n) override;
    bool GaveUp() const override { return m_bGaveUp; }
    void TakeCount() { m_bCounted = true; }
    // Gives the transfer up from another thread: the call it waits in, and
    // every later one, returns at once as if it had stalled.
    void Cancel() { m_caller.Cancel(); }

private:
    // Bytes of the body into dest without waiting on more than one arrival;
    // 0 when the transfer has ended.
    size_t Pull(char* dest, size_t n);
    void Advance(Clock::duration spent, uint64_t nBytes);
    void End(bool bFailed);
    void Release();
    Caller::Call AvailableCall() const {
        const HINTERNET h = m_h;
        return [h](Caller::Results& out) { out.bOk = wininet::Available(h, out.dw); };
    }
    // Runs a call that waits on the network under the stall and total
    // limits; false when they ended it.
    bool Wait(Caller::Call call, Caller::Results& results);
    bool Failed() const { return m_bDone && m_bFailed; }

    Caller m_caller;
    HINTERNET m_hSession = nullptr;
    HINTERNET m_h = nullptr;
    bool m_bCounted = false;
    Limits m_limits{};
    Clock::duration m_clock{0};
    uint64_t m_nArrived = 0;
    inet::SlowRule m_slowRule;
    bool m_bGaveUp = false;

    bool m_bHasLength = false;
    std::string m_length;
    uint64_t m_nBody = 0;

    std::string m_kept;  // a batch's body, read whole before handing over
    size_t m_nKeptTaken = 0;
    bool m_bOutOfMemory = false;
    bool m_bDone = false;
    bool m_bFailed = false;
};

bool Request::Wait(Caller::Call call, Caller::Results& results) {
    if (m_bDone) return false;
    const Clock::time_point before = Clock::now();
    const Clock::duration left = std::min(m_limits.stall, m_limits.total - std::min(m_clock, m_limits.total));
    const bool bInTime = m_caller.Run(std::move(call), before + left, results);
    const Clock::duration spent = Clock::now() - before;
    if (!bInTime) {
        m_caller.Abandon(m_h, m_hSession);
        m_h = m_hSession = nullptr;
        Advance(spent, 0);
        if (!m_bDone) End(true);  // a stall: what had come stays
        return false;
    }
    m_clock += spent;
    return true;
}

bool Request::Open(const std::wstring& agent, const char* url) {
    m_limits = Limits::Current();
    m_slowRule.Start(m_limits.slow, m_clock, 0);
    m_hSession = wininet::OpenSession(agent);
    if (!m_hSession) return false;
    wininet::SetTimeouts(m_hSession, inet::Milliseconds(m_limits.connect), inet::Milliseconds(m_limits.stall));
    // A fragment names a place in the page and never goes to the server.
    std::wstring current = Widen(inet::WireUrl(url));
    current = current.substr(0, current.find(L'#'));
    for (int nRedirects = 0;; ++nRedirects) {
        if (!IsWebUrl(current)) return false;
        Caller::Results r;
        const HINTERNET hSession = m_hSession;
        if (!Wait([hSession, current](Caller::Results& out) { out.h = wininet::OpenUrl(hSession, current); }, r))
            return false;
        m_h = r.h;
        if (!m_h || !wininet::SpeaksHttp(m_h)) return false;
        Advance(Clock::duration(0), wininet::HeadersSize(m_h));
        if (m_bGaveUp) return false;
        const DWORD dwStatus = wininet::StatusCode(m_h);
        std::wstring location;
        const bool bRedirect =
            dwStatus >= 300 && dwStatus < 400 && dwStatus != 304 && wininet::Header(m_h, HTTP_QUERY_LOCATION, location);
        if (!bRedirect) break;
        wininet::Close(m_h);
        m_h = nullptr;
        if (nRedirects == kMaxRedirects) return false;
        current = wininet::Combine(current, location);
    }
    std::wstring length;
    if (wininet::Header(m_h, HTTP_QUERY_CONTENT_LENGTH, length)) {
        m_bHasLength = true;
        m_length = std::string(text::Trim(Narrow(length), " \t"));
    }
    return true;
}

void Request::Advance(Clock::duration spent, uint64_t nBytes) {
    m_clock += spent;
    if (m_bDone) return;
    m_nArrived += nBytes;
    if (m_slowRule.Broken(m_clock, m_nArrived) || m_clock >= m_limits.total) {
        m_bGaveUp = true;
        End(true);
    }
}

void Request::End(bool bFailed) {
    m_bDone = true;
    m_bFailed = bFailed;
    if (m_bGaveUp) {
        m_kept.clear();
        m_nKeptTaken = 0;
    }
    Release();
}

void Request::Release() {
    wininet::Close(m_h);
    wininet::Close(m_hSession);
    m_h = m_hSession = nullptr;
}

size_t Request::Pull(char* dest, size_t n) {
    if (m_bDone || n == 0) return 0;
    Caller::Results r;
    if (!Wait(AvailableCall(), r)) return 0;
    const bool bOk = r.bOk;
    const DWORD dwAvailable = r.dw;
    DWORD dwGot = 0;
    const bool bRead =
        bOk && dwAvailable > 0 && wininet::Read(m_h, dest, static_cast<DWORD>(std::min<size_t>(n, dwAvailable)), dwGot);
    Advance(Clock::duration(0), dwGot);
    if (m_bDone) return 0;
    if (!bOk || (dwAvailable > 0 && !bRead)) {
        End(true);  // broken, or stalled past the receive time-out
        return 0;
    }
    if (dwGot == 0) {
        // The end of the body; one shorter than announced was cut off.
        const bool bShort = m_bHasLength && std::to_string(m_nBody) != m_length;
        End(bShort);
        return 0;
    }
    m_nBody += dwGot;
    return dwGot;
}

void Request::ReadAll(size_t nKeep, const std::atomic<bool>& bCancel) {
    std::vector<char> buf(256 * 1024);
    while (!m_bDone && !bCancel) {
        const size_t nRoom = nKeep - std::min(nKeep, m_kept.size());
        if (nRoom == 0) {
            End(false);  // the cap ends the body as a server that closed would
            break;
        }
        const size_t got = Pull(buf.data(), std::min(buf.size(), nRoom));
        try {
            m_kept.append(buf.data(), got);
        } catch (const std::bad_alloc&) {
            m_bOutOfMemory = true;
            End(true);
        }
    }
    if (!m_bDone) End(true);
}

BOOL Request::Read(char* dest, size_t n, size_t& got) {
    got = 0;
    if (m_bGaveUp) return FALSE;
    if (n == 0) return TRUE;
    const size_t nKept = std::min(n, m_kept.size() - m_nKeptTaken);
    std::memcpy(dest, m_kept.data() + m_nKeptTaken, nKept);
    m_nKeptTaken += nKept;
    got = nKept;
    if (got < n && m_bOutOfMemory) throw std::bad_alloc();  // the rest of the body was lost
    while (got < n && !m_bDone) got += Pull(dest + got, n - got);
    if (m_bGaveUp) {
        got = 0;
        return FALSE;
    }
    return got > 0 || !Failed() ? TRUE : FALSE;
}

BOOL Request::Available(size_t& n) {
    n = m_kept.size() - m_nKeptTaken;
    if (n == 0 && m_bOutOfMemory) throw std::bad_alloc();
    if (n == 0 && !m_bDone) {
        Caller::Results r;
        if (Wait(AvailableCall(), r)) Advance(Clock::duration(0), 0);
        const bool bOk = r.bOk;
        const DWORD dwAvailable = r.dw;
        if (!bOk && !m_bDone) End(true);
        if (!m_bDone) n = dwAvailable;
        if (bOk && dwAvailable == 0 && !m_bDone) End(false);
    }
    return m_bGaveUp ? FALSE : TRUE;
}

// "host:port" of a wire URL, for the limit on transfers to one host.
std::string HostKey(const std::string& url) {
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) return url;
    const std::string scheme = Lower(url.substr(0, schemeEnd));
    std::string authority = url.substr(schemeEnd + 3, url.find_first_of("/?#", schemeEnd + 3) - schemeEnd - 3);
    const size_t at = authority.rfind('@');
    if (at != std::string::npos) authority.erase(0, at + 1);
    authority = Lower(authority);
    const size_t colon = authority.rfind(':');
    if (colon == std::string::npos || authority.back() == ']') authority += scheme == "https" ? ":443" : ":80";
    return authority;
}

// Requests of a batch each run on a thread of their own, with a connection of
// their own, opened and read whole as InternetOpenUrlA and reads would; the
// window bounds how many run at once and a count per host the rest.
class Batch : public inet::BatchHandle {
public:
    Batch(std::wstring agent, std::vector<std::string> urls, size_t nKeep)
        : m_agent(std::move(agent)), m_urls(std::move(urls)), m_nKeep(nKeep), m_jobs(m_urls.size()) {}

    ~Batch() override {
        for (size_t j = m_nNext; j < m_nStarted; ++j) Drop(j);
        for (std::thread& t : m_threads) t.join();
    }

    std::unique_ptr<inet::RequestHandle> Take(size_t i) override {
        if (i >= m_jobs.size() || i < m_nNext) return nullptr;
        for (size_t j = m_nNext; j < i; ++j) Drop(j);
        m_nNext = i + 1;
        m_nStarted = std::max(m_nStarted, i);  // those passed over are never asked for
        for (; m_nStarted < std::min(m_jobs.size(), i + INTERNET_BATCH_WINDOW); ++m_nStarted) Start(m_nStarted);
        Job* job = m_jobs[i].get();
        if (!job) return nullptr;
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [job] { return job->bDone; });
        std::unique_ptr<Request> request = std::move(job->request);
        if (job->bCounted) {
            job->bCounted = false;
            if (request)
                request->TakeCount();  // held on until the caller closes it
            else
                inet::UncountHeld();  // a request that failed holds nothing
        }
        return request;
    }

private:
    struct Job {
        std::string host;
        std::atomic<bool> bCancel{false};
        bool bDone = false;          // guarded by the batch's mutex
        bool bCounted = false;       // held, and not yet handed over
        Request* running = nullptr;  // guarded by the batch's mutex
        std::unique_ptr<Request> request;
    };

    void Start(size_t j) {
        if (m_urls[j].empty()) return;
        auto job = std::make_unique<Job>();
        job->host = HostKey(inet::WireUrl(m_urls[j]));
        job->bCounted = true;
        inet::CountHeld();
        Job* p = job.get();
        m_jobs[j] = std::move(job);
        m_threads.emplace_back([this, p, j] { Run(*p, m_urls[j]); });
    }

    void Run(Job& job, const std::string& url) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [&] { return job.bCancel || m_perHost[job.host] < kBatchPerHost; });
            ++m_perHost[job.host];
        }
        auto request = std::make_unique<Request>();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            job.running = request.get();
        }
        bool bOk = false;
        if (!job.bCancel && request->Open(m_agent, url.c_str())) {
            request->ReadAll(m_nKeep, job.bCancel);
            bOk = !request->GaveUp();
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        job.running = nullptr;
        --m_perHost[job.host];
        if (bOk && !job.bCancel) job.request = std::move(request);
        job.bDone = true;
        m_changed.notify_all();
    }

    // The job's response is not wanted: its transfer stops now, and the
    // response is no longer held.
    void Drop(size_t j) {
        Job* job = m_jobs[j].get();
        if (!job) return;
        std::lock_guard<std::mutex> lock(m_mutex);
        job->bCancel = true;
        if (job->running) job->running->Cancel();
        job->request.reset();
        if (job->bCounted) {
            job->bCounted = false;
            inet::UncountHeld();
        }
        m_changed.notify_all();
    }

    const std::wstring m_agent;
    const std::vector<std::string> m_urls;
    const size_t m_nKeep;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<std::string, size_t> m_perHost;  // transfers running to each host
    std::vector<std::unique_ptr<Job>> m_jobs;
    std::vector<std::thread> m_threads;
    size_t m_nNext = 0;
    size_t m_nStarted = 0;
};

// Each request has a session of its own on the system's client, so that a
// wait of one can be ended without touching the others.
class Session : public inet::SessionHandle {
public:
    explicit Session(std::wstring agent) : m_agent(std::move(agent)) {}

    std::unique_ptr<inet::RequestHandle> OpenUrl(const char* url) override {
        auto request = std::make_unique<Request>();
        if (!request->Open(m_agent, url)) return nullptr;
        return request;
    }

    std::unique_ptr<inet::BatchHandle> OpenUrls(std::vector<std::string> urls, size_t nMaxBody) override {
        return std::make_unique<Batch>(m_agent, std::move(urls), nMaxBody);
    }

private:
    std::wstring m_agent;
};

}  // namespace

std::unique_ptr<inet::SessionHandle> inet::OpenSession(const char* agent) {
    const std::u16string agent16 = cp932::ToUtf16(agent);
    static const bool bAllowed = [] {
        wininet::AllowConnectionsPerServer(kBatchPerHost);
        return true;
    }();
    (void)bAllowed;
    std::wstring wide(agent16.begin(), agent16.end());
    // A session that the system cannot make now would fail every request.
    const HINTERNET hProbe = wininet::OpenSession(wide);
    if (!hProbe) return nullptr;
    wininet::Close(hProbe);
    return std::make_unique<Session>(std::move(wide));
}
