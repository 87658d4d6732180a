// An HTTP/1.1 server for the check-pass benchmark. It answers GET /pK with a
// page of a set size (20 KB unless told), always with Content-Length, after
// sleeping a set latency, so that a pass's wall time is mostly waiting and its
// floor is known. It listens on one port of 127.0.0.1 .. 127.0.0.H (never
// beyond the loopback), one thread per connection, keep-alive allowed.
//
//   latency_server --latency MS [--hosts H] [--mode stable|changing|token] [--port P] [--size BYTES]
//
// Prints "port P" once every address listens. A port given is taken or the
// server fails; without one the system picks it. In mode "stable" page K is the
// same bytes on every request (and in every run, so that another server can
// prime the baselines); in mode "changing" every answer differs; in mode
// "token" too, but only as the noise of a live page does: a session token in
// a link's attribute and a counter in the text, new at every answer, the text
// a reader sees otherwise the same.
//
// GET /stats answers at once with "requests R peak C" and starts the counts
// anew: R pages served, C the most requests that were waiting at one time,
// which tells how many transfers a client really ran side by side.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

const size_t kMaxRequest = 16 * 1024;

struct Options {
    int latencyMs = 0;
    int hosts = 1;
    int port = 0;
    enum Mode { kStable, kChanging, kToken } mode = kStable;
    size_t size = 20 * 1024;
};

std::atomic<long> g_served{0};
std::atomic<int> g_waiting{0};
std::atomic<int> g_peak{0};
std::atomic<unsigned long> g_serial{0};

// Page K: a first line that names the page (and, on a changing page, the
// answer's serial number), then lines of text, LF line ends, exactly the
// page size in all. Only the first line differs between pages, so the rest is
// made once and sent from there: a server that built large pages anew would
// take the machine's time from the client it measures. Serials start from
// the clock, so that no two servers one after the other hand out the same
// ones.
std::string g_rest;

void MakeRest(size_t size) {
    char line[128];
    for (int i = 0; g_rest.size() < size; ++i) {
        std::snprintf(line, sizeof line, "<p>line %d: the quick brown fox jumps over the lazy dog.</p>\n", i);
        g_rest += line;
    }
}

// The page's first line; the page is it and the first size - its length
// bytes of g_rest, the last of them made an LF.
std::string FirstLine(long page, unsigned long serial, Options::Mode mode) {
    char line[200];
    // The token has letters as well as digits, so that neither comparison
    // rule alone lets it pass; the counter only digits.
    if (mode == Options::kToken)
        std::snprintf(line, sizeof line,
                      "<html><head><title>page %ld</title></head><body><a href=\"/p%ld?sid=%016lx\">page %ld</a>"
                      "<p>visitor %020lu</p>\n",
                      page, page, serial * 0x9E3779B97F4A7C15ul, page, serial);
    else if (mode == Options::kChanging)
        std::snprintf(line, sizeof line, "<html><head><title>page %ld</title></head><body><p>answer %020lu</p>\n", page,
                      serial);
    else
        std::snprintf(line, sizeof line, "<html><head><title>page %ld</title></head><body>\n", page);
    return line;
}

