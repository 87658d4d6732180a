// A TLS server of the system's openssl, run as a child process: on POSIX
// systems only.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/inet/Inet.h"
#include "tests/engine/FakeHost.h"
#include "tests/file/WorkDir.h"
#include "tests/support/InetTimeouts.h"

namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty string, which is what
// the port poll below sees until the server has written its log.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A TLS server whose certificate no authority signed: the layer must refuse
// it. The server's own log shows that the client broke off the handshake
// because of the certificate, not for some other reason.
class SelfSignedServer {
public:
    explicit SelfSignedServer(const std::string& dir) {
        const std::string key = dir + "/key.pem", cert = dir + "/cert.pem";
        m_strLog = dir + "/s_server.log";
        const std::string make =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
            "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
            key + " -out " + cert + " >/dev/null 2>&1";
        // When openssl cannot make the key and certificate, no server starts: m_nPort stays 0 and
        // the test skips.
        if (std::system(make.c_str()) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            // The server's output goes to the log, the only place its chosen port and its view of
            // the handshake can be read from.
            const int log = ::open(m_strLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(log, 1);
            ::dup2(log, 2);
            ::execlp("openssl", "openssl", "s_server", "-accept", "127.0.0.1:0", "-cert", cert.c_str(), "-key",
                     key.c_str(), "-www", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // The server names its port once it listens.
        for (int i = 0; i < 200 && m_nPort == 0; ++i) {
            // Polls every 25 ms, 200 times: about 5 s for the server to start before the port is
            // given up as 0.
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            const std::string log = ReadText(m_strLog);
            const size_t at = log.find("ACCEPT 127.0.0.1:");
            if (at != std::string::npos && log.find('\n', at) != std::string::npos)
                m_nPort = std::atoi(log.c_str() + at + 17);
        }
    }
    // Stops and reaps the server so that no child outlives the test.
    ~SelfSignedServer() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    SelfSignedServer(const SelfSignedServer&) = delete;
    SelfSignedServer& operator=(const SelfSignedServer&) = delete;

    int Port() const { return m_nPort; }
    std::string Log() const { return ReadText(m_strLog); }

private:
    // -1 until a child is forked; the destructor signals only a real child.
    pid_t m_pid = -1;
    int m_nPort = 0;
    std::string m_strLog;
};

class TlsFaultsTest : public testfiles::WorkDirTest {};

TEST_F(TlsFaultsTest, SelfSignedCertificateIsRefused) {
    ASSERT_EQ(::mkdir("tls", 0700), 0);
    SelfSignedServer server(Dir() + "/tls");
    if (server.Port() == 0) GTEST_SKIP() << "openssl cannot run a TLS server here";

    CFakeHost host;
    host.Add("a", "https://127.0.0.1:" + std::to_string(server.Port()) + "/");
    {
        // These timeouts hold only inside this block, over both the baseline fetch and the check
        // pass.
        const testsupport::InetTimeouts timeouts(5000, 5000);
        EXPECT_FALSE(host.FetchBaseline(host.Entry(0)));
        host.CheckAll(1);
    }

    EXPECT_EQ(host.m_rows[0].status, "エラー");
    // A refused handshake must leave neither the baseline nor the fresh snapshot on disk.
    EXPECT_FALSE(Exists("a.htc"));
    EXPECT_FALSE(Exists("a.dat"));
    EXPECT_NE(server.Log().find("alert unknown ca"), std::string::npos) << server.Log();
}

}  // namespace
