// The Internet client's own part, the same on every system: the table of
// handles behind the functions of Inet.h, the checks of their arguments, the
// time limits as set, the count of responses held, and the 1 KiB rule.
// Transfer.cpp gives the session, request and batch objects, and OpenSession.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Types.h"

namespace inet {

using Clock = std::chrono::steady_clock;

// A transfer that gets less than this over the slow window is given up.
constexpr uint64_t kSlowBytes = 1024;

// A batch's courtesy to servers: transfers at one time to one host (name and
// port).
constexpr size_t kBatchPerHost = 6;

// The time limits of a transfer, as InetSetTimeouts last set them.
struct Limits {
    Clock::duration connect, stall, slow, total;
    static Limits Current();
};

inline DWORD Milliseconds(Clock::duration d) {
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

// Responses of batches held (their transfers started, their handles not yet
// closed): one more, one fewer.
void CountHeld();
void UncountHeld();

// The 1 KiB rule over a transfer's clock: the bytes arrived by some times on
// it, the oldest no later than one slow window ago, at most one per
// sixteenth of the window.
class SlowRule {
public:
    void Start(Clock::duration slow, Clock::duration clock, uint64_t nArrived) {
        m_slow = slow;
        m_arrivals.assign(1, {clock, nArrived});
    }
    // How often the rule wants to be asked.
    Clock::duration Step() const { return std::max<Clock::duration>(m_slow / 16, std::chrono::milliseconds(1)); }
    // Notes nArrived bytes by this time on the clock; true when less than
    // kSlowBytes came over the last window, once the clock has run one.
    bool Broken(Clock::duration clock, uint64_t nArrived) {
        if (clock - m_arrivals.back().first >= Step()) m_arrivals.emplace_back(clock, nArrived);
        while (m_arrivals.size() > 1 && m_arrivals[1].first <= clock - m_slow) m_arrivals.pop_front();
        return clock >= m_slow && nArrived - m_arrivals.front().second < kSlowBytes;
    }

private:
    Clock::duration m_slow{0};
    std::deque<std::pair<Clock::duration, uint64_t>> m_arrivals;
};

class Handle {
public:
    virtual ~Handle() = default;
};

// One GET whose response headers have arrived; the calls of Inet.h on a
// request handle, their arguments checked.
class RequestHandle : public Handle {
public:
    // Content-Length of the final response, if it had one.
    virtual const std::string* ContentLength() const = 0;
    virtual BOOL Read(char* dest, size_t n, size_t& got) = 0;
    virtual BOOL Available(size_t& n) = 0;
    virtual bool GaveUp() const = 0;
};

class BatchHandle : public Handle {
public:
    // What InternetTakeUrlA gives for request i; null where it gives null.
    virtual std::unique_ptr<RequestHandle> Take(size_t i) = 0;
};

class SessionHandle : public Handle {
public:
    // What InternetOpenUrlA gives for a URL that is not empty; null on failure.
    virtual std::unique_ptr<RequestHandle> OpenUrl(const char* url) = 0;
    // A batch over these URLs (empty: nothing to request); null on failure.
    virtual std::unique_ptr<BatchHandle> OpenUrls(std::vector<std::string> urls, size_t nMaxBody) = 0;
};

// A session with this user agent; null when none can be made.
std::unique_ptr<SessionHandle> OpenSession(const char* agent);

}  // namespace inet
