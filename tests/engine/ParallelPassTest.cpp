// Pages fetched side by side. A check pass that fetches its pages ahead must
// be impossible to tell from one that fetches each page in its own step: the
// same rows, tray calls, flags and files, and the same requests at the
// servers, whatever order the responses come in. Below it, a page fetched
// ahead must read as a single fetch reads it, and the fetching must keep to
// its limits of transfers at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/HttpFetcher.h"
#include "platform/file/File.h"
#include "platform/inet/Inet.h"
#include "res/Texts.h"
#include "tests/engine/FakeHost.h"
#include "tests/engine/PassCases.h"
#include "tests/file/WorkDir.h"
#include "tests/support/HttpServer.h"
#include "tests/support/InetTimeouts.h"
#include "tests/support/System.h"

using testsupport::HttpRequest;
using testsupport::HttpServer;
using testsupport::InetTimeouts;
using testsupport::Response;

namespace {

const std::string kMarker = "Error Zandowa";

std::string Page(const std::string& body) {
    return Response("200 OK", "Content-Length: " + std::to_string(body.size()) + "\r\n", body);
}

using passcases::kNone;
using passcases::kPatience;
using passcases::Outcome;
using passcases::PassCase;
using passcases::RequestLog;

class ParallelPassTest : public passcases::PassTest {};

TEST_F(ParallelPassTest, SameOutcomeAsOneFetchAfterAnother) {
    for (const PassCase& c : passcases::PassCases()) {
        SCOPED_TRACE(c.name);
        const Outcome one = Run(c, FALSE);
        const Outcome ahead = Run(c, TRUE);

        EXPECT_EQ(one.statuses, c.statuses);
        EXPECT_EQ(ahead.statuses, one.statuses);
        EXPECT_EQ(ahead.calls, one.calls);
        EXPECT_EQ(ahead.updated, one.updated);
        EXPECT_EQ(ahead.files, one.files);
        EXPECT_EQ(ahead.requests, one.requests);
        if (c.bReverse) {
            std::vector<int> reversed(one.asked.size());
            for (size_t k = 0; k < reversed.size(); ++k) reversed[k] = static_cast<int>(reversed.size() - 1 - k);
            EXPECT_EQ(ahead.order, reversed) << "the pages were not all asked for at once";
        }
    }
}

// Sends the bytes, then holds the connection without a word until the client
// gives up.
std::function<void(int, const HttpRequest&)> StallAfter(const std::string& bytes) {
    return [bytes](int fd, const HttpRequest&) {
        HttpServer::SendAll(fd, bytes);
        HttpServer::WaitForHangUp(fd);
    };
}

struct ReadCase {
    const char* path;
    std::function<void(HttpServer&)> arrange;
    std::string expected;
};

class PagesAheadTest : public ::testing::Test {
protected:
    InetTimeouts m_timeouts;
};

// Every kind of answer at once, in one fetch ahead, beside a single fetch of
// each: the same result, and the same request at the server.
TEST_F(PagesAheadTest, ReadsAsFetchReads) {
    const long long nMaxBody = 64LL * 1024 * 1024;
    std::string big(1024 * 1024 + 17, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 131 % 251);
    const std::string binary("a\0b\0\xff\x80\0", 7);
    const std::vector<ReadCase> cases = {
        {"/one-byte", [](HttpServer& s) { s.SetPage("/one-byte", "x"); }, "x"},
        {"/short", [](HttpServer& s) { s.SetRaw("/short", Response("200 OK", "Content-Length: 10\r\n", "abc")); },
         "abc"},
        {"/long", [](HttpServer& s) { s.SetRaw("/long", Response("200 OK", "Content-Length: 3\r\n", "abcdef")); },
         "abc"},
        {"/chunked",
         [](HttpServer& s) {
             s.SetRaw("/chunked",
                      Response("200 OK", "Transfer-Encoding: chunked\r\n", "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n"));
         },
         "hello world"},
        {"/until-close", [](HttpServer& s) { s.SetRaw("/until-close", Response("200 OK", "", "until close")); },
         "until close"},
        {"/big", [&big](HttpServer& s) { s.SetPage("/big", big); }, big},
        {"/binary", [&binary](HttpServer& s) { s.SetPage("/binary", binary); }, binary},
        {"/empty", [](HttpServer& s) { s.SetPage("/empty", ""); }, kMarker},
        {"/empty-no-length", [](HttpServer& s) { s.SetRaw("/empty-no-length", Response("200 OK", "", "")); }, kMarker},
        {"/marker", [](HttpServer& s) { s.SetPage("/marker", kMarker); }, kMarker},
        {"/not-found",
         [](HttpServer& s) { s.SetRaw("/not-found", Response("404 Not Found", "Content-Length: 4\r\n", "gone")); },
         "gone"},
        {"/digits-then-text",
         [](HttpServer& s) {
             s.SetRaw("/digits-then-text", Response("200 OK", "Content-Length: 12abc\r\n", "0123456789ABCDEF"));
         },
         "0123456789AB"},
        {"/negative", [](HttpServer& s) { s.SetRaw("/negative", Response("200 OK", "Content-Length: -1\r\n", "abc")); },
         kMarker},
        {"/too-long-for-buffer",
         [](HttpServer& s) {
             s.SetRaw("/too-long-for-buffer",
                      Response("200 OK", "Content-Length: " + std::string(40, '0') + "3\r\n", "abc"));
         },
         kMarker},
        {"/over-limit",
         [nMaxBody](HttpServer& s) {
             s.SetRaw("/over-limit",
                      Response("200 OK", "Content-Length: " + std::to_string(nMaxBody + 1) + "\r\n", "abc"));
         },
         kMarker},
        {"/stall-in-body",
         [](HttpServer& s) {
             s.SetHandler("/stall-in-body", StallAfter(Response("200 OK", "Content-Length: 100\r\n", "part")));
         },
         "part"},
        {"/stall-before-headers", [](HttpServer& s) { s.SetHandler("/stall-before-headers", StallAfter("")); },
         kMarker},
        {"/from",
         [](HttpServer& s) {
             s.SetRaw("/from", Response("302 Found", "Location: /to\r\nContent-Length: 5\r\n", "moved"));
             s.SetPage("/to", "target");
         },
         "target"},
        {"/to-ftp",
         [](HttpServer& s) {
             s.SetRaw(
                 "/to-ftp",
                 Response("302 Found",
                          "Location: ftp://127.0.0.1:" + std::to_string(s.Port()) + "/x\r\nContent-Length: 0\r\n", ""));
         },
         kMarker},
        // Wine takes a first line that is no status line for "HTTP/1.0 200 OK",
        // and the rest for the body; Windows takes all of it for the body of
        // an HTTP/0.9 response, which the layer refuses.
        {"/garbage", [](HttpServer& s) { s.SetRaw("/garbage", "no http here\r\n\r\n"); },
         testsupport::UnderWine() ? "\r\n" : kMarker},
        // Last: sending it keeps the server busy for a while.
        {"/over-limit-no-length",
         [nMaxBody](HttpServer& s) {
             s.SetRaw("/over-limit-no-length",
                      Response("200 OK", "", std::string(static_cast<size_t>(nMaxBody) + 4096, 'z')));
         },
         kMarker},
    };

    // Stalls long enough that a server slowed by the large bodies is not taken
    // for a stalled one.
    m_timeouts.Set(5000, 1000);
    HttpServer server;
    std::vector<CString> urls;
    for (const auto& c : cases) {
        c.arrange(server);
        urls.emplace_back(server.Url(c.path).c_str());
    }
    // Requests that never reach the server.
    const std::vector<std::pair<CString, std::string>> refused = {
        {CString(("https://127.0.0.1:" + std::to_string(server.Port()) + "/tls").c_str()), kMarker},
        {CString("javascript:alert(1)"), kMarker},
        {CString(""), kMarker},
    };
    for (const auto& r : refused) urls.push_back(r.first);

    CHttpFetcher fetcher;
    fetcher.SetFailureText(CString(TXT_FAILURE_MARKER));
    std::vector<CString> ahead;
    {
        CPagesAhead pages(urls);
        for (int i = 0; i < static_cast<int>(urls.size()); ++i) ahead.push_back(fetcher.Read(*pages.GetAt(i)));
        EXPECT_EQ(pages.GetAt(static_cast<int>(urls.size())), nullptr);
    }
    const std::multiset<std::string> aheadLog = RequestLog(server);

    for (size_t i = 0; i < urls.size(); ++i) {
        SCOPED_TRACE(static_cast<LPCTSTR>(urls[i]));
        const CString single = fetcher.Fetch(urls[i]);
        const std::string& expected = i < cases.size() ? cases[i].expected : refused[i - cases.size()].second;
        EXPECT_EQ(single.Bytes().size(), expected.size());
        EXPECT_TRUE(single.Bytes() == expected) << "a single fetch gives another body";
        EXPECT_EQ(ahead[i].Bytes().size(), single.Bytes().size());
        EXPECT_TRUE(ahead[i].Bytes() == single.Bytes()) << "the page fetched ahead reads otherwise";
    }
    // Each request went out once ahead and once alone, the same both times.
    std::multiset<std::string> twice;
    for (const auto& r : aheadLog) twice.insert({r, r});
    EXPECT_EQ(RequestLog(server), twice);
    EXPECT_NE(aheadLog.find(testsupport::WordedGet("/one-byte")), aheadLog.end());
}

// Servers whose answers wait until as many requests are in as the limit
// allows. The first time, they wait a moment longer, for a request past the
// limit to show up. A peak above the limit shows it broken, one below it a
// limit too tight.
class CInFlight {
public:
    CInFlight(int nTotal, int nLimit) : m_nTotal(nTotal), m_nLimit(nLimit) {}

