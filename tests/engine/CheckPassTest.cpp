#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "platform/file/File.h"
#include "platform/inet/Inet.h"
#include "tests/engine/FakeHost.h"
#include "tests/engine/PassCases.h"
#include "tests/file/WorkDir.h"
#include "tests/support/HttpServer.h"
#include "tests/support/System.h"

namespace {

using passcases::Outcome;
using passcases::PassCase;

class CheckPassTest : public passcases::PassTest {};

// Each case that states its outcome, as the program runs a pass.
TEST_F(CheckPassTest, Passes) {
    for (const PassCase& c : passcases::PassCases()) {
        if (!c.stated) continue;
        SCOPED_TRACE(c.name);
        const Outcome o = Run(c, TRUE);

        EXPECT_EQ(o.calls, c.stated->calls);
        ASSERT_EQ(o.statuses.size(), c.statuses.size());
        for (size_t i = 0; i < c.entries.size(); ++i) {
            const passcases::EntrySetup& e = c.entries[i];
            SCOPED_TRACE(e.name);
            EXPECT_EQ(o.statuses[i], c.statuses[i]);
            EXPECT_EQ(o.updated[i], c.stated->updated[i]);
            // Every successful fetch leaves the page as the baseline.
            const char* baseline = e.page ? e.page : e.baseline;
            const auto file = o.files.find(e.name + ".htc");
            EXPECT_EQ(file == o.files.end() ? "" : file->second, baseline ? baseline : "");
            EXPECT_EQ(o.asked.at("/" + e.name), static_cast<int>(c.passes.size()));
        }
    }
}

// The later entry's page is on its way when the pass is cut: its transfer
// must end with the pass, not linger on.
TEST_F(CheckPassTest, FileFailureEndsThePassAtItsEntry) {
    // The handlers' promises outlive the server, whose going ends them.
    std::promise<void> bAsked;
    std::promise<void> bHungUp;
    testsupport::HttpServer server;
    std::shared_future<void> fAsked = bAsked.get_future().share();
    server.SetHandler("/a", [fAsked](int fd, const testsupport::HttpRequest&) {
        fAsked.wait_for(std::chrono::seconds(10));
        testsupport::HttpServer::SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nnew");
    });
    server.SetHandler("/b", [&](int fd, const testsupport::HttpRequest&) {
        bAsked.set_value();
        testsupport::HttpServer::SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npart");
        testsupport::HttpServer::WaitForHangUp(fd);
        bHungUp.set_value();
    });
    WriteBytes("a.htc", "old");
    CFakeHost host;
    host.Add("a", server.Url("/a"));
    host.Add("b", server.Url("/b"));
    CFile holder;  // another program holds the baseline
    ASSERT_TRUE(holder.Open("a.htc", CFile::typeBinary | CFile::modeRead));

    EXPECT_THROW(host.CheckAll(1), CFileException);
    // The later entry's row, the tray and its files are untouched.
    EXPECT_TRUE(host.m_calls.empty());
    EXPECT_FALSE(Exists("b.dat"));
    EXPECT_FALSE(Exists("b.htc"));
    EXPECT_EQ(InetResponsesHeld(), 0u);
    // Windows ends a transfer's connection as the layer closes its handle;
    // Wine only once the system's call that waits on it returns, here when
    // the server goes.
    if (!testsupport::UnderWine()) {
        EXPECT_EQ(bHungUp.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready)
            << "the transfer of the later page outlived the pass";
    }
}

}  // namespace
