#include "platform/inet/Transfer.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>
#include <utility>
#include <vector>

#include "platform/base/Text.h"
#include "platform/inet/Inet.h"
#include "platform/inet/WireUrl.h"

namespace inet {
namespace {

// Bytes that arrived while no read was waiting for them. Past this much the
// transfer is paused until the caller reads, so a server cannot make us hold
// what the caller never asked for. A request of a batch has no caller reading
// while it runs and keeps its body whole, up to the batch's own cap.
constexpr size_t kPendingCap = 256 * 1024;

// The longest a driver waits before it looks at the clocks again.
constexpr Clock::duration kLongestWait = std::chrono::seconds(1);

std::string Lower(std::string s) {
    for (char& c : s) c = text::AsciiLower(c);
    return s;
}

}  // namespace

void ByteQueue::Append(const char* p, size_t n) {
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

size_t ByteQueue::Take(char* dest, size_t n) {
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

void ByteQueue::Clear() {
    m_blocks.clear();
    m_nFront = 0;
    m_nSize = 0;
}

bool IsWebUrl(const std::string& url) {
    const std::string scheme = url.substr(0, url.find(':'));
    return url.compare(scheme.size(), 3, "://") == 0 &&
           (text::IEquals(scheme, "http") || text::IEquals(scheme, "https"));
}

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

Transfer::Transfer(std::string url, size_t nKeep)
    : m_url(std::move(url)),
      m_wireUrl(WireUrl(m_url)),
      m_host(HostKey(m_wireUrl)),
      m_nKeep(nKeep),
      m_limits(Limits::Current()) {}

Transfer::~Transfer() {
    m_link.reset();
    if (m_bCounted) UncountHeld();
}

void Transfer::CountAsHeld() {
    m_bCounted = true;
    CountHeld();
}

void Transfer::Begin(Network& net) {
    m_bBegun = true;
    m_net = &net;
    if (!net.Start(*this, m_wireUrl)) Finish(true);
}

bool Transfer::Open(const std::string& agent) {
    m_ownNet = OpenNetwork(agent, false);
    if (!m_ownNet) return false;
    Begin(*m_ownNet);
    if (m_bDone) return false;
    // Alone, the transfer never waits for a turn: its clock runs from here.
    Connected();
    Drive([this] { return m_bFinalHeaders; });
    return HasResponse();
}

void Transfer::Connected() {
    if (m_bConnected) return;
    m_bConnected = true;
    m_bProgress = true;
    m_slowRule.Start(m_limits.slow, m_clock, m_nArrived);
}

void Transfer::Arrived(uint64_t n) {
    m_nArrived += n;
    m_bProgress = true;
}

bool Transfer::Hop(const std::string& next) {
    if (m_nHops == kMaxRedirects) return false;
    ++m_nHops;
    return IsWebUrl(next);
}

void Transfer::Headers(const std::string* contentLength) {
    m_bFinalHeaders = true;
    m_bHasLength = contentLength != nullptr;
    m_length = contentLength ? *contentLength : std::string();
}

Transfer::Arrival Transfer::Body(const char* p, size_t n) {
    if (m_nKeep == 0 && Held() >= kPendingCap) {
        m_bPaused = true;
        return kPause;
    }
    Arrived(n);
    if (m_pDest && Held() == 0) {
        const size_t take = std::min(n, m_nDestRoom);
        std::memcpy(m_pDest, p, take);
        m_pDest += take;
        m_nDestRoom -= take;
        p += take;
        n -= take;
    }
    // A batch keeps its cap's worth and ends the transfer there, as a server
    // that closed would.
    const size_t nKeep = m_nKeep > 0 ? std::min(n, m_nKeep - std::min(m_nKeep, Held())) : n;
    try {
        m_kept.Append(p, nKeep);
    } catch (const std::bad_alloc&) {
        m_bOutOfMemory = true;
        return kStop;
    }
    if (m_nKeep > 0 && Held() >= m_nKeep) {
        m_bCapped = true;
        return kStop;
    }
    return kTaken;
}

size_t Transfer::Wanted() const {
    if (m_nKeep > 0) return m_nKeep - std::min(m_nKeep, Held());
    if (m_pDest) return m_nDestRoom;
    return kPendingCap - std::min(kPendingCap, Held());
}

void Transfer::Ended(bool bFailed) {
    if (!m_bDone) Finish(bFailed);
}

// The cap ends the body as a server that closed would, and memory that ran
// out as a broken transfer.
void Transfer::Finish(bool bFailed) {
    m_bDone = true;
    m_bFailed = m_bOutOfMemory || (bFailed && !m_bCapped);
    if (m_bGaveUp) m_kept.Clear();
    m_link.reset();  // closes a connection cut short, which lets a waiting transfer have its turn
}

Clock::duration Transfer::Advance(Clock::duration spent) {
    if (!m_bConnected || m_bDone) return m_limits.stall;
    m_clock += spent;
    if (m_bProgress) m_lastProgress = m_clock;
    m_bProgress = false;

    const bool bSlow = m_slowRule.Broken(m_clock, m_nArrived);

    // A stall ends the transfer with what it had, as a server that closed
    // would; the other limits end it without a response.
    const Clock::duration idle = m_clock - m_lastProgress;
    if (idle >= m_limits.stall) {
        Finish(true);
    } else if (m_clock >= m_limits.total || bSlow) {
        m_bGaveUp = true;
        Finish(true);
    }
    return std::min({m_limits.stall - idle, m_limits.total - m_clock, m_slowRule.Step()});
}

// Drives the transfer until ready() holds or it ends. Its clock runs only
// in here, so the time its caller keeps the thread between reads counts
// against no limit; it is judged before each return, or a trickle that
// makes each call ready at once would never run the clock.
template <typename Pred>
void Transfer::Drive(Pred ready) {
    Clock::duration spent{0};
    for (;;) {
        const Clock::duration wait = std::min(Advance(spent), kLongestWait);
        if (m_bDone || ready()) return;
        spent = m_net->Pump(wait);
    }
}

void Transfer::ResumeIfPaused() {
    if (!m_bPaused) return;
    m_bPaused = false;
    m_net->Resume(*this);
}

// A transfer given up delivers nothing more, not even what came into the
// caller's buffer during this call.
BOOL Transfer::Read(char* dest, size_t n, size_t& got) {
    got = 0;
    if (m_bGaveUp) return FALSE;
    if (n == 0) return TRUE;
    for (;;) {
        got += m_kept.Take(dest + got, n - got);
        if (got == n) break;
        if (m_bOutOfMemory) throw std::bad_alloc();  // the rest of the body was lost
        if (m_bDone) break;
        // Nothing is kept now, so new bytes may go straight to the caller.
        m_pDest = dest + got;
        m_nDestRoom = n - got;
        ResumeIfPaused();
        Drive([this] { return m_nDestRoom == 0; });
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

BOOL Transfer::Available(size_t& n) {
    if (Held() == 0 && !m_bDone && !m_bOutOfMemory) {
        ResumeIfPaused();
        Drive([this] { return Held() > 0; });
    }
    n = Held();
    if (n == 0 && m_bOutOfMemory) throw std::bad_alloc();  // as the read would
    return m_bGaveUp ? FALSE : TRUE;
}

namespace {

// Requests run side by side on one network, at most a window of them ahead
// of the one asked for and a few at a time to one host. The batch runs only
// while asked for a request: between two asks its transfers wait in their
// sockets, and their clocks stand.
class Batch : public BatchHandle {
public:
    Batch(std::unique_ptr<Network> net, std::vector<std::string> urls, size_t nKeep)
        : m_net(std::move(net)), m_urls(std::move(urls)), m_nKeep(nKeep), m_transfers(m_urls.size()) {}

    std::unique_ptr<RequestHandle> Take(size_t i) override {
        if (i >= m_transfers.size() || i < m_nNext) return nullptr;
        for (size_t j = m_nNext; j < i; ++j) m_transfers[j].reset();
        m_nNext = i + 1;
        m_nStarted = std::max(m_nStarted, i);  // those passed over are never asked for
        for (; m_nStarted < std::min(m_transfers.size(), i + INTERNET_BATCH_WINDOW); ++m_nStarted) {
            if (m_urls[m_nStarted].empty()) continue;
            m_transfers[m_nStarted] = std::make_unique<Transfer>(m_urls[m_nStarted], m_nKeep);
            m_transfers[m_nStarted]->CountAsHeld();
        }
        Drive(i);
        std::unique_ptr<Transfer> transfer = std::move(m_transfers[i]);
        return transfer && transfer->HasResponse() ? std::move(transfer) : nullptr;
    }

private:
    // Begins, in list order, the transfers set up whose host has room.
    void Admit(size_t i) {
        std::map<std::string, size_t> perHost;  // transfers running to each host
        for (size_t j = i; j < m_nStarted; ++j) {
            const Transfer* t = m_transfers[j].get();
            if (t && t->Begun() && t->Running()) ++perHost[t->Host()];
        }
        for (size_t j = i; j < m_nStarted; ++j) {
            Transfer* t = m_transfers[j].get();
            if (!t || t->Begun() || perHost[t->Host()] >= kBatchPerHost) continue;
            t->Begin(*m_net);
            if (t->Running()) ++perHost[t->Host()];
        }
    }

    // Runs the transfers until request i has ended, and at least once, so
    // that those just started send their requests. A stall is judged on the
    // time spent waiting on the network alone: receiving a large page can
    // keep the batch busy for longer than a stall, while other pages' bytes
    // wait in their sockets.
    void Drive(size_t i) {
        Clock::duration wait{0};
        for (;;) {
            Admit(i);
            const Clock::duration spent = m_net->Pump(wait);
            wait = kLongestWait;
            for (size_t j = i; j < m_nStarted; ++j) {
                Transfer* t = m_transfers[j].get();
                if (t && t->Running()) wait = std::min(wait, t->Advance(spent));
            }
            if (!m_transfers[i] || !m_transfers[i]->Running()) return;
        }
    }

    const std::unique_ptr<Network> m_net;
    const std::vector<std::string> m_urls;  // empty: nothing to request
    const size_t m_nKeep;
    // Declared after the network, so that they leave it before it goes.
    std::vector<std::unique_ptr<Transfer>> m_transfers;
    size_t m_nNext = 0;     // requests before this one were taken or dropped
    size_t m_nStarted = 0;  // requests before this one were set up
};

class Session : public SessionHandle {
public:
    explicit Session(std::string agent) : m_agent(std::move(agent)) {}

    std::unique_ptr<RequestHandle> OpenUrl(const char* url) override {
        auto transfer = std::make_unique<Transfer>(url, 0);
        if (!transfer->Open(m_agent)) return nullptr;
        return transfer;
    }

    std::unique_ptr<BatchHandle> OpenUrls(std::vector<std::string> urls, size_t nMaxBody) override {
        std::unique_ptr<Network> net = OpenNetwork(m_agent, true);
        if (!net) return nullptr;
        return std::make_unique<Batch>(std::move(net), std::move(urls), nMaxBody);
    }

private:
    std::string m_agent;
};

}  // namespace

std::unique_ptr<SessionHandle> OpenSession(const char* agent) {
    if (!BackendReady(agent)) return nullptr;
    return std::make_unique<Session>(agent);
}

}  // namespace inet
