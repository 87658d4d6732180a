// The few socket calls the test server makes, over the system's sockets
// (posix/ or win32/). A socket is an int on both: the test server hands it
// to handlers that way.
#pragma once

#include <cstddef>

namespace testsupport::sock {

// A socket listening on 127.0.0.1 at a port the system chose; -1 on failure.
int ListenLoopback(int& port);
// A connection to 127.0.0.1:port; -1 on failure.
int ConnectLoopback(int port);
// The next connection, with Nagle's delay off; -1 on failure.
int Accept(int fd);
// Bytes sent or received, 0 at the peer's end, -1 on failure; never
// interrupted by a signal, and a peer gone raises none.
long Send(int fd, const char* p, size_t n);
long Recv(int fd, char* p, size_t n);
void ShutdownWrite(int fd);
void ShutdownBoth(int fd);
// Makes the close that follows end the connection with a reset instead of
// an orderly end.
void ResetOnClose(int fd);
void Close(int fd);
// Keeps a proxy named in the environment away from 127.0.0.1.
void BypassProxyForLoopback();

}  // namespace testsupport::sock
