#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "platform/file/File.h"
#include "platform/inet/Inet.h"
#include "tests/engine/FakeHost.h"
#include "tests/file/WorkDir.h"
#include "tests/support/HttpServer.h"
#include "tests/support/System.h"

namespace {

struct EntrySetup {
    std::string name;
    const char* baseline;  // nullptr: no baseline file
    const char* page;      // nullptr: the fetch fails
    std::string status;    // the row's status before the passes
};

struct PassCase {
    const char* name;
    std::vector<EntrySetup> entries;
    std::vector<int> passes;  // bManual of each pass, in order
    std::vector<std::string> calls;
    std::vector<std::string> statuses;
    std::vector<BOOL> updated;
};

const std::string kNone = "未更新";
const std::string kNew = "更新有り";
const std::string kError = "エラー";

const std::vector<std::string> kManualNoNews = {"icon 135", "tip zandowa(更新情報無し)"};

std::vector<std::string> Calls(std::initializer_list<std::vector<std::string>> groups) {
    std::vector<std::string> all;
    for (const auto& g : groups) all.insert(all.end(), g.begin(), g.end());
    return all;
}

class CheckPassTest : public testfiles::WorkDirTest {};

TEST_F(CheckPassTest, Passes) {
    const std::vector<std::string> changed0 = {"icon 137", "tip zandowa(更新情報有り)", "status 0 更新有り"};
    const std::vector<PassCase> cases = {
        {"empty list", {}, {1}, {}, {}, {}},
        {"timed, all unchanged", {{"a", "x", "x", kNone}, {"b", "y", "y", kNew}}, {0}, {}, {kNone, kNew}, {0, 0}},
        {"manual, all unchanged",
         {{"a", "x", "x", kNew}, {"b", "y", "y", kError}},
         {1},
         Calls({kManualNoNews, {"status 0 未更新"}, kManualNoNews, {"status 1 未更新"}}),
         {kNone, kNone},
         {0, 0}},
        {"manual, changed then unchanged",
         {{"a", "old", "new", kNone}, {"b", "y", "y", kNone}},
         {1},
         Calls({changed0, kManualNoNews, {"status 1 未更新"}}),
         {kNew, kNone},
         {1, 0}},
        {"timed, changed then failed fetch",
         {{"a", "old", "new", kNone}, {"b", "y", nullptr, kNone}},
         {0},
         Calls({changed0, {"status 1 エラー"}}),
         {kNew, kError},
         {1, 0}},
        {"baseline fetch had failed: the fresh snapshot becomes the baseline",
         {{"a", nullptr, "x", kError}},
         {0},
         {},
         {kError},
         {0}},
        {"a change is reported once",
         {{"a", "old", "new", kNone}},
         {0, 0, 1},
         Calls({changed0, kManualNoNews, {"status 0 未更新"}}),
         {kNone},
         {1}},
        {"bManual 0 is timed", {{"a", "x", "x", kNew}}, {0}, {}, {kNew}, {0}},
        {"bManual 1 is manual",
         {{"a", "x", "x", kNew}},
         {1},
         Calls({kManualNoNews, {"status 0 未更新"}}),
         {kNone},
         {0}},
        {"bManual 2 is timed", {{"a", "x", "x", kNew}}, {2}, {}, {kNew}, {0}},
        {"bManual -1 is timed", {{"a", "x", "x", kNew}}, {-1}, {}, {kNew}, {0}},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& name : List()) CFile::Remove(name.c_str());
        testsupport::HttpServer server;
        CFakeHost host;
        for (const auto& e : c.entries) {
            if (e.baseline) WriteBytes(e.name + ".htc", e.baseline);
            if (e.page)
                server.SetPage("/" + e.name, e.page);
            else
                server.SetHandler("/" + e.name, [](int, const testsupport::HttpRequest&) {});  // no answer
            host.Add(e.name, server.Url("/" + e.name), e.status);
        }

        for (int bManual : c.passes) host.CheckAll(bManual);

        EXPECT_EQ(host.m_calls, c.calls);
        ASSERT_EQ(host.m_rows.size(), c.statuses.size());
        for (size_t i = 0; i < c.entries.size(); ++i) {
            const EntrySetup& e = c.entries[i];
            SCOPED_TRACE(e.name);
            EXPECT_EQ(host.m_rows[i].status, c.statuses[i]);
            EXPECT_EQ(host.Entry(static_cast<int>(i))->m_bUpdated, c.updated[i]);
            // Every successful fetch leaves the page as the baseline.
            const char* baseline = e.page ? e.page : e.baseline;
            EXPECT_EQ(ReadBytes(e.name + ".htc"), baseline ? baseline : "");
            EXPECT_EQ(server.RequestCount("/" + e.name), static_cast<int>(c.passes.size()));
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
