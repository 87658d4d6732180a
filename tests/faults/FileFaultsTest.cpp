// Damaged, unreadable, unwritable and oddly shaped files in the working
// directory: the list file and the snapshot files. None of them may crash the
// program, lose the earlier list or report a failure as a success.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/WatchEntry.h"
#include "platform/file/File.h"
#include "tests/engine/FakeHost.h"
#include "tests/faults/FaultUtil.h"
#include "tests/file/WorkDir.h"
#include "tests/support/HttpServer.h"

using faults::Field;
using faults::Record;

namespace {

class FileFaultsTest : public testfiles::WorkDirTest {
protected:
    // An ordinary user must reach and write the folder to meet the files' own
    // permissions.
    void OpenFolderToAll() { ASSERT_EQ(::chmod(Dir().c_str(), 0777), 0); }
};

struct Loaded {
    std::string url, name;
    BOOL bUpdated;
};

struct ShapeCase {
    const char* name;
    std::string file;
    std::vector<Loaded> entries;
};

TEST_F(FileFaultsTest, ListFileShapesLoadAndSaveWhole) {
    const std::string full = Record("http://a/", "a", 0x01020304);
    const std::string lead = "\x82";  // a lead byte without its trail
    const std::string ff(2 * 2056, '\xFF');
    const std::string cutName =
        Record("http://c/", "").substr(0, 1028) + std::string(1022, 'n') + lead + "\xA0" + faults::Le32(0);
    const ShapeCase cases[] = {
        {"one byte", "\x5C", {{"", "", 0}}},
        {"2055 bytes: the flag's last byte is missing", full.substr(0, 2055), {{"http://a/", "a", 0x00020304}}},
        {"2057 bytes: a record and one byte", full + "\x5C", {{"http://a/", "a", 0x01020304}, {"", "", 0}}},
        {"all 0xFF",
         ff,
         {{std::string(1023, '\xFF'), std::string(1023, '\xFF'), -1},
          {std::string(1023, '\xFF'), std::string(1023, '\xFF'), -1}}},
        {"half a character before the NUL",
         Record("http://b/" + lead, "b" + lead),
         {{"http://b/" + lead, "b" + lead, 0}}},
        {"half a character where the field ends", cutName, {{"http://c/", std::string(1022, 'n') + lead, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes("pelkin.dat", c.file);
        std::string saved;
        {
            CFakeHost host;
            host.LoadList();
            ASSERT_EQ(host.GetEntries().GetSize(), static_cast<int>(c.entries.size()));
            ASSERT_EQ(host.m_rows.size(), c.entries.size());
            for (size_t i = 0; i < c.entries.size(); ++i) {
                const CWatchEntry* p = host.Entry(static_cast<int>(i));
                EXPECT_EQ(std::string(p->m_szUrl), c.entries[i].url) << i;
                EXPECT_EQ(std::string(p->m_szName), c.entries[i].name) << i;
                EXPECT_EQ(p->m_bUpdated, c.entries[i].bUpdated) << i;
            }
            host.SaveList();
            saved = ReadBytes("pelkin.dat");
        }
        std::string expected;
        for (const auto& e : c.entries) expected += Record(e.url, e.name, static_cast<uint32_t>(e.bUpdated));
        EXPECT_TRUE(saved == expected) << "saved " << saved.size() << " bytes";

        // What was saved loads as the same list.
        CFakeHost again;
        again.LoadList();
        again.SaveList();
        EXPECT_TRUE(ReadBytes("pelkin.dat") == saved);
        EXPECT_EQ(List(), std::vector<std::string>{"pelkin.dat"});
    }
}

// Entries without a window behind them: only counted, with the first and
// last kept, so that the memory measured is the loader's.
class CCountingHost : public CWatchHost {
public:
    ~CCountingHost() override {
        for (int i = 0; i < m_entries.GetSize(); ++i) delete m_entries.GetAt(i);
    }
    CObArray& GetEntries() override { return m_entries; }
    int GetRowCount() override { return m_nRows; }
    void AddRow(LPCTSTR name, LPCTSTR, LPCTSTR) override {
        if (m_nRows++ == 0) m_strFirst = name;
        m_strLast = name;
    }
    void SetRowStatus(int, LPCTSTR) override {}
    void SetTrayIcon(UINT) override {}
    void SetTrayTip(LPCTSTR) override {}

    int m_nRows = 0;
    std::string m_strFirst, m_strLast;

private:
    CObArray m_entries;
};

// Of this process: the resident memory, and the address space it has taken.
long ResidentKiB() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

long VirtualKiB() {
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    return pages * (::sysconf(_SC_PAGESIZE) / 1024);
}

// A million records, most of them zero (the file is sparse). The load runs in
// a child, whose growth in memory is measured against what the entries
// themselves need: a loader that also held the file, or copied the entries
// about, would need about twice as much.
TEST_F(FileFaultsTest, MillionRecordsLoadInMemoryProportionalToTheList) {
    const long kRecords = 1000000;
    {
        const int fd = ::open("pelkin.dat", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const std::string first = Record("http://first/", "first"), last = Record("http://last/", "last");
        ASSERT_EQ(::pwrite(fd, first.data(), first.size(), 0), 2056);
        ASSERT_EQ(::pwrite(fd, last.data(), last.size(), (kRecords - 1) * 2056), 2056);
        ::close(fd);
    }

    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(pipeFds[0]);
        const long before = ResidentKiB();
        long result[3] = {-1, -1, -1};
        {
            CCountingHost host;
            host.LoadList();
            rusage usage{};
            ::getrusage(RUSAGE_SELF, &usage);
            result[0] = host.m_nRows;
            result[1] =
                host.GetEntries().GetSize() == host.m_nRows && host.m_strFirst == "first" && host.m_strLast == "last";
            result[2] = usage.ru_maxrss - before;
        }
        ssize_t ignored = ::write(pipeFds[1], result, sizeof result);
        (void)ignored;
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    long result[3] = {-1, -1, -1};
    EXPECT_EQ(::read(pipeFds[0], result, sizeof result), static_cast<ssize_t>(sizeof result));
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    EXPECT_EQ(result[0], kRecords);
    EXPECT_EQ(result[1], 1) << "entries and rows disagree, or the first or last is wrong";
#ifndef __SANITIZE_ADDRESS__
    const long needKiB = static_cast<long>(kRecords * (sizeof(CWatchEntry) + 64) / 1024);
    EXPECT_LT(result[2], needKiB * 5 / 4 + 64 * 1024) << "KiB grown, entries need " << needKiB;
#endif
}

TEST_F(FileFaultsTest, UnreadableListGivesAnEmptyListSilently) {
    OpenFolderToAll();
    WriteBytes("pelkin.dat", Record("http://a/", "a"));
    ASSERT_EQ(::chmod("pelkin.dat", 0), 0);
    const int code = faults::RunAsNobody([] {
        CFakeHost host;
        host.LoadList();
        return host.GetEntries().GetSize() == 0 && host.m_calls.empty() ? 0 : 1;
    });
    EXPECT_EQ(code, 0) << "1: something was loaded; 124: it crashed or threw; 125: no ordinary user";
}

TEST_F(FileFaultsTest, ListThatIsAFolderLoadsNothingAndIsNotReplaced) {
    ASSERT_EQ(::mkdir("pelkin.dat", 0755), 0);
    CFakeHost host;
    host.LoadList();
    EXPECT_EQ(host.GetEntries().GetSize(), 0);
    host.Add("a", "http://a/");
    host.SaveList();
    struct stat st;
    ASSERT_EQ(::stat("pelkin.dat", &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(List(), std::vector<std::string>{"pelkin.dat"});
}

// Opening the list for writing fails on a file the user made read-only, so
// the save is skipped without a word and the earlier list stays as it was.
TEST_F(FileFaultsTest, ReadOnlyListAtExitIsSilentAndKeepsTheEarlierList) {
    OpenFolderToAll();
    const std::string earlier = Record("http://old/", "old");
    WriteBytes("pelkin.dat", earlier);
    ASSERT_EQ(::chmod("pelkin.dat", 0444), 0);
    const int code = faults::RunAsNobody([] {
        CFakeHost host;
        host.Add("new", "http://new/");
        host.SaveList();
        return 0;
    });
    EXPECT_EQ(code, 0) << "124: the save threw or crashed; 125: no ordinary user";
    EXPECT_EQ(ReadBytes("pelkin.dat"), earlier);
    EXPECT_EQ(List(), std::vector<std::string>{"pelkin.dat"});
}

struct SnapshotCase {
    const char* name;
    std::function<void()> arrange;   // in the working directory, as root
    const char* status;              // the row after a manual pass; nullptr: the pass throws
    int cause;                       // the file exception's cause when it throws
    std::vector<std::string> files;  // the folder afterwards
};

// Snapshot files that are folders, or that this user may not open. The pass
// either shows "エラー" or stops with the framework's file exception, and
// never removes or replaces what it could not open.
TEST_F(FileFaultsTest, SnapshotsThatCannotBeOpened) {
    testsupport::HttpServer server;
    server.SetPage("/p", "page");
    const SnapshotCase cases[] = {
        {"fresh snapshot is a folder",
         [] {
             ::mkdir("a.dat", 0777);
             WriteBytes("a.htc", "old");
         },
         "エラー",
         0,
         {"a.dat", "a.htc"}},
        {"baseline is a folder",
         [] { ::mkdir("a.htc", 0777); },
         nullptr,
         CFileException::accessDenied,
         {"a.dat", "a.htc"}},
        {"both are folders",
         [] {
             ::mkdir("a.dat", 0777);
             ::mkdir("a.htc", 0777);
         },
         "エラー",
         0,
         {"a.dat", "a.htc"}},
        {"baseline this user may not read",
         [] {
             WriteBytes("a.htc", "old");
             ::chmod("a.htc", 0);
         },
         nullptr,
         CFileException::accessDenied,
         {"a.dat", "a.htc"}},
        {"fresh snapshot this user may not write",
         [] {
             WriteBytes("a.dat", "old");
             ::chmod("a.dat", 0444);
         },
         "エラー",
         0,
         {"a.dat"}},
    };
    OpenFolderToAll();
    const std::string url = server.Url("/p");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& name : List()) {
            ::chmod(name.c_str(), 0700);
            ::remove(name.c_str());
        }
        c.arrange();
        const int code = faults::RunAsNobody([&] {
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
        struct stat st;
        if (::stat("a.htc", &st) == 0 && S_ISREG(st.st_mode)) {
            ::chmod("a.htc", 0600);
            EXPECT_EQ(ReadBytes("a.htc"), "old");
        }
    }
}

// Exits with the comparison's result, or 3 when it raised the memory
// exception, under a limit of 16 MB more address space than the process has.
void CompareUnderMemoryLimit() {
    const rlim_t limit = static_cast<rlim_t>(VirtualKiB()) * 1024 + (16LL << 20);
    const rlimit as = {limit, limit};
    if (::setrlimit(RLIMIT_AS, &as) != 0) ::_exit(2);
    CFakeHost host;
    host.Add("a", "http://127.0.0.1:1/");
    try {
        ::_exit(host.CompareSnapshots(host.Entry(0)));
    } catch (const CMemoryException&) {
        ::_exit(3);
    }
}

// Snapshots far larger than the memory the process may still take: the
// comparison reads them a piece at a time, so it compares them instead of
// running out. The comparison runs in a child under an address-space limit.
TEST_F(FileFaultsTest, SnapshotsLargerThanFreeMemoryCompare) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "address-space limits do not work under AddressSanitizer";
#endif
    const std::string page(48 << 20, 'p');
    std::string changed = page;
    changed.back() = 'q';
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int result;
    };
    const Case cases[] = {
        {"equal pages of 48 MB",
         [&] {
             WriteBytes("a.htc", page);
             WriteBytes("a.dat", page);
         },
         0},
        {"pages of 48 MB that differ in the last byte",
         [&] {
             WriteBytes("a.htc", page);
             WriteBytes("a.dat", changed);
         },
         1},
        // Sparse, so it takes no disk: 4 GiB of NULs, an empty text.
        {"a baseline of 4 GiB",
         [] {
             const int fd = ::open("a.htc", O_WRONLY | O_CREAT | O_TRUNC, 0644);
             ASSERT_GE(fd, 0);
             ASSERT_EQ(::ftruncate(fd, 1LL << 32), 0);
             ::close(fd);
             WriteBytes("a.dat", "fresh");
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& name : List()) ::remove(name.c_str());
        c.arrange();
        EXPECT_EXIT(CompareUnderMemoryLimit(), ::testing::ExitedWithCode(c.result), "");
        const std::vector<std::string> files =
            c.result == 1 ? std::vector<std::string>{"a.htc"} : std::vector<std::string>{"a.dat", "a.htc"};
        EXPECT_EQ(List(), files);
    }
    EXPECT_EQ(ReadBytes("a.htc"), "fresh");
}

}  // namespace
