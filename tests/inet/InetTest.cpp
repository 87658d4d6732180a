// The Internet client layer on its own: handle safety, the Content-Length
// query, and reads that block for what was asked and no more.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/inet/Inet.h"
#include "tests/support/HttpServer.h"
#include "tests/support/InetTimeouts.h"

using testsupport::HttpRequest;
using testsupport::HttpServer;
using testsupport::InetTimeouts;

namespace {

class InetTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_hSession = InternetOpenA("agent", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
        ASSERT_NE(m_hSession, nullptr);
    }
    void TearDown() override { EXPECT_TRUE(InternetCloseHandle(m_hSession)); }
    HINTERNET Open(const std::string& path) {
        return InternetOpenUrlA(m_hSession, m_server.Url(path).c_str(), nullptr, 0, 0, 0);
    }

    InetTimeouts m_timeouts{5000, 5000};
    HttpServer m_server;
    HINTERNET m_hSession = nullptr;
};

TEST_F(InetTest, NullAndClosedHandlesFailQuietly) {
    m_server.SetPage("/p", "body");
    HINTERNET hClosed = Open("/p");
    ASSERT_NE(hClosed, nullptr);
    ASSERT_TRUE(InternetCloseHandle(hClosed));

    for (HINTERNET h : {static_cast<HINTERNET>(nullptr), hClosed}) {
        char buf[32] = "untouched";
        DWORD dwLen = sizeof buf;
        DWORD dwRead = 77;
        EXPECT_EQ(InternetOpenUrlA(h, m_server.Url("/p").c_str(), nullptr, 0, 0, 0), nullptr);
        EXPECT_FALSE(HttpQueryInfoA(h, HTTP_QUERY_CONTENT_LENGTH, buf, &dwLen, nullptr));
        EXPECT_FALSE(InternetReadFile(h, buf, sizeof buf, &dwRead));
        EXPECT_EQ(dwRead, 0u);
        EXPECT_STREQ(buf, "untouched");
        EXPECT_FALSE(InternetCloseHandle(h));
    }
    EXPECT_EQ(m_server.RequestCount("/p"), 1);
}

TEST_F(InetTest, HandlesOfTheWrongKindAreRefused) {
    m_server.SetPage("/p", "body");
    HINTERNET hRequest = Open("/p");
    ASSERT_NE(hRequest, nullptr);
    char buf[32];
    DWORD dwLen = sizeof buf;
    DWORD dwRead = 0;
    EXPECT_EQ(InternetOpenUrlA(hRequest, m_server.Url("/p").c_str(), nullptr, 0, 0, 0), nullptr);
    EXPECT_FALSE(HttpQueryInfoA(m_hSession, HTTP_QUERY_CONTENT_LENGTH, buf, &dwLen, nullptr));
    EXPECT_FALSE(InternetReadFile(m_hSession, buf, sizeof buf, &dwRead));
    EXPECT_EQ(InternetOpenUrlA(m_hSession, nullptr, nullptr, 0, 0, 0), nullptr);
    EXPECT_TRUE(InternetCloseHandle(hRequest));
}