bool SendAll(int fd, const char* p, size_t size) {
    size_t sent = 0;
    while (sent < size) {
        ssize_t n = ::send(fd, p + sent, size - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

bool SendAll(int fd, const std::string& bytes) { return SendAll(fd, bytes.data(), bytes.size()); }

std::string Head(int status, const char* reason, size_t length, bool keepAlive) {
    char head[256];
    std::snprintf(head, sizeof head,
                  "HTTP/1.1 %d %s\r\nContent-Type: text/html\r\nContent-Length: %zu\r\nConnection: %s\r\n\r\n", status,
                  reason, length, keepAlive ? "keep-alive" : "close");
    return head;
}

std::string Answer(int status, const char* reason, const std::string& body, bool keepAlive) {
    return Head(status, reason, body.size(), keepAlive) + body;
}

// The head, the page's first line, and the rest from g_rest, its last byte an LF.
bool SendPage(int fd, long page, unsigned long serial, const Options& opt, bool keepAlive) {
    const std::string first = FirstLine(page, serial, opt.mode);
    const size_t nRest = opt.size > first.size() ? opt.size - first.size() : 0;
    std::string start = Head(200, "OK", first.size() + nRest, keepAlive) + first;
    if (nRest == 0) return SendAll(fd, start);
    return SendAll(fd, start) && SendAll(fd, g_rest.data(), nRest - 1) && SendAll(fd, "\n");
}

bool HeaderSays(const std::string& head, const char* name, const char* value) {
    std::string lower(head);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string want = std::string("\r\n") + name + ":";
    size_t at = lower.find(want);
    if (at == std::string::npos) return false;
    size_t end = lower.find("\r\n", at + want.size());
    return lower.substr(at + want.size(), end - at - want.size()).find(value) != std::string::npos;
}

void NotePeak(int waiting) {
    int peak = g_peak.load();
    while (waiting > peak && !g_peak.compare_exchange_weak(peak, waiting)) {
    }
}

void Serve(int fd, Options opt) {
    std::string in;
    char buf[4096];
    for (;;) {
        size_t end;
        while ((end = in.find("\r\n\r\n")) == std::string::npos) {
            if (in.size() > kMaxRequest) {
                ::close(fd);
                return;
            }
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ::close(fd);
                return;
            }
            in.append(buf, static_cast<size_t>(n));
        }
        std::string head = in.substr(0, end + 2);
        in.erase(0, end + 4);

        char method[16] = "", path[256] = "", version[16] = "";
        std::sscanf(head.c_str(), "%15s %255s %15s", method, path, version);
        bool keepAlive = std::strcmp(version, "HTTP/1.1") == 0 ? !HeaderSays(head, "connection", "close")
                                                               : HeaderSays(head, "connection", "keep-alive");
        char* rest = nullptr;
        long page = path[0] == '/' && path[1] == 'p' ? std::strtol(path + 2, &rest, 10) : -1;
        bool bSent;
        if (std::strcmp(path, "/stats") == 0) {
            char text[64];
            std::snprintf(text, sizeof text, "requests %ld peak %d\n", g_served.exchange(0), g_peak.exchange(0));
            bSent = SendAll(fd, Answer(200, "OK", text, keepAlive));
        } else if (std::strcmp(method, "GET") != 0 || page < 0 || rest == path + 2 || *rest != '\0') {
            bSent = SendAll(fd, Answer(404, "Not Found", "no such page\n", keepAlive));
        } else {
            NotePeak(++g_waiting);
            std::this_thread::sleep_for(std::chrono::milliseconds(opt.latencyMs));
            --g_waiting;
            ++g_served;
            bSent = SendPage(fd, page, ++g_serial, opt, keepAlive);
        }
        if (!bSent || !keepAlive) {
            ::close(fd);
            return;
        }
    }
}

int Listen(const char* address, int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // Accepted sockets inherit it: without it a small answer waits for the
    // client's delayed acknowledgement (Nagle), 40 ms on Linux.
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, address, &sa.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(fd, 1024) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int BoundPort(int fd) {
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    return ntohs(sa.sin_port);
}

// One port on every address: the first address picks it unless it is given,
// the others follow; a picked port another program holds on a later address
// means trying another.
std::vector<int> ListenAll(int hosts, int& port) {
    const int wanted = port;
    for (int attempt = 0; attempt < (wanted ? 1 : 20); ++attempt) {
        std::vector<int> fds;
        port = wanted;
        for (int h = 1; h <= hosts; ++h) {
            std::string address = "127.0.0." + std::to_string(h);
            int fd = Listen(address.c_str(), port);
            if (fd < 0) break;
            if (port == 0) port = BoundPort(fd);
            fds.push_back(fd);
        }
        if (static_cast<int>(fds.size()) == hosts) return fds;
        for (int fd : fds) ::close(fd);
    }
    return {};
}

[[noreturn]] void Usage() {
    std::fprintf(stderr,
                 "usage: latency_server --latency MS [--hosts 1..254] [--mode stable|changing|token] [--port P] "
                 "[--size BYTES]\n");
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    bool haveLatency = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) Usage();
        std::string value = argv[++i];
        if (arg == "--latency") {
            opt.latencyMs = std::atoi(value.c_str());
            haveLatency = true;
        } else if (arg == "--port") {
            opt.port = std::atoi(value.c_str());
        } else if (arg == "--hosts") {
            opt.hosts = std::atoi(value.c_str());
        } else if (arg == "--size") {
            opt.size = static_cast<size_t>(std::atol(value.c_str()));
        } else if (arg == "--mode" && value == "stable") {
            opt.mode = Options::kStable;
        } else if (arg == "--mode" && value == "changing") {
            opt.mode = Options::kChanging;
        } else if (arg == "--mode" && value == "token") {
            opt.mode = Options::kToken;
        } else {
            Usage();
        }
    }
    g_serial = static_cast<unsigned long>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    if (!haveLatency || opt.latencyMs < 0 || opt.hosts < 1 || opt.hosts > 254 || opt.port < 0 || opt.port > 65535 ||
        opt.size < 1)
        Usage();
    MakeRest(opt.size);

    int port = opt.port;
    std::vector<int> listeners = ListenAll(opt.hosts, port);
    if (listeners.empty()) {
        std::fprintf(stderr, "latency_server: cannot listen on 127.0.0.1..127.0.0.%d: %s\n", opt.hosts,
                     std::strerror(errno));
        return 1;
    }
    std::printf("port %d\n", port);
    std::fflush(stdout);

    std::vector<pollfd> polls;
    for (int fd : listeners) polls.push_back({fd, POLLIN, 0});
    for (;;) {
        if (::poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            std::perror("poll");
            return 1;
        }
        for (const pollfd& p : polls) {
            if (!(p.revents & POLLIN)) continue;
            int fd = ::accept4(p.fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            std::thread(Serve, fd, opt).detach();
        }
    }
}
