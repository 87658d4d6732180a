#include "tests/support/HttpServer.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "tests/support/Socket.h"

namespace testsupport {

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// A request larger than this is not a test's request; stop reading rather than grow.
constexpr size_t kMaxHead = 64 * 1024;

// Connections a handler asked to end with a reset, of any server.
std::mutex g_resetsMutex;
std::set<int> g_resets;

// Whether the connection was to end with a reset; forgets it.
bool TakeReset(int fd) {
    std::lock_guard<std::mutex> lock(g_resetsMutex);
    return g_resets.erase(fd) > 0;
}

}  // namespace

std::string HttpRequest::Header(const std::string& name) const {
    const std::string want = Lower(name);
    size_t pos = raw.find("\r\n");  // skip the request line
    while (pos != std::string::npos) {
        pos += 2;
        const size_t end = raw.find("\r\n", pos);
        const std::string line = raw.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        const size_t colon = line.find(':');
        if (colon != std::string::npos && Lower(Trim(line.substr(0, colon))) == want)
            return Trim(line.substr(colon + 1));
        pos = end;
    }
    return "";
}

struct HttpServer::Impl {
    using Handler = std::function<void(int, const HttpRequest&)>;

    int m_listenFd = -1;
    int m_port = 0;
    std::atomic<bool> m_bStopping{false};
    std::thread m_acceptThread;
    // Set by the accept thread once it has nothing left to do but accept.
    std::promise<void> m_accepting;

    mutable std::mutex m_mutex;  // guards everything below
    std::map<std::string, Handler> m_handlers;
    std::vector<HttpRequest> m_requests;
    std::set<int> m_openFds;
    std::vector<std::thread> m_connThreads;

    void AcceptLoop();
    void Serve(int fd);
    bool ReadRequest(int fd, HttpRequest& req);
};

bool HttpServer::SendAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const long n = sock::Send(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

void HttpServer::Reset(int fd) {
    sock::ResetOnClose(fd);
    std::lock_guard<std::mutex> lock(g_resetsMutex);
    g_resets.insert(fd);
}

void HttpServer::WaitForHangUp(int fd) {
    char c;
    while (sock::Recv(fd, &c, 1) > 0) {
    }
}

HttpServer::HttpServer() : m_pImpl(std::make_unique<Impl>()) {
    // A proxy set in the environment must not see requests meant for this server.
    sock::BypassProxyForLoopback();
    Impl& s = *m_pImpl;
    s.m_listenFd = sock::ListenLoopback(s.m_port);
    if (s.m_listenFd < 0) throw std::runtime_error("HttpServer: cannot listen on 127.0.0.1");
    s.m_acceptThread = std::thread([&s] { s.AcceptLoop(); });
    // A test may fork right after (to run a piece as another user): a thread
    // still starting then may hold a lock of the allocator that the child
    // would wait on for ever, so the server is not ready before its thread
    // is.
    s.m_accepting.get_future().wait();
}

HttpServer::~HttpServer() {
    Impl& s = *m_pImpl;
    s.m_bStopping = true;
    // A connection of our own wakes the accept, which then sees the stop.
    const int wake = sock::ConnectLoopback(s.m_port);
    s.m_acceptThread.join();
    if (wake >= 0) sock::Close(wake);

    // Wakes connection threads blocked in recv, including handlers that stall by
    // waiting for the peer.
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(s.m_mutex);
        for (int fd : s.m_openFds) sock::ShutdownBoth(fd);
        threads.swap(s.m_connThreads);
    }
    for (auto& t : threads) t.join();

    sock::Close(s.m_listenFd);
}

void HttpServer::Impl::AcceptLoop() {
    m_accepting.set_value();
    for (;;) {
        const int fd = sock::Accept(m_listenFd);
        if (m_bStopping) {
            if (fd >= 0) sock::Close(fd);
            return;
        }
        if (fd < 0) continue;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_openFds.insert(fd);
        m_connThreads.emplace_back([this, fd] { Serve(fd); });
    }
}