TEST_F(InetTest, ContentLengthQuery) {
    m_server.SetRaw("/len", "HTTP/1.1 200 OK\r\ncontent-length:   12345  \r\nConnection: close\r\n\r\nabc");
    m_server.SetRaw("/none", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nabc");

    HINTERNET hRequest = Open("/len");
    ASSERT_NE(hRequest, nullptr);
    char buf[32];
    DWORD dwLen = 5;  // "12345" needs 6 with its NUL
    EXPECT_FALSE(HttpQueryInfoA(hRequest, HTTP_QUERY_CONTENT_LENGTH, buf, &dwLen, nullptr));
    EXPECT_EQ(dwLen, 6u);
    dwLen = 6;
    ASSERT_TRUE(HttpQueryInfoA(hRequest, HTTP_QUERY_CONTENT_LENGTH, buf, &dwLen, nullptr));
    EXPECT_STREQ(buf, "12345");
    EXPECT_EQ(dwLen, 5u);
    EXPECT_TRUE(InternetCloseHandle(hRequest));

    hRequest = Open("/none");
    ASSERT_NE(hRequest, nullptr);
    dwLen = sizeof buf;
    EXPECT_FALSE(HttpQueryInfoA(hRequest, HTTP_QUERY_CONTENT_LENGTH, buf, &dwLen, nullptr));
    EXPECT_EQ(dwLen, 0u);
    EXPECT_TRUE(InternetCloseHandle(hRequest));
}

TEST_F(InetTest, LengthIsThatOfTheResponseAfterRedirect) {
    m_server.SetRaw("/from", "HTTP/1.1 302 Found\r\nLocation: /to\r\nContent-Length: 5\r\n\r\nmoved");
    m_server.SetPage("/to", "target");
    HINTERNET hRequest = Open("/from");
    ASSERT_NE(hRequest, nullptr);
    char buf[32];
    DWORD dwLen = sizeof buf;
    ASSERT_TRUE(HttpQueryInfoA(hRequest, HTTP_QUERY_CONTENT_LENGTH, buf, &dwLen, nullptr));
    EXPECT_STREQ(buf, "6");
    EXPECT_TRUE(InternetCloseHandle(hRequest));
}

// The body is held back until the request handle exists: an open that waited
// for the body would run into the stall time-out and find nothing to read.
TEST_F(InetTest, OpenReturnsOnceHeadersHaveCome) {
    m_timeouts.Set(5000, 1000);
    std::promise<void> opened;
    auto fOpened = opened.get_future().share();
    m_server.SetHandler("/p", [fOpened](int fd, const HttpRequest&) {
        HttpServer::SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n");
        if (fOpened.wait_for(std::chrono::seconds(10)) == std::future_status::ready) HttpServer::SendAll(fd, "hello");
    });
    HINTERNET hRequest = Open("/p");
    opened.set_value();
    ASSERT_NE(hRequest, nullptr);
    char buf[8] = {};
    DWORD dwRead = 0;
    EXPECT_TRUE(InternetReadFile(hRequest, buf, 5, &dwRead));
    EXPECT_EQ(std::string(buf, dwRead), "hello");
    EXPECT_TRUE(InternetCloseHandle(hRequest));
}

// Reads smaller than what arrives at once, and larger than what the layer
// holds back, must still give every byte once and in order.
TEST_F(InetTest, ReadsGiveTheBodyInOrderAndExactly) {
    std::string body(3 * 1024 * 1024 + 5, '\0');
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>((i * 7919) >> 3);
    m_server.SetRaw("/p", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body);

    for (DWORD dwPiece : {DWORD{1000}, DWORD{1024 * 1024}}) {
        HINTERNET hRequest = Open("/p");
        ASSERT_NE(hRequest, nullptr);
        std::string got;
        std::string buf(dwPiece, '\0');
        DWORD dwRead = 0;
        while (InternetReadFile(hRequest, buf.data(), dwPiece, &dwRead) && dwRead > 0) {
            if (got.size() + dwRead < body.size()) {
                ASSERT_EQ(dwRead, dwPiece) << "a read returned short mid-body";
            }
            got.append(buf.data(), dwRead);
        }
        EXPECT_EQ(dwRead, 0u);
        EXPECT_EQ(got.size(), body.size());
        EXPECT_TRUE(got == body) << "piece " << dwPiece;
        EXPECT_TRUE(InternetCloseHandle(hRequest));
    }
}

TEST_F(InetTest, ClosingMidBodyEndsTheTransfer) {
    m_server.SetPage("/p", std::string(8 * 1024 * 1024, 'q'));
    HINTERNET hRequest = Open("/p");
    ASSERT_NE(hRequest, nullptr);
    char buf[16];
    DWORD dwRead = 0;
    EXPECT_TRUE(InternetReadFile(hRequest, buf, sizeof buf, &dwRead));
    EXPECT_EQ(dwRead, sizeof buf);
    EXPECT_TRUE(InternetCloseHandle(hRequest));
}

// A transfer that stalls ends with what it had; one that is too slow is
// given up: its reads fail from then on and the layer says why, so that the
// bytes read before are not taken for the page.
TEST_F(InetTest, SlowTransferIsGivenUpWhereAStalledOneEnds) {
    // The stall limit also bounds the wait for the headers: it is left
    // room for a machine busy with other tests, and the 1 KiB rule's window
    // stays longer than it.
    m_timeouts.Set(5000, 1000, 1500, 5000);
    m_server.SetHandler("/stall", [](int fd, const HttpRequest&) {
        HttpServer::SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npart");
        HttpServer::WaitForHangUp(fd);
    });
    m_server.SetHandler("/drip", [](int fd, const HttpRequest&) {
        bool bOk = HttpServer::SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
        while (bOk) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            bOk = HttpServer::SendAll(fd, "d");
        }
    });

    struct Case {
        const char* path;
        bool bGivenUp;
    };
    for (const Case& c : {Case{"/stall", false}, Case{"/drip", true}}) {
        SCOPED_TRACE(c.path);
        HINTERNET hRequest = Open(c.path);
        ASSERT_NE(hRequest, nullptr);
        std::string got;
        char buf[16];
        DWORD dwRead = 0;
        BOOL bOk = TRUE;
        while ((bOk = InternetReadFile(hRequest, buf, sizeof buf, &dwRead)) && dwRead > 0) got.append(buf, dwRead);
        EXPECT_FALSE(bOk);
        EXPECT_EQ(dwRead, 0u);
        EXPECT_EQ(InetGaveUp(hRequest), c.bGivenUp ? TRUE : FALSE);
        if (!c.bGivenUp) {
            EXPECT_EQ(got, "part");
        }
        DWORD dwAvailable = 7;
        EXPECT_EQ(InternetQueryDataAvailable(hRequest, &dwAvailable, 0, 0), c.bGivenUp ? FALSE : TRUE);
        EXPECT_EQ(dwAvailable, 0u);
        EXPECT_TRUE(InternetCloseHandle(hRequest));
    }
}

