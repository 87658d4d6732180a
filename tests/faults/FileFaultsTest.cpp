// Damaged, unreadable, unwritable and oddly shaped files in the working
// directory: the list file and the snapshot files. None of them may crash the
// program, lose the earlier list or report a failure as a success.
#include "tests/faults/FileFaultsTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/WatchEntry.h"
#include "tests/faults/FaultUtil.h"
#include "tests/faults/Obstacles.h"

using faults::Field;
using faults::Record;

namespace {

// The entry a case expects after loading: its URL, its name and its flag, compared field by field
// with the loaded entry at the same index.
struct Loaded {
    std::string url, name;
    BOOL bUpdated;
};

// One shape of the list file: a label for the trace, the raw bytes written as pelkin.dat, and the
// entries that must load from them, in order.
struct ShapeCase {
    const char* name;
    std::string file;
    std::vector<Loaded> entries;
};

TEST_F(FileFaultsTest, ListFileShapesLoadAndSaveWhole) {
    // A record is 2056 bytes: a 4-byte header word, two 1024-byte fields and a 4-byte
    // little-endian flag, so this flag lies on disk as 04 03 02 01.
    const std::string full = Record("http://a/", "a", 0x01020304);
    const std::string lead = "\x82";  // a lead byte without its trail
    // Two records' worth of 0xFF: each field loads as its first 1023 bytes, the last giving way to
    // the NUL, and each flag loads as -1.
    const std::string ff(2 * 2056, '\xFF');
    // A header and URL field make the first 1028 bytes; the name field is 1022 'n', the lead byte
    // and its trail 0xA0, so the name keeps the bare lead byte last; a zero flag ends it.
    const std::string cutName =
        Record("http://c/", "").substr(0, 1028) + std::string(1022, 'n') + lead + "\xA0" + faults::Le32(0);
    // A short tail loads as one more entry, with the bytes it has and zeros for the rest: the
    // 2055-byte file keeps only the flag's low three bytes, 0x00020304.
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
        // Each entry is saved as a whole record with the default header word, whatever header or
        // length the loaded file had, so the one-byte file saves as 2056 bytes.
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

// A folder at the list's path: the load finds nothing, and the save neither replaces the folder
// nor leaves a file beside it.
TEST_F(FileFaultsTest, ListThatIsAFolderLoadsNothingAndIsNotReplaced) {
    ASSERT_TRUE(std::filesystem::create_directory("pelkin.dat"));
    CFakeHost host;
    host.LoadList();
    EXPECT_EQ(host.GetEntries().GetSize(), 0);
    host.Add("a", "http://a/");
    host.SaveList();
    EXPECT_TRUE(std::filesystem::is_directory("pelkin.dat"));
    EXPECT_EQ(List(), std::vector<std::string>{"pelkin.dat"});
}

// A list file the program cannot open: one it cannot read loads as an
// empty list without a word; the save at exit is skipped without a word
// and the earlier list stays as it was.
class ListOutOfReachTest : public FileFaultsTest, public ::testing::WithParamInterface<faults::Lock> {
protected:
    void SetUp() override {
        FileFaultsTest::SetUp();
        // A fatal failure in the base setup skips the move; read-only cases move onto the mount's
        // writable view, where the earlier list is written.
        if (!HasFatalFailure() && GetParam().bReadOnlyMount) MoveOnto(Mount::readOnly);
    }
};

TEST_P(ListOutOfReachTest, LoadsSilentlyAndKeepsTheEarlierList) {
    const faults::Lock& lock = GetParam();
    const std::string earlier = Record("http://old/", "old");
    WriteBytes("pelkin.dat", earlier);
    if (lock.bReadOnlyMount) {
        SeeReadOnly();
        ASSERT_TRUE(faults::ReadOnlyFileSystemHere()) << "the mount is writable";
    }
    // The lock's object keeps the obstacle up while it lives; the read-only mount has no lock and
    // relies on the mount alone.
    std::shared_ptr<void> locked = lock.lock ? lock.lock(InDir("pelkin.dat")) : nullptr;
    const bool bUnreadable = lock.bUnreadable;
    // The pass returns 1 on a wrong load: an unreadable list must give no entries and an empty
    // m_calls, a readable one the single earlier entry; a save that throws makes RunHere return
    // 124.
    const int code = lock.run([bUnreadable] {
        CFakeHost host;
        host.LoadList();
        const int nEntries = host.GetEntries().GetSize();
        if (bUnreadable ? nEntries != 0 || !host.m_calls.empty()
                        : nEntries != 1 || std::string(host.Entry(0)->m_szUrl) != "http://old/")
            return 1;
        host.Add("new", "http://new/");
        host.SaveList();
        return 0;
    });
    // The obstacle goes before the checks, so that a held file is let go before its bytes are read
    // back.
    locked.reset();
    EXPECT_EQ(code, 0) << "1: the list loaded wrongly; 124: it crashed or threw; 125: no ordinary user";
    EXPECT_EQ(ReadBytes("pelkin.dat"), earlier);
    EXPECT_EQ(List(), std::vector<std::string>{"pelkin.dat"});
}

INSTANTIATE_TEST_SUITE_P(Locks, ListOutOfReachTest, ::testing::ValuesIn(faults::ListLocks()), faults::CaseName());

// Snapshot files that are folders.
TEST_F(FileFaultsTest, SnapshotsThatAreFolders) {
    namespace fs = std::filesystem;
    // The pass runs in this process; each case expects the status エラー or an access-denied
    // exception without a file name, and both folders still in place.
    CheckSnapshotCases(
        {
            {"fresh snapshot is a folder",
             [] {
                 fs::create_directory("a.dat");
                 WriteBytes("a.htc", "old");
             },
             "エラー",
             0,
             {"a.dat", "a.htc"}},
            {"baseline is a folder",
             [] { fs::create_directory("a.htc"); },
             nullptr,
             CFileException::accessDenied,
             {"a.dat", "a.htc"}},
            {"both are folders",
             [] {
                 fs::create_directory("a.dat");
                 fs::create_directory("a.htc");
             },
             "エラー",
             0,
             {"a.dat", "a.htc"}},
        },
        [](const std::function<int()>& pass) { return pass(); });
}

}  // namespace
