// The page fetcher against a real server on 127.0.0.1 that answers the way
// servers do in the wild: short bodies, bodies without a length, stalls,
// redirects to places the program must not go.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "engine/HttpFetcher.h"
#include "platform/base/Exception.h"
#include "platform/inet/Inet.h"
#include "res/Texts.h"
#include "tests/support/HttpServer.h"
#include "tests/support/InetTimeouts.h"
#include "tests/support/Socket.h"
#include "tests/support/System.h"

using testsupport::HttpRequest;
using testsupport::HttpServer;
using testsupport::InetTimeouts;
using testsupport::Response;

namespace {

// The cases expect this text for a failed fetch while the fetcher is given TXT_FAILURE_MARKER, so
// the suite only passes while the two hold the same text.
const std::string kMarker = "Error Zandowa";
// 64 MiB, 67108864 bytes: a Content-Length of exactly this is still read, one byte more is
// refused, and a body without a length that reaches 67108865 bytes fails as well.
const long long kMaxBody = 64LL * 1024 * 1024;

// A proxy set in the environment must not take the loopback requests elsewhere.
std::string WithLength(const std::string& length, const std::string& body) {
    // The length goes into the header as given text, not a number, so cases can announce lengths
    // that are wrong, negative, not numeric or overlong, such as "12abc".
    return Response("200 OK", "Content-Length: " + length + "\r\n", body);
}

// Sends the bytes, then holds the connection open without a word until the
// client gives up (or the server stops).
std::function<void(int, const HttpRequest&)> StallAfter(const std::string& bytes) {
    // The bytes are captured by value because the handler runs on a server connection long after
    // StallAfter has returned.
    return [bytes](int fd, const HttpRequest&) {
        HttpServer::SendAll(fd, bytes);
        // The client then sees neither data nor a close, so only its stall time-out (stallMs of
        // the case) ends the read.
        HttpServer::WaitForHangUp(fd);
    };
}

// Fixed seed, so each run sends the same bytes; every value 0 to 255 can occur, NUL included.
std::string Binary(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(gen() & 0xff);
    return s;
}

// A port on which nothing listens: bound once, then released.
int ClosedPort() {
    int port = 0;
    // ListenLoopback stores the bound port in port; once the socket is closed nothing listens
    // there, which is what RefusedConnection relies on.
    testsupport::sock::Close(testsupport::sock::ListenLoopback(port));
    return port;
}

struct FetchCase {
    const char* name;
    // Sets up the server and gives the URL to fetch.
    std::function<std::string(HttpServer&)> arrange;
    std::string expected;  // kMarker for a failed fetch
    // Passed as the second time-out to InetTimeouts::Set; the stall cases lower it to 200 ms so
    // that they end quickly instead of waiting five seconds.
    DWORD stallMs = 5000;
};

// 1048593 bytes built once at static initialisation, used both as the body sent and as the
// expected result of two cases.
const std::string kBig = Binary(1024 * 1024 + 17, 7);

const FetchCase kCases[] = {
    {"OneByte",
     [](HttpServer& s) {
         s.SetPage("/p", "x");
         return s.Url("/p");
     },
     "x"},
    {"FewerBytesThanAnnouncedThenClose",
     [](HttpServer& s) {
         // Ten announced, three sent, then the connection closes: the three bytes are the page,
         // not a failure.
         s.SetRaw("/p", WithLength("10", "abc"));
         return s.Url("/p");
     },
     "abc"},
    {"MoreBytesThanAnnounced",
     [](HttpServer& s) {
         s.SetRaw("/p", WithLength("3", "abcdef"));
         // The announced length caps the body: of "abcdef" only "abc" is kept.
         return s.Url("/p");
     },
     "abc"},
    {"ChunkedWithoutLength",
     [](HttpServer& s) {
         s.SetRaw("/p", Response("200 OK", "Transfer-Encoding: chunked\r\n", "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n"));
         return s.Url("/p");
     },
     "hello world"},
    {"EndedByCloseWithoutLength",
     [](HttpServer& s) {
         s.SetRaw("/p", Response("200 OK", "", "until close"));
         return s.Url("/p");
     },
     "until close"},
    {"LargeBodyWithLength",
     [](HttpServer& s) {
         s.SetPage("/p", kBig);
         return s.Url("/p");
     },
     kBig},
    {"LargeBodyWithoutLength",
     [](HttpServer& s) {
         s.SetRaw("/p", Response("200 OK", "", kBig));
         return s.Url("/p");
     },
     kBig},
    {"ContentLengthZero",
     [](HttpServer& s) {
         // An empty body, even with a valid Content-Length of 0, counts as a failed fetch.
         s.SetPage("/p", "");
         return s.Url("/p");
     },
     kMarker},
    {"EmptyBodyWithoutLength",
     [](HttpServer& s) {
         s.SetRaw("/p", Response("200 OK", "", ""));
         return s.Url("/p");
     },
     kMarker},
    {"ErrorStatusWithBody",
     [](HttpServer& s) {
         s.SetRaw("/p", Response("404 Not Found", "Content-Length: 4\r\n", "gone"));
         return s.Url("/p");
     },
     "gone"},
    {"BodyEqualToMarker",
     [](HttpServer& s) {
         // A body equal to the marker text cannot be told apart from a failure; the case only pins
         // that the result is that text.
         s.SetPage("/p", kMarker);
         return s.Url("/p");
     },
     kMarker},
    {"BinaryBodyKeepsNuls",
     [](HttpServer& s) {
         s.SetPage("/p", std::string("a\0b\0\xff\x80\0", 7));
         return s.Url("/p");
     },
     std::string("a\0b\0\xff\x80\0", 7)},
    {"LengthReadUpToFirstNonDigit",
     [](HttpServer& s) {
         // The length is read up to the first non-digit, 12 here, so "0123456789ABCDEF" gives
         // "0123456789AB".
         s.SetRaw("/p", WithLength("12abc", "0123456789ABCDEF"));
         return s.Url("/p");
     },
     "0123456789AB"},
    {"NegativeLength",
     [](HttpServer& s) {
         s.SetRaw("/p", WithLength("-1", "abc"));
         return s.Url("/p");
     },
     kMarker},
    {"LengthWithoutNumber",
     [](HttpServer& s) {
         s.SetRaw("/p", WithLength("abc", "abc"));
         return s.Url("/p");
     },
     kMarker},
    {"LengthAtLimitIsRead",
     [](HttpServer& s) {
         s.SetRaw("/p", WithLength(std::to_string(kMaxBody), "abc"));
         return s.Url("/p");
     },
     "abc"},
    {"LengthOverLimit",
     [](HttpServer& s) {
         s.SetRaw("/p", WithLength(std::to_string(kMaxBody + 1), "abc"));
         return s.Url("/p");
     },
     kMarker},
    {"LengthTooLongForBuffer",
     [](HttpServer& s) {
         // Forty zeros then 3 has the value 3 but is 41 characters long, and is still refused.
         s.SetRaw("/p", WithLength(std::string(40, '0') + "3", "abc"));
         return s.Url("/p");
     },
     kMarker},
    {"BodyOverLimitWithoutLength",
     [](HttpServer& s) {
         // The limit holds for bytes received as well as for an announced length.
         s.SetRaw("/p", Response("200 OK", "", std::string(static_cast<size_t>(kMaxBody) + 1, 'z')));
         return s.Url("/p");
     },
     kMarker},
    {"RefusedConnection", [](HttpServer&) { return "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/"; },
     kMarker},
    {"HttpsToPlainServer",
     [](HttpServer& s) {
         s.SetPage("/p", "plain");
         // TLS to a port that speaks plain HTTP, so the handshake fails and the fetch gives the
         // marker.
         return "https://127.0.0.1:" + std::to_string(s.Port()) + "/p";
     },
     kMarker},
    // Wine takes a first line that is no status line for "HTTP/1.0 200 OK",
    // and the rest for the body; Windows takes all of it for the body of an
    // HTTP/0.9 response, which the layer refuses.
    {"GarbageInsteadOfResponse",
     [](HttpServer& s) {
         s.SetRaw("/p", "no http here\r\n\r\n");
         return s.Url("/p");
     },
     testsupport::UnderWine() ? "\r\n" : kMarker},
    {"StallAfterPartOfBody",
     [](HttpServer& s) {
         // 100 announced, "part" sent, then silence: the bytes received before the stall are kept
         // as the page.
         s.SetHandler("/p", StallAfter(WithLength("100", "part")));
         return s.Url("/p");
     },
     "part", 200},
    {"StallWithoutLength",
     [](HttpServer& s) {
         s.SetHandler("/p", StallAfter(Response("200 OK", "", "part")));
         return s.Url("/p");
     },
     "part", 200},
    {"StallBeforeBody",
     [](HttpServer& s) {
         // Headers arrive but no body byte before the stall, which ends in the marker.
         s.SetHandler("/p", StallAfter(WithLength("100", "")));
         return s.Url("/p");
     },
     kMarker, 200},
    {"StallBeforeHeaders",
     [](HttpServer& s) {
         s.SetHandler("/p", StallAfter(""));
         return s.Url("/p");
     },
     kMarker, 200},
    {"RedirectFollowed",
     [](HttpServer& s) {
         s.SetRaw("/from", Response("302 Found", "Location: /to\r\nContent-Length: 5\r\n", "moved"));
         s.SetPage("/to", "target");
         return s.Url("/from");
     },
     "target"},
    {"RedirectChainOfTen",
     [](HttpServer& s) {
         // Ten redirects, /r0 to /r10, all followed to the last page.
         for (int i = 0; i < 10; ++i)
             s.SetRaw("/r" + std::to_string(i),
                      Response("301 Moved", "Location: /r" + std::to_string(i + 1) + "\r\nContent-Length: 0\r\n", ""));
         s.SetPage("/r10", "end of chain");
         return s.Url("/r0");
     },
     "end of chain"},
    {"RedirectLoop",
     [](HttpServer& s) {
         // A page that redirects to itself must end in the marker rather than loop forever.
         s.SetRaw("/loop", Response("302 Found", "Location: /loop\r\nContent-Length: 0\r\n", ""));
         return s.Url("/loop");
     },
     kMarker},
    {"RedirectToFileRefused",
     [](HttpServer& s) {
         // Static, so the file is made on the first run of the case and reused afterwards; the
         // fetch must not give its "local secret".
         static const std::string path = [] {
             const std::filesystem::path name =
                 std::filesystem::temp_directory_path() / ("zandowa-fetch-" + std::to_string(std::random_device()()));
             std::ofstream(name, std::ios::binary) << "local secret";
             // With the file present, the marker can only come from refusing the redirect, not
             // from a missing file.
             EXPECT_TRUE(std::filesystem::exists(name));
             return name.generic_string();
         }();
         s.SetRaw("/p", Response("302 Found", "Location: file://" + path + "\r\nContent-Length: 0\r\n", ""));
         return s.Url("/p");
     },
     kMarker},
    {"RedirectToFtpRefused",
     [](HttpServer& s) {
         s.SetRaw(
             "/p",
             Response("302 Found",
                      "Location: ftp://127.0.0.1:" + std::to_string(s.Port()) + "/x\r\nContent-Length: 0\r\n", ""));
         return s.Url("/p");
     },
     kMarker},
    {"FtpUrl", [](HttpServer& s) { return "ftp://127.0.0.1:" + std::to_string(s.Port()) + "/"; }, kMarker},
    {"JavascriptUrl", [](HttpServer&) { return std::string("javascript:alert(1)"); }, kMarker},
    {"EmptyUrl", [](HttpServer&) { return std::string(); }, kMarker},
};

// Makes gtest print a case by its name instead of dumping its bytes.
void PrintTo(const FetchCase& c, std::ostream* os) { *os << c.name; }

class FetchTest : public ::testing::TestWithParam<FetchCase> {
protected:
    InetTimeouts m_timeouts;
    HttpServer m_server;
};

TEST_P(FetchTest, GivesBodyOrMarker) {
    const FetchCase& c = GetParam();
    // Five seconds for the first time-out, the case's own stall limit for the second.
    m_timeouts.Set(5000, c.stallMs);
    const std::string url = c.arrange(m_server);

    CHttpFetcher fetcher;
    fetcher.SetFailureText(CString(TXT_FAILURE_MARKER));
    const CString result = fetcher.Fetch(CString(url.c_str()));

    // Length first, as a fatal check, then the bytes compared as std::string so that embedded NULs
    // count.
    ASSERT_EQ(result.GetLength(), static_cast<int>(c.expected.size()));
    EXPECT_TRUE(result.Bytes() == c.expected) << "body differs";
}

// Each case's name becomes the test name, so names must be unique and valid gtest names.
INSTANTIATE_TEST_SUITE_P(Cases, FetchTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FetchCase>& info) { return info.param.name; });

