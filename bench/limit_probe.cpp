// The least a pass over pages can cost on this machine, to measure a pass
// against: the same pages from the same server over the loopback, one after
// another on a connection per host, each written to a file with a plain
// write(), read back with its baseline and compared with memcmp. No text
// conversion, no locks, buffers made once.
//
//   limit_probe DIR URLS
//
// URLS holds one http://HOST:PORT/PATH a line, as for pass_runner. A first
// round writes the baselines DIR/lK.htc; the second, timed, writes DIR/lK.dat,
// reads both back and compares them. Prints the second round's seconds.
// Exits 1 when a page cannot be fetched or the two files differ.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

double Now() {
    timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "limit_probe: %s\n", what.c_str());
    std::exit(1);
}

struct Url {
    std::string host, path;
    int port = 80;
};

Url Parse(const std::string& text) {
    const std::string scheme = "http://";
    if (text.compare(0, scheme.size(), scheme) != 0) Fail("not an http URL: " + text);
    const size_t slash = text.find('/', scheme.size());
    const std::string authority = text.substr(scheme.size(), slash - scheme.size());
    Url url;
    const size_t colon = authority.find(':');
    url.host = authority.substr(0, colon);
    if (colon != std::string::npos) url.port = std::atoi(authority.c_str() + colon + 1);
    url.path = slash == std::string::npos ? "/" : text.substr(slash);
    return url;
}

// One keep-alive connection per host and port, made on first use.
class Connections {
public:
    ~Connections() {
        for (const auto& c : m_fds) ::close(c.second);
    }
    int For(const Url& url) {
        const std::string key = url.host + ":" + std::to_string(url.port);
        auto it = m_fds.find(key);
        if (it != m_fds.end()) return it->second;
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(static_cast<uint16_t>(url.port));
        if (fd < 0 || ::inet_pton(AF_INET, url.host.c_str(), &sa.sin_addr) != 1 ||
            ::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0)
            Fail("cannot connect to " + key);
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        return m_fds[key] = fd;
    }

private:
    std::map<std::string, int> m_fds;
};

// GETs the page into body (grown as needed, never shrunk); gives its length.
size_t Get(Connections& connections, const Url& url, std::vector<char>& body) {
    const int fd = connections.For(url);
    const std::string request = "GET " + url.path + " HTTP/1.1\r\nHost: " + url.host + "\r\n\r\n";
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()))
        Fail("cannot send to " + url.host);
    std::string head;
    char c;
    while (head.size() < 4 || head.compare(head.size() - 4, 4, "\r\n\r\n") != 0) {
        if (::recv(fd, &c, 1, 0) != 1) Fail("no answer from " + url.host);
        head += c;
    }
    const size_t at = head.find("Content-Length: ");
    if (head.compare(9, 3, "200") != 0 || at == std::string::npos) Fail("no page: " + head);
    const size_t length = std::strtoul(head.c_str() + at + 16, nullptr, 10);
    if (body.size() < length) body.resize(length);
    for (size_t got = 0; got < length;) {
        const ssize_t n = ::recv(fd, body.data() + got, length - got, 0);
        if (n <= 0) Fail("page cut short by " + url.host);
        got += static_cast<size_t>(n);
    }
    return length;
}

void WriteFile(const std::string& name, const char* p, size_t size) {
    const int fd = ::open(name.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) Fail("cannot write " + name);
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, p + done, size - done);
        if (n <= 0) Fail("cannot write " + name);
        done += static_cast<size_t>(n);
    }
    ::close(fd);
}

size_t ReadFile(const std::string& name, std::vector<char>& buffer) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0) Fail("cannot read " + name);
    const size_t size = static_cast<size_t>(st.st_size);
    if (buffer.size() < size) buffer.resize(size);
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::read(fd, buffer.data() + done, size - done);
        if (n <= 0) Fail("cannot read " + name);
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    return size;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: limit_probe DIR URLS\n");
        return 2;
    }
    std::vector<Url> urls;
    std::ifstream in(argv[2]);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) urls.push_back(Parse(line));
    if (urls.empty()) Fail(std::string("no URLs in ") + argv[2]);
    const std::string dir = argv[1];

    Connections connections;
    std::vector<char> body, baseline, fresh;
    for (size_t k = 0; k < urls.size(); ++k) {
        const size_t n = Get(connections, urls[k], body);
        WriteFile(dir + "/l" + std::to_string(k) + ".htc", body.data(), n);
    }
    const double start = Now();
    for (size_t k = 0; k < urls.size(); ++k) {
        const std::string name = dir + "/l" + std::to_string(k);
        const size_t n = Get(connections, urls[k], body);
        WriteFile(name + ".dat", body.data(), n);
        const size_t nBaseline = ReadFile(name + ".htc", baseline);
        const size_t nFresh = ReadFile(name + ".dat", fresh);
        if (nBaseline != nFresh || std::memcmp(baseline.data(), fresh.data(), nFresh) != 0)
            Fail("page " + std::to_string(k) + " changed");
    }
    std::printf("%.4f\n", Now() - start);
    return 0;
}
