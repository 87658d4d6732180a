/*
 * Wraps BSD sockets for the test server on loopback. ListenLoopback gives a listener and its port,
 * Accept gives the server's end, and ConnectLoopback the client's. Send and Recv retry when a
 * signal interrupts them. The shutdown, linger and close calls let a test end a connection in each
 * way it needs.
 */
#include "tests/support/Socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace testsupport::sock {

int ListenLoopback(int& port) {
    // SOCK_CLOEXEC keeps the socket out of any program the tests start.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // The zeroed address leaves sin_port at 0, so bind takes a port the system picks. getsockname
    // then reads that port back into addr.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 64) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(addr.sin_port);
    return fd;
}

int ConnectLoopback(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int Accept(int fd) {
    const int conn = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (conn < 0) return -1;
    const int one = 1;
    ::setsockopt(conn, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return conn;
}

long Send(int fd, const char* p, size_t n) {
    for (;;) {
        // MSG_NOSIGNAL makes a write to a closed peer fail with EPIPE instead of raising SIGPIPE.
        const ssize_t sent = ::send(fd, p, n, MSG_NOSIGNAL);
        if (sent >= 0 || errno != EINTR) return sent;
    }
}

long Recv(int fd, char* p, size_t n) {
    for (;;) {
        const ssize_t got = ::recv(fd, p, n, 0);
        if (got >= 0 || errno != EINTR) return got;
    }
}

void ShutdownWrite(int fd) { ::shutdown(fd, SHUT_WR); }
void ShutdownBoth(int fd) { ::shutdown(fd, SHUT_RDWR); }
void ResetOnClose(int fd) {
    // Linger on with a zero timeout makes close drop unsent data and send a reset.
    const linger hard{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
}
void Close(int fd) { ::close(fd); }

// Both spellings are set, as clients differ in which one they read.
void BypassProxyForLoopback() {
    ::setenv("no_proxy", "127.0.0.1,localhost,::1", 1);
    ::setenv("NO_PROXY", "127.0.0.1,localhost,::1", 1);
}

}  // namespace testsupport::sock