TEST(FetcherRequest, SendsOneGetWithUserAgent) {
    HttpServer server;
    server.SetPage("/p", "body");
    CHttpFetcher fetcher;
    fetcher.SetFailureText(CString(TXT_FAILURE_MARKER));
    ASSERT_EQ(fetcher.Fetch(CString(server.Url("/p").c_str())), "body");

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    // Exactly one GET per fetch, with the agent "Zandowa" and an empty Cookie header.
    EXPECT_EQ(requests[0].Header("User-Agent"), "Zandowa");
    EXPECT_EQ(requests[0].Header("Cookie"), "");
}

TEST(FetcherRequest, KeepsNoCookiesBetweenFetches) {
    HttpServer server;
    // The first response sets a cookie; the second fetcher, a new object, must not send it back.
    server.SetRaw("/p", Response("200 OK", "Set-Cookie: id=1; Path=/\r\nContent-Length: 2\r\n", "ok"));
    for (int i = 0; i < 2; ++i) {
        CHttpFetcher fetcher;
        fetcher.SetFailureText(CString(TXT_FAILURE_MARKER));
        ASSERT_EQ(fetcher.Fetch(CString(server.Url("/p").c_str())), "ok");
    }
    ASSERT_EQ(server.RequestCount("/p"), 2);
    EXPECT_EQ(server.Requests()[1].Header("Cookie"), "");
}

TEST(FetcherMarker, StaysAsSetAcrossFetches) {
    HttpServer server;
    server.SetPage("/ok", "fine");
    const CString strMarker("custom marker");
    CHttpFetcher fetcher;
    fetcher.SetFailureText(strMarker);
    // Each round fails, changes the returned copy, then succeeds; the next failure and the final
    // ftp one must still give the marker unchanged.
    for (int i = 0; i < 3; ++i) {
        CString failed = fetcher.Fetch(CString("javascript:x"));
        EXPECT_EQ(failed, strMarker);
        failed += " changed by the caller";
        // A successful fetch between failures leaves the marker as it was set.
        EXPECT_EQ(fetcher.Fetch(CString(server.Url("/ok").c_str())), "fine");
    }
    EXPECT_EQ(fetcher.Fetch(CString("ftp://127.0.0.1/")), strMarker);
}

TEST(FetcherMarker, EmptyUntilSet) {
    CHttpFetcher fetcher;
    // Without SetFailureText a failure gives an empty string.
    EXPECT_EQ(fetcher.Fetch(CString("javascript:x")), "");
}

}  // namespace
