// Servers that misbehave, met by a whole check pass. Whatever the server
// does, the pass ends within the Internet layer's time-outs and limits, the row shows
// "エラー" or the bytes that arrived become the baseline, and the next pass
// fetches the page again as if nothing had happened.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/inet/Inet.h"
#include "tests/engine/FakeHost.h"
#include "tests/file/WorkDir.h"
#include "tests/support/HttpServer.h"
#include "tests/support/InetTimeouts.h"

using testsupport::HttpRequest;
using testsupport::HttpServer;

namespace {

using Handler = std::function<void(int, const HttpRequest&)>;

const std::string kHead = "HTTP/1.1 200 OK\r\nConnection: close\r\n";

std::string WithLength(const std::string& length, const std::string& body) {
    return kHead + "Content-Length: " + length + "\r\n\r\n" + body;
}

// Sends the bytes, then ends the connection with a reset instead of an
// orderly close.
Handler ResetAfter(const std::string& bytes) {
    return [bytes](int fd, const HttpRequest&) {
        HttpServer::SendAll(fd, bytes);
        HttpServer::Reset(fd);
    };
}

// Sends the prefix, then the piece over and over until the client hangs up.
Handler Endless(const std::string& prefix, const std::string& piece) {
    return [prefix, piece](int fd, const HttpRequest&) {
        if (!HttpServer::SendAll(fd, prefix)) return;
        while (HttpServer::SendAll(fd, piece)) {
        }
    };
}

// Sends the bytes and closes the connection.
Handler Answer(const std::string& bytes) {
    return [bytes](int fd, const HttpRequest&) { HttpServer::SendAll(fd, bytes); };
}

// Sends the bytes, then holds the connection without a word.
Handler StallAfter(const std::string& bytes) {
    return [bytes](int fd, const HttpRequest&) {
        HttpServer::SendAll(fd, bytes);
        HttpServer::WaitForHangUp(fd);
    };
}

struct ServerFault {
    const char* name;
    Handler handler;
    // What may come of the first pass: the text that became the baseline, or
    // nothing for a failed fetch. A reset races the bytes sent before it, so
    // some faults allow either.
    std::vector<std::optional<std::string>> outcomes;
};

const std::string kFiller = "X-Filler: " + std::string(100, 'a') + "\r\n";

const ServerFault kFaults[] = {
    {"ResetInTheMiddleOfTheBody", ResetAfter(WithLength("100", "part")), {"part", std::nullopt}},
    {"ResetBeforeTheBody", ResetAfter(WithLength("100", "")), {std::nullopt}},
    {"ResetWithoutLength", ResetAfter(kHead + "\r\npart"), {"part", std::nullopt}},
    {"HeadersThatNeverEnd", Endless(kHead, kFiller), {std::nullopt}},
    {"HeadersThatStopHalfway", StallAfter(kHead + "Content-Length: 5\r\nX-Half"), {std::nullopt}},
    {"BodyThatNeverEndsWithoutLength", Endless(kHead + "\r\n", std::string(64 * 1024, 'b')), {std::nullopt}},
    {"BodyThatNeverEndsWithLength", Endless(WithLength("5", ""), std::string(64 * 1024, 'b')), {"bbbbb"}},
    {"AcceptsAndSaysNothing", StallAfter(""), {std::nullopt}},
    {"LengthOfTwoToThe63MinusOne", StallAfter(WithLength("9223372036854775807", "abc")), {std::nullopt}},
    {"LengthOfTwoToThe63", StallAfter(WithLength("9223372036854775808", "abc")), {std::nullopt}},
    {"LengthPastTwoToThe64", StallAfter(WithLength("18446744073709551617", "abc")), {std::nullopt}},
    {"LengthOfMinusTwoToThe63", StallAfter(WithLength("-9223372036854775808", "abc")), {std::nullopt}},
    {"RedirectLoop", Answer("HTTP/1.1 302 Found\r\nLocation: /p\r\nContent-Length: 0\r\n\r\n"), {std::nullopt}},
    {"RedirectToALocalFile",
     Answer("HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\n\r\n"),
     {std::nullopt}},
    // The first header counts, as the query of the Content-Length header
    // gives the first one.
    {"TwoDifferentLengths", StallAfter(kHead + "Content-Length: 3\r\nContent-Length: 5\r\n\r\nabcde"), {"abc"}},
};

void PrintTo(const ServerFault& f, std::ostream* os) { *os << f.name; }

class ServerFaultsTest : public testfiles::WorkDirTest, public ::testing::WithParamInterface<ServerFault> {
protected:
    const testsupport::InetTimeouts m_timeouts{2000, 300};
};

// Both kinds of pass: the one that fetches all pages ahead, and the one that
// fetches each page at its entry's step.
TEST_P(ServerFaultsTest, PassEndsAndTheNextOneRuns) {
    const ServerFault& fault = GetParam();
    for (BOOL bAhead : {TRUE, FALSE}) {
        SCOPED_TRACE(bAhead ? "pages fetched ahead" : "pages fetched one by one");
        for (const auto& name : List()) std::filesystem::remove(std::filesystem::u8path(name));
        HttpServer server;
        server.SetHandler("/p", fault.handler);
        WriteBytes("a.htc", "old");
        CFakeHost host;
        host.m_bFetchAhead = bAhead;
        host.Add("a", server.Url("/p"));

        host.CheckAll(1);
        const std::optional<std::string> stored =
            host.m_rows[0].status == "エラー" ? std::nullopt : std::optional<std::string>(ReadBytes("a.htc"));
        EXPECT_NE(std::find(fault.outcomes.begin(), fault.outcomes.end(), stored), fault.outcomes.end())
            << "stored: " << (stored ? *stored : "(failed fetch)") << ", row: " << host.m_rows[0].status;
        if (stored) {
            EXPECT_EQ(host.m_rows[0].status, "更新有り");
        } else {
            EXPECT_EQ(ReadBytes("a.htc"), "old");
        }
        EXPECT_EQ(List(), (stored ? std::vector<std::string>{"a.htc", "a.old"} : std::vector<std::string>{"a.htc"}));

        server.SetPage("/p", "fine");
        const int nRequests = server.RequestCount("/p");
        host.CheckAll(1);
        EXPECT_EQ(host.m_rows[0].status, "更新有り");
        EXPECT_EQ(ReadBytes("a.htc"), "fine");
        EXPECT_EQ(server.RequestCount("/p"), nRequests + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, ServerFaultsTest, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<ServerFault>& info) { return info.param.name; });

// Servers that keep a transfer alive without ever stalling. The Internet
// layer's limits, shortened here by the same measure, give such a transfer up
// as a failed fetch: less than 1 KiB over the slow window, or the whole
// transfer past its time.
const DWORD kSlowStallMs = 2000;
const DWORD kSlowWindowMs = 1200;
const DWORD kSlowTotalMs = 3000;

// Sends the prefix, then the pieces one every period, for as long as the
// client listens. The sends keep to a schedule, so that delays do not add up.
Handler Drip(const std::string& prefix, const std::string& piece, std::chrono::milliseconds period) {
    return [prefix, piece, period](int fd, const HttpRequest&) {
        if (!HttpServer::SendAll(fd, prefix)) return;
        auto next = std::chrono::steady_clock::now();
        do {
            next += period;
            std::this_thread::sleep_until(next);
        } while (HttpServer::SendAll(fd, piece));
    };
}

struct SlowServer {
    const char* name;
    Handler handler;
};

void PrintTo(const SlowServer& s, std::ostream* os) { *os << s.name; }

const SlowServer kSlowServers[] = {
    {"ByteAtATimeInTheBody", Drip(WithLength("100000", ""), "b", std::chrono::milliseconds(50))},
    {"ByteAtATimeInTheHeaders", Drip("HTTP/1.1 200 OK\r\nX-Slow: ", "h", std::chrono::milliseconds(50))},
    // As 1 KiB every 59 s against the 60 s window: never too slow, never
    // stalled, and never done.
    {"KilobyteJustInsideEveryWindow",
     Drip(kHead + "\r\n", std::string(1024, 'k'), std::chrono::milliseconds(kSlowWindowMs * 59 / 60))},
};

class SlowServersTest : public testfiles::WorkDirTest, public ::testing::WithParamInterface<SlowServer> {
protected:
    const testsupport::InetTimeouts m_timeouts{2000, kSlowStallMs, kSlowWindowMs, kSlowTotalMs};
};

TEST_P(SlowServersTest, TransferIsGivenUpAndTheNextPassRuns) {
    for (BOOL bAhead : {TRUE, FALSE}) {
        SCOPED_TRACE(bAhead ? "pages fetched ahead" : "pages fetched one by one");
        for (const auto& name : List()) std::filesystem::remove(std::filesystem::u8path(name));
        HttpServer server;
        server.SetHandler("/p", GetParam().handler);
        WriteBytes("a.htc", "old");
        CFakeHost host;
        host.m_bFetchAhead = bAhead;
        host.Add("a", server.Url("/p"));

        host.CheckAll(1);
        EXPECT_EQ(host.m_rows[0].status, "エラー");
        EXPECT_EQ(ReadBytes("a.htc"), "old");
        EXPECT_EQ(List(), std::vector<std::string>{"a.htc"});

        server.SetPage("/p", "fine");
        host.CheckAll(1);
        EXPECT_EQ(host.m_rows[0].status, "更新有り");
        EXPECT_EQ(ReadBytes("a.htc"), "fine");
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, SlowServersTest, ::testing::ValuesIn(kSlowServers),
                         [](const ::testing::TestParamInfo<SlowServer>& info) { return info.param.name; });

}  // namespace