bool HttpServer::Impl::ReadRequest(int fd, HttpRequest& req) {
    std::string buf;
    size_t headEnd;
    char chunk[4096];
    while ((headEnd = buf.find("\r\n\r\n")) == std::string::npos) {
        if (buf.size() > kMaxHead) return false;
        const long n = sock::Recv(fd, chunk, sizeof chunk);
        if (n <= 0) return false;
        buf.append(chunk, static_cast<size_t>(n));
        // Something that is no HTTP (a TLS hello, say) is dropped at once, as a
        // plain server would, rather than waited on.
        if (!std::isupper(static_cast<unsigned char>(buf[0]))) return false;
    }
    req.raw = buf.substr(0, headEnd + 4);
    const std::string line = req.raw.substr(0, req.raw.find("\r\n"));
    const size_t sp1 = line.find(' ');
    const size_t sp2 = line.find(' ', sp1 == std::string::npos ? 0 : sp1 + 1);
    if (sp1 == std::string::npos || sp2 == std::string::npos) return false;
    req.method = line.substr(0, sp1);
    req.path = line.substr(sp1 + 1, sp2 - sp1 - 1);

    // Drain a request body so that the peer is not reset when we close.
    const long bodyLen = std::atol(req.Header("Content-Length").c_str());
    size_t have = buf.size() - (headEnd + 4);
    while (bodyLen > 0 && have < static_cast<size_t>(bodyLen)) {
        const long n = sock::Recv(fd, chunk, sizeof chunk);
        if (n <= 0) break;
        have += static_cast<size_t>(n);
    }
    return true;
}

// One request a connection: every answer closes the connection after it, which
// also ends a body that carries no length.
void HttpServer::Impl::Serve(int fd) {
    HttpRequest req;
    if (ReadRequest(fd, req)) {
        Handler handler;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back(req);
            auto it = m_handlers.find(req.path);
            if (it != m_handlers.end()) handler = it->second;
        }
        if (handler) {
            handler(fd, req);
        } else {
            const std::string body = "Not Found\n";
            SendAll(fd, "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\nContent-Length: " +
                            std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        }
    }
    // Closing with unread input would send a reset instead of an orderly end,
    // unless the handler asked for one.
    if (!TakeReset(fd)) sock::ShutdownWrite(fd);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_openFds.erase(fd);
    sock::Close(fd);
}

int HttpServer::Port() const { return m_pImpl->m_port; }

std::string HttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_pImpl->m_port) + path;
}

void HttpServer::SetPage(const std::string& path, const std::string& body) {
    SetRaw(path, "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) +
                     "\r\nConnection: close\r\n\r\n" + body);
}

void HttpServer::SetRaw(const std::string& path, const std::string& bytes) {
    SetHandler(path, [bytes](int fd, const HttpRequest&) { SendAll(fd, bytes); });
}

void HttpServer::SetHandler(const std::string& path, std::function<void(int fd, const HttpRequest&)> h) {
    std::lock_guard<std::mutex> lock(m_pImpl->m_mutex);
    m_pImpl->m_handlers[path] = std::move(h);
}

std::vector<HttpRequest> HttpServer::Requests() const {
    std::lock_guard<std::mutex> lock(m_pImpl->m_mutex);
    return m_pImpl->m_requests;
}

int HttpServer::RequestCount(const std::string& path) const {
    std::lock_guard<std::mutex> lock(m_pImpl->m_mutex);
    return static_cast<int>(std::count_if(m_pImpl->m_requests.begin(), m_pImpl->m_requests.end(),
                                          [&](const HttpRequest& r) { return r.path == path; }));
}

std::string Response(const std::string& status, const std::string& headers, const std::string& body) {
    return "HTTP/1.1 " + status + "\r\n" + headers + "Connection: close\r\n\r\n" + body;
}

}  // namespace testsupport
