// Faults met by the main window: a disk that fills up while the list or a
// snapshot is written, a folder that cannot be written at exit, intervals at
// the ends of their range. The window runs in the kit's main-window fixture
// (on Linux on the offscreen platform): its presenter records the message
// boxes (and fails the test for any dialog), its timers fire when told. The
// full disks and unwritable folders are those of Obstacles.h.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/IntervalSetting.h"
#include "platform/ui/AfxTexts.h"
#include "platform/ui/App.h"
#include "tests/faults/FaultUtil.h"
#include "tests/faults/Obstacles.h"
#include "tests/support/MainWindowTest.h"

using faults::Record;

namespace {

// The framework's text for a file failure, with the file's name in it.
std::string FileFailureText(LPCTSTR lpszFormat, const std::string& name) {
    std::string text = lpszFormat;
    return text.replace(text.find("%1"), 2, name);
}

// No dialog may open here: the presenter fails the test for any.
class WindowFaultsTest : public testkit::MainWindowTest {};

// A disk that fills up: the test moves onto it where it is a file system of
// its own.
class FullDiskTest : public WindowFaultsTest, public ::testing::WithParamInterface<faults::DiskFill> {
protected:
    void SetUp() override {
        WindowFaultsTest::SetUp();
        if (!HasFatalFailure() && GetParam().bSmallDisk) MoveOnto(Mount::smallDisk);
    }
    // Fills the working folder's disk but for room bytes while what it gives
    // lives; the filler goes beside the folder.
    std::shared_ptr<void> Fill(std::uintmax_t nRoom) {
        return GetParam().fill(std::filesystem::path(Dir()).parent_path().string(), nRoom);
    }
};

// Writing the list stops at the full disk: the framework reports it with the
// list file's path, the earlier list stays whole, and the program goes on, so
// that a later exit can save the list.
TEST_P(FullDiskTest, AtExitKeepsTheEarlierListAndTheProgram) {
    std::string earlier;
    for (const char* name : {"a", "b", "c"})
        earlier += Record(std::string("http://") + name + "/", name, 0, 0xDEADBEEF);
    WriteBytes("pelkin.dat", earlier);
    OpenWindow();
    {
        const auto full = Fill(3000);  // one record fits, two do not
        Command(IDOK);
    }
    ASSERT_EQ(m_presenter.m_boxes.size(), 1u);
    EXPECT_EQ(m_presenter.m_boxes[0].text, FileFailureText(TXT_AFX_FILE_DISK_FULL, InDir("pelkin.dat")));
    EXPECT_EQ(m_presenter.m_boxes[0].nType, static_cast<UINT>(MB_ICONSTOP | MB_OK));
    EXPECT_EQ(m_presenter.m_boxes[0].caption, AfxGetAppName().Bytes());
    EXPECT_FALSE(m_pDlg->IsModalEnded());
    EXPECT_TRUE(ReadBytes("pelkin.dat") == earlier);
    EXPECT_EQ(List(), std::vector<std::string>{"pelkin.dat"});
    EXPECT_EQ(m_pDlg->m_list.GetItemCount(), 3);

    Command(IDOK);
    EXPECT_TRUE(m_pDlg->IsModalEnded());
    std::string saved;
    for (const char* name : {"a", "b", "c"}) saved += Record(std::string("http://") + name + "/", name);
    EXPECT_TRUE(ReadBytes("pelkin.dat") == saved);
    EXPECT_EQ(m_presenter.m_boxes.size(), 1u);
}

// A snapshot that fills the disk: the framework names the snapshot's file,
// the pass ends there, the rows after it and the list file are untouched.
TEST_P(FullDiskTest, WhileWritingASnapshot) {
    testsupport::HttpServer server;
    server.SetPage("/big", std::string(64 * 1024, 'x'));
    server.SetPage("/small", "small");
    const std::string list = Record(server.Url("/big"), "big") + Record(server.Url("/small"), "small");
    WriteBytes("pelkin.dat", list);
    OpenWindow();
    {
        const auto full = Fill(1000);
        Command(IDC_REFRESH);
    }
    ASSERT_EQ(m_presenter.m_boxes.size(), 1u);
    EXPECT_EQ(m_presenter.m_boxes[0].text, FileFailureText(TXT_AFX_FILE_DISK_FULL, InDir("big.dat")));
    EXPECT_EQ(m_presenter.m_boxes[0].nType, static_cast<UINT>(MB_ICONSTOP | MB_OK));
    EXPECT_EQ(Cell(0, 2), "未更新");
    EXPECT_EQ(Cell(1, 2), "未更新");
    EXPECT_FALSE(Exists("small.dat"));
    EXPECT_TRUE(ReadBytes("pelkin.dat") == list);
    Command(IDOK);
}

INSTANTIATE_TEST_SUITE_P(Disks, FullDiskTest, ::testing::ValuesIn(faults::DiskFills()), faults::CaseName());

// A folder the program cannot write.
class UnwritableFolderTest : public WindowFaultsTest, public ::testing::WithParamInterface<faults::Lock> {
protected:
    void SetUp() override {
        WindowFaultsTest::SetUp();
        if (!HasFatalFailure() && GetParam().bReadOnlyMount) MoveOnto(Mount::readOnly);
    }
};

// The list is not saved, nothing is said, the program ends, and the earlier
// list is as it was.
TEST_P(UnwritableFolderTest, AtExitIsSilentAndEnds) {
    const faults::Lock& lock = GetParam();
    const std::string earlier = Record("http://old/", "old");
    WriteBytes("pelkin.dat", earlier);
    if (lock.bReadOnlyMount) {
        SeeReadOnly();
        ASSERT_TRUE(faults::ReadOnlyFileSystemHere()) << "the mount is writable";
    }
    std::shared_ptr<void> locked = lock.lock ? lock.lock(Dir()) : nullptr;
    const int code = lock.run([this] {
        OpenWindow();
        m_pDlg->m_list.DeleteItem(0);  // an edit that the exit would save
        delete static_cast<CWatchEntry*>(m_pDlg->m_entries.GetAt(0));
        m_pDlg->m_entries.RemoveAt(0);
        Command(IDOK);
        const int result = !m_presenter.m_boxes.empty() ? 1 : !m_pDlg->IsModalEnded() ? 2 : 0;
        CloseWindow();
        return result;
    });
    locked.reset();
    EXPECT_EQ(code, 0) << "1: a box was shown; 2: the program did not end; 124: crash; 125: no ordinary user";
    EXPECT_EQ(ReadBytes("pelkin.dat"), earlier);
    EXPECT_EQ(List(), std::vector<std::string>{"pelkin.dat"});
}

INSTANTIATE_TEST_SUITE_P(Locks, UnwritableFolderTest, ::testing::ValuesIn(faults::FolderLocks()), faults::CaseName());

struct IntervalCase {
    int nInterval;
    UINT nExactMs;  // 0: any period of a second or more
};

// Whatever the stored interval, the check timer is armed for a second or
// more: never a loop of passes, never a product that wrapped round to a few
// milliseconds. An ordinary interval is taken as it is.
TEST_F(WindowFaultsTest, IntervalsAtTheEndsOfTheRange) {
    testsupport::HttpServer server;
    server.SetPage("/p", "page");
    WriteBytes("pelkin.dat", Record(server.Url("/p"), "p"));
    const IntervalCase cases[] = {
        {0, 0},       {-1, 0},      {INT_MIN, 0}, {1, 1000}, {60, 60000}, {2147483, 2147483000u},
        {2147484, 0}, {4294968, 0}, {INT_MAX, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nInterval);
        SaveInterval(c.nInterval);
        CMonitorDlg& dlg = OpenWindow();
        EXPECT_EQ(dlg.m_nInterval, c.nInterval);
        Command(IDC_START);
        for (int tick = 0; tick < 2; ++tick) {
            const std::optional<UINT> period = m_timers.Period(dlg.m_hWnd, IDT_CHECK);
            ASSERT_TRUE(period.has_value());
            EXPECT_GE(*period, 1000u);
            if (c.nExactMs) {
                EXPECT_EQ(*period, c.nExactMs);
            }
            ASSERT_TRUE(m_timers.Fire(dlg.m_hWnd, IDT_CHECK));
        }
        EXPECT_EQ(ReadBytes("p.htc"), "page");
        Command(IDOK);
        EXPECT_TRUE(dlg.IsModalEnded());
        CloseWindow();
    }
    EXPECT_TRUE(m_presenter.m_boxes.empty());
}

}  // namespace
