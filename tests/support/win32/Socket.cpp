#include "tests/support/Socket.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace testsupport::sock {

namespace {

// Winsock must be started before the first socket; it stays up for the process.
void Startup() {
    static const bool bStarted = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    (void)bStarted;
}

// Socket handles are small numbers in practice, so they travel as ints.
SOCKET S(int fd) { return static_cast<SOCKET>(fd); }
int Fd(SOCKET s) { return s == INVALID_SOCKET ? -1 : static_cast<int>(s); }
int Chunk(size_t n) { return static_cast<int>(std::min<size_t>(n, INT_MAX)); }

}  // namespace

int ListenLoopback(int& port) {
    Startup();
    const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int len = sizeof addr;
    if (::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(s, 64) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::closesocket(s);
        return -1;
    }
    port = ntohs(addr.sin_port);
    return Fd(s);
}

int ConnectLoopback(int port) {
    Startup();
    const SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<u_short>(port));
    if (::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::closesocket(s);
        return -1;
    }
    return Fd(s);
}

int Accept(int fd) {
    const SOCKET s = ::accept(S(fd), nullptr, nullptr);
    if (s == INVALID_SOCKET) return -1;
    const BOOL one = TRUE;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
    return Fd(s);
}

long Send(int fd, const char* p, size_t n) { return ::send(S(fd), p, Chunk(n), 0); }
long Recv(int fd, char* p, size_t n) { return ::recv(S(fd), p, Chunk(n), 0); }
void ShutdownWrite(int fd) { ::shutdown(S(fd), SD_SEND); }
// A shutdown alone does not wake a receive already waiting, as it does on
// POSIX systems; cancelling the socket's pending calls does.
void ShutdownBoth(int fd) {
    ::shutdown(S(fd), SD_BOTH);
    CancelIoEx(reinterpret_cast<HANDLE>(S(fd)), nullptr);
}
void ResetOnClose(int fd) {
    const linger hard{1, 0};
    ::setsockopt(S(fd), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&hard), sizeof hard);
}
void Close(int fd) { ::closesocket(S(fd)); }

void BypassProxyForLoopback() {
    _putenv_s("no_proxy", "127.0.0.1,localhost,::1");
    _putenv_s("NO_PROXY", "127.0.0.1,localhost,::1");
}

}  // namespace testsupport::sock
