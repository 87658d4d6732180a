// Names and URLs as a user may type them. An entry's name becomes the base
// of its snapshot files, so whatever it holds, the files of an entry are
// written in the working directory or not at all, and never over the list
// file; whatever the URL holds, nothing crashes and no local file is read.
#include "tests/faults/NamesTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/inet/Inet.h"
#include "tests/engine/FakeHost.h"
#include "tests/file/WorkDir.h"
#include "tests/support/HttpServer.h"
#include "tests/support/InetTimeouts.h"

namespace {

using names::kChanged;
using names::kError;
using names::kSame;
using names::NameCase;

const std::string kList = "the list";

// The working directory is a folder inside the test's own, so that a file
// written beside it or above it shows.
class NamesTest : public testfiles::WorkDirTest {
protected:
    void SetUp() override {
        WorkDirTest::SetUp();
        ASSERT_TRUE(std::filesystem::create_directory("work"));
        std::filesystem::current_path("work");
    }
    const testsupport::InetTimeouts m_timeouts{2000, 2000};
    void Clear() {
        for (const auto& name : List()) std::filesystem::remove(std::filesystem::u8path(name));
        WriteBytes("pelkin.dat", kList);
    }
    // As the entry dialog and the timer would: each entry's baseline, then
    // a manual pass and a timed one.
    void EditAndCheck(CFakeHost& host) {
        for (int i = 0; i < host.GetEntries().GetSize(); ++i) host.FetchBaseline(host.Entry(i));
        host.CheckAll(1);
        host.CheckAll(0);
    }
    void ExpectOnlyInWorkingDirectory(const std::vector<std::string>& files) {
        std::vector<std::string> expected = files;
        expected.push_back("pelkin.dat");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(List(), expected);
        EXPECT_EQ(List(Dir()), std::vector<std::string>{"work"});
        EXPECT_EQ(ReadBytes("pelkin.dat"), kList);
    }

    testsupport::HttpServer m_server;
};

TEST_F(NamesTest, SnapshotsStayInTheWorkingDirectoryOrAreNotWritten) {
    const std::string longName(1023, 'n');
    std::vector<NameCase> cases = {
        {"separator", {"a/b"}, {kError}, {}},
        {"parent folder", {"../out"}, {kError}, {}},
        {"absolute path", {"/tmp/zandowa-name"}, {kError}, {}},
        {"leading dash", {"-rf"}, {kSame}, {"-rf.dat", "-rf.htc"}},
        {"spaces", {" a b "}, {kSame}, {" a b .dat", " a b .htc"}},
        {"trailing dot", {"a."}, {kSame}, {"a..dat", "a..htc"}},
        {"1023 bytes, too long for a file name", {longName}, {kError}, {}},
        {"empty", {""}, {kSame}, {".dat", ".htc"}},
        {"the folder's own name", {"."}, {kSame}, {"..dat", "..htc"}},
        {"the parent folder's name", {".."}, {kSame}, {"...dat", "...htc"}},
        {"list file's own name", {"pelkin"}, {kError}, {}},
        {"list file's name in full-width letters", {"ｐｅｌｋｉｎ"}, {kSame}, {"ｐｅｌｋｉｎ.dat", "ｐｅｌｋｉｎ.htc"}},
        // The second byte of each is an ASCII letter's: 'A', 'a'.
        {"kana that differ in a letter's byte", {"ア", "ヂ"}, {kSame, kSame}, {"ア.dat", "ア.htc", "ヂ.dat", "ヂ.htc"}},
        // Two pages under one name share its files, so every pass finds the
        // other entry's page there.
        {"same name twice", {"same", "same"}, {kChanged, kChanged}, {"same.htc", "same.old"}},
    };
    for (const NameCase& c : names::SystemNameCases()) cases.push_back(c);
    m_server.SetPage("/0", "page zero");
    m_server.SetPage("/1", "page one");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Clear();
        CFakeHost host;
        for (size_t i = 0; i < c.names.size(); ++i) host.Add(c.names[i], m_server.Url("/" + std::to_string(i)));
        EditAndCheck(host);

        ASSERT_EQ(host.m_rows.size(), c.statuses.size());
        for (size_t i = 0; i < c.statuses.size(); ++i) EXPECT_EQ(host.m_rows[i].status, c.statuses[i]) << i;
        std::vector<std::string> files;
        for (const auto& f : c.files) files.push_back(cp932::ToUtf8(cp932::FromUtf8(f)));
        ExpectOnlyInWorkingDirectory(files);
    }
}

struct UrlCase {
    const char* label;
    std::string url;  // "%" stands for the server's address
    std::string status;
};

TEST_F(NamesTest, UrlsOfAnyFormFetchOrFailQuietly) {
    m_server.SetPage("/p", "page");
    // Text outside ASCII goes out as UTF-8, percent-encoded.
    m_server.SetPage("/%E6%97%A5%E6%9C%AC%E8%AA%9E", "page");
    const std::string origin = "127.0.0.1:" + std::to_string(m_server.Port());
    const UrlCase cases[] = {
        {"space", "http://%/a b", kError},
        {"text outside ASCII", cp932::FromUtf8("http://%/日本語"), kSame},
        {"user and password", "http://user:secret@%/p", kSame},
        {"script", "javascript:alert(1)", kError},
        {"empty", "", kError},
        {"local file", "file:///etc/passwd", kError},
        {"no scheme", "%/p", kSame},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Clear();
        std::string url = c.url;
        const size_t at = url.find('%');
        if (at != std::string::npos) url.replace(at, 1, origin);
        CFakeHost host;
        host.Add("u", "");
        std::memcpy(host.Entry(0)->m_szUrl, url.c_str(), url.size() + 1);
        EditAndCheck(host);

        EXPECT_EQ(host.m_rows[0].status, c.status);
        ExpectOnlyInWorkingDirectory(c.status == kError ? std::vector<std::string>{}
                                                        : std::vector<std::string>{"u.dat", "u.htc"});
        if (c.status != kError) {
            EXPECT_EQ(ReadBytes("u.htc"), "page");
        }
    }
}

}  // namespace
