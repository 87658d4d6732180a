// The Internet client's rules over one transfer, written once for every
// system: the clocks and their limits (stall, the 1 KiB rule, the whole
// transfer), the body kept for the caller and the batch's cap on it, the
// checks of each redirect, and the reads of Inet.h. A backend only moves
// bytes with its library, through the calls of Network, and reports what
// came to the transfer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/inet/Handles.h"

namespace inet {

class Transfer;

// Redirects followed at most, each to an http or https URL.
constexpr int kMaxRedirects = 10;

// Whether a URL names the scheme http or https, as a request may go to.
bool IsWebUrl(const std::string& url);

// "host:port" of a wire URL (the scheme's port where it names none), for the
// batch's limit on transfers to one host.
std::string HostKey(const std::string& wireUrl);

// What a backend keeps of one transfer while its library runs it; the
// transfer owns it, and destroying it ends the transfer on the library at
// once (a call still waiting on the network is abandoned) and lets its
// connection go. No report reaches the transfer after that.
class Link {
public:
    virtual ~Link() = default;
};

// The calls the shared rules make on a backend's library. One network runs
// a request opened alone, or every transfer of one batch, on the caller's
// thread; it outlives the links it made.
class Network {
public:
    virtual ~Network() = default;
    // Sets the GET of the wire URL going for t (Transfer::Attach), under its
    // limits; false when the library refuses it.
    virtual bool Start(Transfer& t, const std::string& wireUrl) = 0;
    // Waits at most `wait` on the network for the transfers started, reports
    // to each what came, and gives how long it waited.
    virtual Clock::duration Pump(Clock::duration wait) = 0;
    // Lets t's transfer go on after its Body call answered kPause.
    virtual void Resume(Transfer& t) = 0;
};

// The backend's network with this user agent, for a batch (its own
// connection limits) or a request alone; null when the library has none.
std::unique_ptr<Network> OpenNetwork(const std::string& agent, bool bBatch);
// Whether the backend can serve sessions with this user agent now.
bool BackendReady(const std::string& agent);

// Body bytes in blocks that grow with what is held: bytes once placed are
// never moved to make room, and each block goes once it has been read.
class ByteQueue {
public:
    size_t Size() const { return m_nSize; }
    // Raises std::bad_alloc when memory runs out, keeping what fitted.
    void Append(const char* p, size_t n);
    // Takes up to n bytes from the front; gives how many.
    size_t Take(char* dest, size_t n);
    void Clear();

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

// One GET; the request handle of Inet.h. Alone it owns its network and runs
// while its caller waits in it; in a batch it runs while the batch is asked.
class Transfer final : public RequestHandle {
public:
    enum Arrival { kTaken, kPause, kStop };

    // nKeep caps the body (a batch's), 0 for a request opened alone.
    Transfer(std::string url, size_t nKeep);
    ~Transfer() override;

    // A request opened alone: true once the final response's headers came.
    bool Open(const std::string& agent);

    const std::string* ContentLength() const override { return m_bHasLength ? &m_length : nullptr; }
    BOOL Read(char* dest, size_t n, size_t& got) override;
    BOOL Available(size_t& n) override;
    bool GaveUp() const override { return m_bGaveUp; }

    // For the batch.
    const std::string& Host() const { return m_host; }
    void CountAsHeld();
    bool Begun() const { return m_bBegun; }
    bool Running() const { return !m_bDone; }
    // Starts the transfer on the network; a transfer the library refuses fails.
    void Begin(Network& net);
    // A transfer that breaks or stalls in the body still had its response;
    // one given up has none.
    bool HasResponse() const { return !m_bGaveUp && (m_bFinalHeaders || (m_bDone && !m_bFailed)); }
    // Runs the transfer's clock on by the time spent on the network for it,
    // judges the limits on it, and gives how long its driver may wait before
    // it must look again. A transfer waiting for its turn has no clock.
    Clock::duration Advance(Clock::duration spent);

    // For the backend: the link that Start made, and reports of what came.
    void Attach(std::unique_ptr<Link> link) { m_link = std::move(link); }
    Link* GetLink() const { return m_link.get(); }
    const Limits& GetLimits() const { return m_limits; }
    // The connection is ready: the clocks start.
    void Connected();
    // Bytes of response headers.
    void Arrived(uint64_t n);
    // A redirect to next (absolute); false refuses it, and the backend ends
    // the transfer as failed.
    bool Hop(const std::string& next);
    // The final response's headers are all there.
    void Headers(const std::string* contentLength);
    bool HeadersDone() const { return m_bFinalHeaders; }
    // Body bytes: kTaken, or kPause (none taken: the library holds them
    // until Resume), or kStop (the cap is reached or memory ran out: the
    // backend ends the transfer).
    Arrival Body(const char* p, size_t n);
    // Body bytes the transfer takes now without pausing, for a library that
    // reads on demand.
    size_t Wanted() const;
    // The library ended the transfer; the link is destroyed.
    void Ended(bool bFailed);

private:
    void Finish(bool bFailed);
    void ResumeIfPaused();
    template <typename Pred>
    void Drive(Pred ready);
    bool Failed() const { return m_bDone && m_bFailed; }
    size_t Held() const { return m_kept.Size(); }

    const std::string m_url;
    const std::string m_wireUrl;
    const std::string m_host;
    const size_t m_nKeep;
    std::unique_ptr<Network> m_ownNet;  // a request opened alone
    Network* m_net = nullptr;           // the network it runs on
    std::unique_ptr<Link> m_link;       // declared after the network: it leaves first
    bool m_bCounted = false;            // a response of a batch, counted as held
    bool m_bBegun = false;

    // The clock runs from the connection on, by what Advance is given.
    Limits m_limits;
    bool m_bConnected = false;
    Clock::duration m_clock{0};
    Clock::duration m_lastProgress{0};  // on the clock
    bool m_bProgress = false;           // something came since the last Advance
    uint64_t m_nArrived = 0;            // bytes of headers and body
    SlowRule m_slowRule;
    bool m_bGaveUp = false;
    int m_nHops = 0;

    bool m_bFinalHeaders = false;
    bool m_bHasLength = false;
    std::string m_length;

    ByteQueue m_kept;         // body bytes not read yet
    char* m_pDest = nullptr;  // a read waiting for bytes, written to directly
    size_t m_nDestRoom = 0;
    bool m_bPaused = false;
    bool m_bCapped = false;  // the body reached the batch's cap
    bool m_bOutOfMemory = false;
    bool m_bDone = false;
    bool m_bFailed = false;
};

}  // namespace inet
