// What only a POSIX system shows of the files in the working directory:
// permissions that keep an ordinary user out of snapshot files (of the list
// file: FileFaultsTest.cpp, with Obstacles.h), sparse files, and the memory
// a child process takes under an address-space limit.
#include "tests/faults/FileFaultsTest.h"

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
#include "tests/faults/FaultUtil.h"
#include "tests/faults/posix/RunAsNobody.h"

using faults::Record;

namespace {

// An ordinary user must reach and write the folder to meet the files' own
// permissions.
void OpenFolderToAll(const std::string& dir) { ASSERT_EQ(::chmod(dir.c_str(), 0777), 0); }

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

// Snapshot files this user may not open; root opens anything, so the pass
// runs as an ordinary user.
TEST_F(FileFaultsTest, SnapshotsThatCannotBeOpened) {
    OpenFolderToAll(Dir());
    CheckSnapshotCases(
        {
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
        },
        faults::RunAsNobody);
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
            c.result == 1 ? std::vector<std::string>{"a.htc", "a.old"} : std::vector<std::string>{"a.dat", "a.htc"};
        EXPECT_EQ(List(), files);
    }
    EXPECT_EQ(ReadBytes("a.htc"), "fresh");
}

}  // namespace
