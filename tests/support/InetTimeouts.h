// The Internet client's time-outs as a test sets them, for as long as this
// lives: the layer's defaults come back when it goes, whether the test
// passed or stopped at a failed assertion.
#pragma once

#include "platform/inet/Inet.h"

namespace testsupport {

class InetTimeouts {
public:
    // The defaults until Set.
    InetTimeouts() = default;
    InetTimeouts(DWORD dwConnectMs, DWORD dwStallMs, DWORD dwSlowMs = 0, DWORD dwTotalMs = 0) {
        Set(dwConnectMs, dwStallMs, dwSlowMs, dwTotalMs);
    }
    ~InetTimeouts() { InetSetTimeouts(0, 0); }
    InetTimeouts(const InetTimeouts&) = delete;
    InetTimeouts& operator=(const InetTimeouts&) = delete;

    void Set(DWORD dwConnectMs, DWORD dwStallMs, DWORD dwSlowMs = 0, DWORD dwTotalMs = 0) {
        InetSetTimeouts(dwConnectMs, dwStallMs, dwSlowMs, dwTotalMs);
    }
};

}  // namespace testsupport