    void Answer(int fd) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            const int nMine = m_nArrived++;
            m_nPeak = std::max(m_nPeak, m_nArrived - m_nAnswered);
            m_cv.notify_all();
            if (m_nArrived - m_nAnswered >= std::min(m_nLimit, m_nTotal - m_nAnswered)) {
                if (!m_bSettled) {
                    m_bSettled = true;
                    m_cv.wait_for(lock, std::chrono::milliseconds(300),
                                  [&] { return m_nArrived - m_nAnswered > m_nLimit; });
                }
                m_nReleased = m_nArrived;
                m_cv.notify_all();
            }
            m_cv.wait_for(lock, kPatience, [&] { return m_nReleased > nMine; });
            ++m_nAnswered;  // before the answer, so the next request cannot overlap it here
        }
        HttpServer::SendAll(fd, Page("ok"));
    }
    int Peak() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_nPeak;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    const int m_nTotal, m_nLimit;
    int m_nArrived = 0, m_nAnswered = 0, m_nReleased = 0, m_nPeak = 0;
    bool m_bSettled = false;
};

TEST_F(PagesAheadTest, KeepsToItsLimitsOfTransfersAtOnce) {
    struct LimitCase {
        const char* name;
        int nServers, nPagesEach, nLimit;
    };
    const LimitCase cases[] = {
        {"one host", 1, 14, 6},
        {"many hosts", 8, 5, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CInFlight inFlight(c.nServers * c.nPagesEach, c.nLimit);
        std::vector<std::unique_ptr<HttpServer>> servers;
        std::vector<CString> urls;
        for (int s = 0; s < c.nServers; ++s) {
            servers.push_back(std::make_unique<HttpServer>());
            for (int k = 0; k < c.nPagesEach; ++k) {
                const std::string path = "/p" + std::to_string(k);
                servers.back()->SetHandler(path, [&inFlight](int fd, const HttpRequest&) { inFlight.Answer(fd); });
                urls.emplace_back(servers.back()->Url(path).c_str());
            }
        }

        CPagesAhead pages(urls);
        CHttpFetcher fetcher;
        fetcher.SetFailureText(CString(TXT_FAILURE_MARKER));
        for (int i = 0; i < static_cast<int>(urls.size()); ++i) EXPECT_EQ(fetcher.Read(*pages.GetAt(i)), "ok");
        EXPECT_EQ(inFlight.Peak(), c.nLimit);
    }
}

// A request that waits for its turn behind slow pages of its host is neither
// stalled nor late to connect, however long the wait.
TEST_F(PagesAheadTest, WaitingForATurnIsNoStall) {
    m_timeouts.Set(500, 500);
    const std::string body = "0123456789";
    HttpServer server;
    server.SetHandler("/slow", [&body](int fd, const HttpRequest&) {
        HttpServer::SendAll(fd, Response("200 OK", "Content-Length: 10\r\n", ""));
        for (char ch : body) {  // a byte every 150 ms: slow, but never stalled
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            HttpServer::SendAll(fd, std::string(1, ch));
        }
    });
    server.SetPage("/last", "last");
    std::vector<CString> urls(6, CString(server.Url("/slow").c_str()));
    urls.emplace_back(server.Url("/last").c_str());

    CPagesAhead pages(urls);
    CHttpFetcher fetcher;
    fetcher.SetFailureText(CString(TXT_FAILURE_MARKER));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(fetcher.Read(*pages.GetAt(i)), body.c_str());
    EXPECT_EQ(fetcher.Read(*pages.GetAt(6)), "last");
}

// However long the list, a pass holds no more pages than the window: no
// transfer starts further ahead of the step that will read it, and each
// step's page goes before the next one comes. The first page is answered only
// once the window's requests are all in, and a moment later, for one past the
// window to show up. Eight servers, so that the limit of transfers to one
// host does not keep the window from filling.
TEST_F(ParallelPassTest, HoldsNoMorePagesThanTheWindow) {
    const int nWindow = INTERNET_BATCH_WINDOW;
    const int nEntries = 3 * nWindow + 5;
    const int nServers = 8;
    std::mutex mutex;
    std::condition_variable cv;
    int nArrived = 0;
    int nArrivedBeforeFirst = 0;
    std::vector<std::unique_ptr<HttpServer>> servers;
    for (int s = 0; s < nServers; ++s) servers.push_back(std::make_unique<HttpServer>());

    CFakeHost host;
    for (int k = 0; k < nEntries; ++k) {
        const std::string path = "/p" + std::to_string(k);
        servers[static_cast<size_t>(k % nServers)]->SetHandler(path, [&, k](int fd, const HttpRequest&) {
            {
                std::unique_lock<std::mutex> lock(mutex);
                ++nArrived;
                cv.notify_all();
                if (k == 0) {
                    cv.wait_for(lock, kPatience, [&] { return nArrived >= nWindow; });
                    cv.wait_for(lock, std::chrono::milliseconds(300), [&] { return nArrived > nWindow; });
                    nArrivedBeforeFirst = nArrived;
                }
            }
            HttpServer::SendAll(fd, Page("page"));
        });
        host.Add("p" + std::to_string(k), servers[static_cast<size_t>(k % nServers)]->Url(path));
    }
    DWORD dwPeak = 0;
    InetResponsesHeld(&dwPeak);
    host.CheckAll(1);

    EXPECT_EQ(InetResponsesHeld(&dwPeak), 0u) << "a page outlived the pass";
    EXPECT_EQ(dwPeak, static_cast<DWORD>(nWindow));
    EXPECT_EQ(nArrivedBeforeFirst, nWindow);
    EXPECT_EQ(nArrived, nEntries);
    for (const auto& row : host.m_rows) EXPECT_EQ(row.status, kNone);
}

}  // namespace
