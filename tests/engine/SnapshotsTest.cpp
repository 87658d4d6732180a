/*
 * Tests the host's snapshot operations one at a time. FetchToFile stores a page as text in a fresh
 * file, FetchBaseline stores it as name.htc, and CompareSnapshots compares name.htc with name.dat.
 * The comparison returns 0 when the texts match or when the fresh file becomes a missing baseline.
 * It returns 1 when they differ, with the old baseline moved to name.old and the fresh text in its
 * place, and 2 when it cannot get a baseline or the name would leave the folder. Each test runs in
 * its own working folder against a local HTTP server and a fake host.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/base/Mbs.h"
#include "platform/file/File.h"
#include "tests/engine/FakeHost.h"
#include "tests/file/WorkDir.h"
#include "tests/support/HttpServer.h"

namespace {

// The block size in which stored texts are read for comparison, as the block cases below use it.
const size_t kBlock = MBS_TEXT_BLOCK;

// Two blocks and a little of text, with the bytes given at the offset.
std::string Around(size_t at, const std::string& bytes) {
    // The text is 2 * kBlock + 100 bytes of 't'. Around(kBlock - 1, "\x82\xa0") puts the lead byte
    // last in the first block and the trail byte first in the second.
    std::string text(2 * kBlock + 100, 't');
    text.replace(at, bytes.size(), bytes);
    return text;
}

class SnapshotsTest : public testfiles::WorkDirTest {
protected:
    void SetUp() override {
        WorkDirTest::SetUp();
        // The connection ends without an answer.
        m_server.SetHandler("/fail", [](int, const testsupport::HttpRequest&) {});
    }
    CWatchEntry* Entry(const std::string& name, const std::string& path) {
        // Each call adds another entry to the same host.
        return m_host.Add(name, m_server.Url(path));
    }
    // Both snapshot files can be opened, so the operation released them.
    void ExpectReleased(const char* baseline, const char* fresh) {
        // A missing file counts as released; an existing one must open for reading, which on
        // Windows fails while another handle still holds it.
        for (const char* name : {baseline, fresh}) {
            CFile file;
            EXPECT_TRUE(!Exists(name) || file.Open(name, CFile::typeBinary | CFile::modeRead)) << name;
        }
    }

    testsupport::HttpServer m_server;
    CFakeHost m_host;
};

TEST_F(SnapshotsTest, FirstCheckWithoutBaseline) {
    m_server.SetPage("/p", "one");
    CWatchEntry* pEntry = Entry("a", "/p");

    // The check pass fetched the fresh snapshot: it becomes the baseline unseen.
    ASSERT_TRUE(m_host.FetchToFile(pEntry->m_szUrl, "a.dat"));
    EXPECT_EQ(m_host.CompareSnapshots(pEntry), 0);
    // a.dat is gone, so the fresh file was moved into place as the baseline.
    EXPECT_EQ(List(), std::vector<std::string>{"a.htc"});
    EXPECT_EQ(ReadBytes("a.htc"), "one");
    // One request only: the comparison itself fetched nothing.
    EXPECT_EQ(m_server.RequestCount("/p"), 1);

    // Neither file: the baseline, then the fresh snapshot are fetched.
    CFile::Remove("a.htc");
    // With neither file, the comparison fetches both, two more requests for a total of 3, and
    // keeps both files since they match.
    EXPECT_EQ(m_host.CompareSnapshots(pEntry), 0);
    EXPECT_EQ(ReadBytes("a.htc"), "one");
    EXPECT_EQ(ReadBytes("a.dat"), "one");
    EXPECT_EQ(m_server.RequestCount("/p"), 3);
    ExpectReleased("a.htc", "a.dat");
}

TEST_F(SnapshotsTest, UnchangedPageKeepsBothFiles) {
    m_server.SetPage("/p", "same\n");
    CWatchEntry* pEntry = Entry("a", "/p");
    ASSERT_TRUE(m_host.FetchBaseline(pEntry));
    ASSERT_TRUE(m_host.FetchToFile(pEntry->m_szUrl, "a.dat"));
    EXPECT_EQ(m_host.CompareSnapshots(pEntry), 0);
    // A lone LF is stored as CR LF, in both files.
    EXPECT_EQ(ReadBytes("a.htc"), "same\r\n");
    EXPECT_EQ(ReadBytes("a.dat"), "same\r\n");
    ExpectReleased("a.htc", "a.dat");
}

TEST_F(SnapshotsTest, ChangedPageBecomesTheBaseline) {
    WriteBytes("a.htc", "old");
    m_server.SetPage("/p", "new");
    CWatchEntry* pEntry = Entry("a", "/p");
    ASSERT_TRUE(m_host.FetchToFile(pEntry->m_szUrl, "a.dat"));
    // 1: the texts differ, so a.dat is gone, the old baseline went to a.old and the fresh text
    // took its place.
    EXPECT_EQ(m_host.CompareSnapshots(pEntry), 1);
    EXPECT_EQ(List(), (std::vector<std::string>{"a.htc", "a.old"}));
    EXPECT_EQ(ReadBytes("a.htc"), "new");
    EXPECT_EQ(ReadBytes("a.old"), "old");
    ExpectReleased("a.htc", "a.dat");
}

// The previous version is the baseline that the latest change replaced: an
// unchanged page leaves it, the next change replaces it.
TEST_F(SnapshotsTest, PreviousVersionFollowsTheChanges) {
    CWatchEntry* pEntry = Entry("a", "/p");
    struct Step {
        const char* page;
        int result;
        const char* baseline;
        const char* previous;
    };
    // Each step fetches and compares once. The first has no baseline, so it yields 0 and leaves no
    // a.old; the step to "three" moves "two" into a.old.
    const Step steps[] = {
        {"one", 0, "one", nullptr},   {"two", 1, "two", "one"},     {"two", 0, "two", "one"},
        {"three", 1, "three", "two"}, {"three", 0, "three", "two"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.page);
        m_server.SetPage("/p", step.page);
        ASSERT_TRUE(m_host.FetchToFile(pEntry->m_szUrl, "a.dat"));
        EXPECT_EQ(m_host.CompareSnapshots(pEntry), step.result);
        EXPECT_EQ(ReadBytes("a.htc"), step.baseline);
        if (step.previous)
            EXPECT_EQ(ReadBytes("a.old"), step.previous);
        else
            EXPECT_FALSE(Exists("a.old"));
    }
}

// A previous version that cannot be replaced (here a folder of that name)
// ends the check with the framework's file exception before the baseline or
// the fresh snapshot is touched.
TEST_F(SnapshotsTest, PreviousVersionThatCannotGoKeepsBothSnapshots) {
    // create_directory returns true only if it made the folder, so a.old is certainly a folder
    // here.
    ASSERT_TRUE(std::filesystem::create_directory("a.old"));
    WriteBytes("a.htc", "base");
    WriteBytes("a.dat", "fresh");
    CWatchEntry* pEntry = Entry("a", "/p");
    EXPECT_THROW(m_host.CompareSnapshots(pEntry), CFileException);
    EXPECT_EQ(ReadBytes("a.htc"), "base");
    EXPECT_EQ(ReadBytes("a.dat"), "fresh");
}

TEST_F(SnapshotsTest, FailedFetchTouchesNoFile) {
    WriteBytes("a.dat", "old");
    CWatchEntry* pEntry = Entry("a", "/fail");
    // A failed fetch leaves an existing fresh file as it was.
    EXPECT_FALSE(m_host.FetchToFile(pEntry->m_szUrl, "a.dat"));
    EXPECT_EQ(ReadBytes("a.dat"), "old");
    // A failed baseline fetch does not create a.htc either.
    EXPECT_FALSE(m_host.FetchBaseline(pEntry));
    EXPECT_EQ(List(), std::vector<std::string>{"a.dat"});

    // The comparison needs a baseline and cannot fetch one.
    CFile::Remove("a.dat");
    // 2: with no baseline and a failing fetch nothing is compared and no file is left.
    EXPECT_EQ(m_host.CompareSnapshots(pEntry), 2);
    EXPECT_TRUE(List().empty());
}

TEST_F(SnapshotsTest, BodyIsStoredAsText) {
    struct Case {
        const char* name;
        std::string body;
        const char* stored;  // nullptr: a failed fetch, no file
    } const cases[] = {
        {"nul ends the text", std::string("ab\0cd", 5), "ab"},
        {"nul first", std::string("\0abc", 4), ""},
        {"cr lf stored as cr cr lf", "x\r\ny\n", "x\r\r\ny\r\n"},
        {"double-byte text unchanged", cp932::FromUtf8("更新\n"), "\x8d\x58\x90\x56\r\n"},
        {"the failure marker is a failure", "Error Zandowa", nullptr},
        {"so is the marker before a nul", std::string("Error Zandowa\0more", 18), nullptr},
        {"a longer text is a body", "Error Zandowa!", "Error Zandowa!"},
    };
    // Each body is served in turn at /p and fetched into s.dat, which is removed after each case
    // so the next starts without it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_server.SetPage("/p", c.body);
        BOOL bFetched = m_host.FetchToFile(m_server.Url("/p").c_str(), "s.dat");
        // Only a stored body counts as fetched. The marker, alone or before a nul, is a failure
        // and leaves no file, while one more character makes it a body.
        EXPECT_EQ(bFetched, c.stored ? TRUE : FALSE);
        EXPECT_EQ(Exists("s.dat"), c.stored != nullptr);
        EXPECT_EQ(ReadBytes("s.dat"), c.stored ? c.stored : "");
        if (Exists("s.dat")) CFile::Remove("s.dat");
    }
}

TEST_F(SnapshotsTest, ComparisonOfStoredTexts) {
    struct Case {
        const char* name;
        std::string baseline, fresh;
        int result;
    } const cases[] = {
        {"equal", "text\r\n", "text\r\n", 0},
        {"different", "text", "texT", 1},
        {"longer fresh", "text", "text2", 1},
        {"both empty", "", "", 0},
        {"text after a nul takes no part", std::string("ab\0x", 4), std::string("ab\0y", 4), 0},
        {"a last lead byte is not counted", "abc\x82", "abc", 0},
        {"double-byte characters differ", "\x82\xa0", "\x82\xa1", 1},
        // Files are read in blocks: characters and differences across their ends.
        {"character across a block end, equal", Around(kBlock - 1, "\x82\xa0"), Around(kBlock - 1, "\x82\xa0"), 0},
        {"character across a block end, trail differs", Around(kBlock - 1, "\x82\xa0"), Around(kBlock - 1, "\x82\xa1"),
         1},
        {"difference first in a block", Around(kBlock, "a"), Around(kBlock, "b"), 1},
        {"last lead byte at a block end is not counted", Around(kBlock - 1, "\x82").substr(0, kBlock),
         Around(kBlock - 1, "").substr(0, kBlock - 1), 0},
        {"nul first in a block", Around(kBlock, std::string("\0x", 2)), Around(kBlock, std::string("\0y", 2)), 0},
    };
    CWatchEntry* pEntry = Entry("a", "/p");
    // In "last lead byte at a block end" the baseline is kBlock bytes ending in 0x82 and the fresh
    // text the kBlock - 1 bytes before it: the lone lead byte is dropped and the two compare
    // equal.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are rewritten for each case, since a change removes a.dat and replaces a.htc.
        WriteBytes("a.htc", c.baseline);
        WriteBytes("a.dat", c.fresh);
        EXPECT_EQ(m_host.CompareSnapshots(pEntry), c.result);
        // On a change only a.htc and a.old remain, holding the fresh text and the old baseline;
        // otherwise both files are as written.
        if (c.result == 1) {
            EXPECT_EQ(List(), (std::vector<std::string>{"a.htc", "a.old"}));
            EXPECT_EQ(ReadBytes("a.htc"), c.fresh);
            EXPECT_EQ(ReadBytes("a.old"), c.baseline);
        } else {
            EXPECT_EQ(ReadBytes("a.htc"), c.baseline);
            EXPECT_EQ(ReadBytes("a.dat"), c.fresh);
        }
    }
    // Comparing two existing files asks the server for nothing.
    EXPECT_EQ(m_server.RequestCount("/p"), 0);
}

TEST_F(SnapshotsTest, NamesOutsideTheFolderTouchNothing) {
    m_server.SetPage("/p", "page");
    ASSERT_TRUE(std::filesystem::create_directory("a"));
    WriteBytes("pelkin.dat", "the list");
    // The folder's contents before any refused name, checked again after each one.
    const std::vector<std::string> before = List();

    // A name with a separator, one that climbs out of the folder, and pelkin, whose .dat is an
    // existing file.
    for (const char* name : {"a/b", "../b", "pelkin"}) {
        SCOPED_TRACE(name);
        CWatchEntry* pEntry = Entry(name, "/p");
        std::string fresh = std::string(name) + ".dat";
        // Every operation refuses such a name before any request: no file is written, pelkin.dat
        // keeps its text and /p is never asked for.
        EXPECT_FALSE(m_host.FetchToFile(pEntry->m_szUrl, fresh.c_str()));
        EXPECT_FALSE(m_host.FetchBaseline(pEntry));
        EXPECT_EQ(m_host.CompareSnapshots(pEntry), 2);
        EXPECT_EQ(List(), before);
        EXPECT_TRUE(List("a").empty());
        EXPECT_EQ(ReadBytes("pelkin.dat"), "the list");
    }
    EXPECT_EQ(m_server.RequestCount("/p"), 0);

    // 0x5C is a trail byte here, not a separator; the folder's own names
    // are no part of these files' names.
    for (const char* name : {"表", ".", ".."}) {
        SCOPED_TRACE(name);
        CWatchEntry* pEntry = Entry(name, "/p");
        EXPECT_TRUE(m_host.FetchBaseline(pEntry));
        EXPECT_EQ(ReadBytes(std::string(name) + ".htc"), "page");
    }
}

TEST_F(SnapshotsTest, RenameOntoAHeldBaselineFails) {
    WriteBytes("a.htc", "base");
    WriteBytes("a.dat", "fresh");
    {
        // On Windows the holder keeps out every other opener, the test too:
        // the files are read once it has let go.
        CFile holder;
        // The file stays open for reading while the comparison runs, so replacing a.htc is denied.
        ASSERT_TRUE(holder.Open("a.htc", CFile::typeBinary | CFile::modeRead));
        CWatchEntry* pEntry = Entry("a", "/p");
        try {
            m_host.CompareSnapshots(pEntry);
            FAIL() << "no exception";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::accessDenied);
            EXPECT_TRUE(e.m_strFileName.IsEmpty());
        }
    }
    // Read once the holder is closed: the comparison threw before replacing either snapshot.
    EXPECT_EQ(ReadBytes("a.htc"), "base");
    EXPECT_EQ(ReadBytes("a.dat"), "fresh");
}

}  // namespace
