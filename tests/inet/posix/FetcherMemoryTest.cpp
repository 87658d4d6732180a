// The fetcher under an address-space limit, in a child process: on POSIX
// systems only.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "engine/HttpFetcher.h"
#include "platform/base/Exception.h"
#include "res/Texts.h"
#include "tests/support/HttpServer.h"

using testsupport::HttpServer;

namespace {

const long long kMaxBody = 64LL * 1024 * 1024;

std::string WithLength(const std::string& length, const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + length + "\r\nConnection: close\r\n\r\n" + body;
}

// Lets this process's address space grow by only so many bytes from now on.
void LimitGrowth(size_t nBytes) {
    size_t nPages = 0;
    std::ifstream("/proc/self/statm") >> nPages;
    const rlim_t nLimit = nPages * static_cast<size_t>(sysconf(_SC_PAGESIZE)) + nBytes;
    const rlimit limit{nLimit, nLimit};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
}

// The fetch runs in a child under a memory limit; the server stays in this
// process. An address-space limit means nothing under AddressSanitizer.
class FetcherMemoryDeathTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef __SANITIZE_ADDRESS__
        GTEST_SKIP() << "address-space limits do not work under AddressSanitizer";
#endif
    }
    HttpServer m_server;
};

TEST_F(FetcherMemoryDeathTest, AnnouncedLengthIsNotAllocatedUpFront) {
    m_server.SetRaw("/p", WithLength(std::to_string(kMaxBody), "abc"));
    const CString strUrl(m_server.Url("/p").c_str());
    EXPECT_EXIT(
        {
            LimitGrowth(32 * 1024 * 1024);
            CHttpFetcher fetcher;
            fetcher.SetFailureText(CString(TXT_FAILURE_MARKER));
            _exit(fetcher.Fetch(strUrl) == "abc" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(FetcherMemoryDeathTest, ExhaustedMemoryRaisesMemoryException) {
    m_server.SetPage("/p", std::string(48 * 1024 * 1024, 'm'));
    const CString strUrl(m_server.Url("/p").c_str());
    EXPECT_EXIT(
        {
            LimitGrowth(32 * 1024 * 1024);
            CHttpFetcher fetcher;
            fetcher.SetFailureText(CString(TXT_FAILURE_MARKER));
            try {
                fetcher.Fetch(strUrl);
            } catch (const CMemoryException&) {
                _exit(3);
            }
            _exit(0);
        },
        ::testing::ExitedWithCode(3), "");
}

}  // namespace
