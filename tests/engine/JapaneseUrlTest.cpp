// A page registered under a URL with Japanese characters: the baseline fetch
// and the check pass reach the page the URL names, while the entry, its row
// and the list file keep the URL exactly as it was typed.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/CodePage.h"
#include "tests/engine/FakeHost.h"
#include "tests/file/WorkDir.h"
#include "tests/support/HttpServer.h"

namespace {

class JapaneseUrlTest : public testfiles::WorkDirTest {};

TEST_F(JapaneseUrlTest, FetchesThePageAndKeepsTheUrlAsTyped) {
    testsupport::HttpServer server;
    const std::string target = "/%E6%97%A5%E8%A8%98.html?%E6%9C%88=%EF%BD%B6";  // /日記.html?月=ｶ
    server.SetPage(target, "first");
    const std::string typedUtf8 = server.Url("/日記.html?月=ｶ");
    const std::string typed = cp932::FromUtf8(typedUtf8);

    CFakeHost host;
    CWatchEntry* pEntry = host.Add("日記", typedUtf8);
    ASSERT_TRUE(host.FetchBaseline(pEntry));
    EXPECT_EQ(ReadBytes("日記.htc"), "first");
    // A pass with its pages fetched side by side, then one fetching page by page.
    for (BOOL bFetchAhead : {TRUE, FALSE}) {
        SCOPED_TRACE(bFetchAhead ? "fetched ahead" : "fetched in its step");
        const std::string page = bFetchAhead ? "second" : "third";
        server.SetPage(target, page);
        host.m_bFetchAhead = bFetchAhead;
        host.CheckAll(1);
        EXPECT_EQ(host.m_rows[0].status, "更新有り");
        EXPECT_EQ(ReadBytes("日記.htc"), page);
    }
    EXPECT_EQ(server.RequestCount(target), 3);
    EXPECT_EQ(server.Requests().size(), 3u);

    EXPECT_EQ(std::string(pEntry->m_szUrl), typed);
    host.SaveList();
    EXPECT_NE(ReadBytes("pelkin.dat").find(typed + '\0'), std::string::npos);
    CFakeHost reloaded;
    reloaded.LoadList();
    ASSERT_EQ(reloaded.m_rows.size(), 1u);
    EXPECT_EQ(reloaded.m_rows[0].url, typedUtf8);
}

}  // namespace
