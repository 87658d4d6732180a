// A small HTTP/1.1 server on 127.0.0.1 for tests: it is written on raw sockets so
// that a test can make it misbehave in the ways real servers do (short bodies,
// stalls, odd headers) without any HTTP library smoothing them over.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

struct HttpRequest {
    std::string method, path, raw;  // raw = request line + headers
    // Value of the first header with that name (case-insensitive), trimmed; "" if none.
    std::string Header(const std::string& name) const;
};

// The bytes of a response with this status line's end ("200 OK"), these
// header lines (each ending in CR LF) and the body, closing the connection.
std::string Response(const std::string& status, const std::string& headers, const std::string& body);

class HttpServer {  // raw-socket HTTP/1.1 server on 127.0.0.1, own thread(s)
public:
    HttpServer();   // listens on 127.0.0.1:ephemeral
    ~HttpServer();  // stops, joins, closes all sockets
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    int Port() const;
    std::string Url(const std::string& path) const;  // "http://127.0.0.1:<port><path>"
    // 200 OK with Content-Length and the body, for GET path.
    void SetPage(const std::string& path, const std::string& body);
    // Exactly these bytes are written, then the connection is closed.
    void SetRaw(const std::string& path, const std::string& bytes);
    // Full control: the handler gets the connected socket fd and the request;
    // the server closes fd when the handler returns. A handler that holds the
    // connection open should wait in recv on fd: it returns 0 once the client
    // hangs up or the server is being destroyed.
    void SetHandler(const std::string& path, std::function<void(int fd, const HttpRequest&)> h);
    std::vector<HttpRequest> Requests() const;  // every request received, in order
    int RequestCount(const std::string& path) const;

    // Writes all of the bytes to fd; false when the peer went away.
    static bool SendAll(int fd, const std::string& bytes);
    // Returns once the peer has hung up or the server is being destroyed,
    // throwing away what the peer sends meanwhile.
    static void WaitForHangUp(int fd);
    // Ends the connection with a reset instead of an orderly close, as the
    // handler returns; its last step.
    static void Reset(int fd);

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

}  // namespace testsupport