// A batch runs its requests side by side, never more than six to one host,
// and each request taken gives its own page whole.
TEST_F(InetTest, BatchRunsAFewAtOnceToOneHostAndGivesEachItsPage) {
    std::atomic<int> nNow{0};
    std::atomic<int> nPeak{0};
    std::vector<std::string> urls;
    for (int i = 0; i < 20; ++i) {
        const std::string path = "/p" + std::to_string(i);
        m_server.SetHandler(path, [&nNow, &nPeak, i](int fd, const HttpRequest&) {
            const int n = ++nNow;
            int peak = nPeak.load();
            while (n > peak && !nPeak.compare_exchange_weak(peak, n)) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            const std::string body = "page " + std::to_string(i);
            --nNow;
            HttpServer::SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                                        "\r\nConnection: close\r\n\r\n" + body);
        });
        urls.push_back(m_server.Url(path));
    }
    std::vector<LPCSTR> pszUrls;
    for (const auto& u : urls) pszUrls.push_back(u.c_str());
    HINTERNET hBatch = InternetOpenUrlsA(m_hSession, pszUrls.data(), static_cast<DWORD>(pszUrls.size()), 1024);
    ASSERT_NE(hBatch, nullptr);
    for (DWORD i = 0; i < pszUrls.size(); ++i) {
        HINTERNET hRequest = InternetTakeUrlA(hBatch, i);
        ASSERT_NE(hRequest, nullptr) << i;
        char buf[32] = {};
        DWORD dwRead = 0;
        EXPECT_TRUE(InternetReadFile(hRequest, buf, sizeof buf, &dwRead));
        EXPECT_EQ(std::string(buf, dwRead), "page " + std::to_string(i));
        EXPECT_TRUE(InternetCloseHandle(hRequest));
    }
    EXPECT_EQ(InternetTakeUrlA(hBatch, 3), nullptr);  // already passed
    EXPECT_TRUE(InternetCloseHandle(hBatch));
    EXPECT_LE(nPeak.load(), 6);
    EXPECT_GE(nPeak.load(), 2);
    EXPECT_EQ(static_cast<int>(m_server.Requests().size()), 20);
}

// A response of a batch is held from its start until it is dropped, or
// taken and then closed; one whose request failed holds nothing once taken.
TEST_F(InetTest, ABatchHoldsNoResponseOnceEachIsTakenOrDropped) {
    m_server.SetPage("/ok", "page");
    const std::string ok = m_server.Url("/ok");
    // TLS to a plain server: a request that fails on every system (Wine
    // takes a connection closed without an answer for an empty response).
    const std::string cut = "https://127.0.0.1:" + std::to_string(m_server.Port()) + "/ok";
    struct Case {
        const char* name;
        std::vector<std::string> urls;
        std::vector<DWORD> taken;
        int nAsked;  // requests of the page that reached the server
    } const cases[] = {
        {"all taken", {ok, cut, ok}, {0, 1, 2}, 2},
        {"only failed ones", {cut, cut}, {0, 1}, 0},
        {"those passed over are never asked for", {ok, cut, ok, cut}, {3}, 0},
        {"none taken", {ok, cut}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int nBefore = m_server.RequestCount("/ok");
        std::vector<LPCSTR> pszUrls;
        for (const auto& u : c.urls) pszUrls.push_back(u.c_str());
        HINTERNET hBatch = InternetOpenUrlsA(m_hSession, pszUrls.data(), static_cast<DWORD>(pszUrls.size()), 1024);
        ASSERT_NE(hBatch, nullptr);
        for (DWORD i : c.taken) {
            HINTERNET hRequest = InternetTakeUrlA(hBatch, i);
            EXPECT_EQ(hRequest != nullptr, c.urls[i] == ok) << i;
            if (!hRequest) continue;
            EXPECT_GE(InetResponsesHeld(), 1u) << i;
            EXPECT_TRUE(InternetCloseHandle(hRequest));
        }
        EXPECT_TRUE(InternetCloseHandle(hBatch));
        EXPECT_EQ(InetResponsesHeld(), 0u);
        EXPECT_EQ(m_server.RequestCount("/ok") - nBefore, c.nAsked);
    }
}

}  // namespace
