// The fault tests of the files in the working directory: a host without a
// window in a folder of the test's own, and the cases of snapshot files that
// cannot be opened, run by FileFaultsTest.cpp where every system meets them
// and by the system's folder where only it does.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/file/File.h"
#include "tests/engine/FakeHost.h"
#include "tests/file/WorkDir.h"
#include "tests/support/HttpServer.h"

struct SnapshotCase {
    const char* name;
    std::function<void()> arrange;   // in the working directory
    const char* status;              // the row after a manual pass; nullptr: the pass throws
    int cause;                       // the file exception's cause when it throws
    std::vector<std::string> files;  // the folder afterwards
};

class FileFaultsTest : public testfiles::WorkDirTest {
protected:
    // Runs a manual pass over one entry for each case, through run, which
    // gives the pass's own code back: the pass either shows "エラー" or stops
    // with the framework's file exception, and never removes or replaces what
    // it could not open.
    void CheckSnapshotCases(const std::vector<SnapshotCase>& cases,
                            const std::function<int(const std::function<int()>&)>& run) {
        namespace fs = std::filesystem;
        testsupport::HttpServer server;
        server.SetPage("/p", "page");
        const std::string url = server.Url("/p");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            for (const auto& name : List()) {
                std::error_code ignored;
                fs::permissions(fs::u8path(name), fs::perms::owner_all, fs::perm_options::add, ignored);
                fs::remove_all(fs::u8path(name), ignored);
            }
            c.arrange();
            const int code = run([&] {
                CFakeHost host;
                host.Add("a", url);
                try {
                    host.CheckAll(1);
                } catch (const CFileException& e) {
                    return !c.status && e.m_cause == c.cause && e.m_strFileName.IsEmpty() ? 0 : 2;
                }
                return c.status && host.m_rows[0].status == c.status ? 0 : 1;
            });
            EXPECT_EQ(code, 0) << "1: wrong status; 2: wrong exception; 124: crash or another exception";
            EXPECT_EQ(List(), c.files);
            if (fs::is_regular_file("a.htc")) {
                fs::permissions("a.htc", fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
                EXPECT_EQ(ReadBytes("a.htc"), "old");
            }
        }
    }
};
