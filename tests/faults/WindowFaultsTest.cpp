// Faults met by the main window: a disk that fills up while the list or a
// snapshot is written, a folder that cannot be written at exit, intervals at
// the ends of their range. The window runs on the offscreen platform, with a
// presenter that records the message boxes, timers that fire when told and
// a tray that only records.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/IntervalSetting.h"
#include "engine/WatchEntry.h"
#include "platform/base/CodePage.h"
#include "platform/ui/App.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Tray.h"
#include "platform/ui/AfxTexts.h"
#include "res/Texts.h"
#include "res/resource.h"
#include "shell/MonitorDlg.h"
#include "tests/faults/FaultUtil.h"
#include "tests/file/WorkDir.h"
#include "tests/support/HttpServer.h"

using faults::Record;

namespace {

class CBoxRecorder : public IModalPresenter {
public:
    struct Box {
        std::string text, caption;  // code page 932
        UINT nType;
    };
    INT_PTR RunDialog(CDialog& dlg) override {
        ADD_FAILURE() << "dialog " << dlg.GetTemplateId() << " opened";
        dlg.SendMessage(WM_COMMAND, MAKELONG(IDCANCEL, BN_CLICKED), 0);
        return dlg.ModalResult();
    }
    int MessageBox(CWnd*, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) override {
        m_boxes.push_back({lpszText ? lpszText : "", lpszCaption ? lpszCaption : "", nType});
        return IDOK;
    }
    UINT TrackPopupMenu(HMENU, int, int, CWnd*) override { return 0; }

    std::vector<Box> m_boxes;
};

// The framework's text for a file failure, with the file's name in it.
std::string FileFailureText(LPCTSTR lpszFormat, const std::string& name) {
    std::string text = lpszFormat;
    return text.replace(text.find("%1"), 2, name);
}

class WindowFaultsTest : public testfiles::WorkDirTest {
protected:
    void SetUp() override {
        WorkDirTest::SetUp();
        m_configDir = Dir() + "-config";
        std::filesystem::create_directories(m_configDir);
        const char* old = std::getenv("XDG_CONFIG_HOME");
        if (old) m_oldConfig = old;
        ::setenv("XDG_CONFIG_HOME", m_configDir.c_str(), 1);
        m_pOldPresenter = AfxSetModalPresenter(&m_boxes);
        m_pOldTimers = AfxSetTimerService(&m_timers);
        m_pOldTray = AfxSetTrayService(&m_tray);
    }
    void TearDown() override {
        CloseWindow();
        AfxSetTrayService(m_pOldTray);
        AfxSetTimerService(m_pOldTimers);
        AfxSetModalPresenter(m_pOldPresenter);
        if (m_oldConfig.empty())
            ::unsetenv("XDG_CONFIG_HOME");
        else
            ::setenv("XDG_CONFIG_HOME", m_oldConfig.c_str(), 1);
        std::error_code ec;
        std::filesystem::remove_all(m_configDir, ec);
        WorkDirTest::TearDown();
    }

    CMonitorDlg& OpenWindow() {
        m_pDlg = std::make_unique<CMonitorDlg>();
        AfxGetApp()->m_pMainWnd = m_pDlg.get();
        EXPECT_TRUE(m_pDlg->CreateModalWindow());
        return *m_pDlg;
    }
    // The window goes; entries that the exit path did not free are freed here.
    void CloseWindow() {
        if (!m_pDlg) return;
        if (m_pDlg->m_hWnd) m_pDlg->DestroyModalWindow();
        for (int i = m_pDlg->m_entries.GetSize() - 1; i >= 0; --i)
            delete static_cast<CWatchEntry*>(m_pDlg->m_entries.GetAt(i));
        m_pDlg->m_entries.RemoveAll();
        AfxGetApp()->m_pMainWnd = nullptr;
        m_pDlg.reset();
    }
    void Command(UINT nID) { m_pDlg->SendMessage(WM_COMMAND, MAKELONG(nID, BN_CLICKED), 0); }
    std::string Status(int nRow) { return cp932::ToUtf8(m_pDlg->m_list.GetItemText(nRow, 2).Bytes()); }

    CBoxRecorder m_boxes;
    CManualTimerService m_timers;
    CRecordingTrayService m_tray;
    std::unique_ptr<CMonitorDlg> m_pDlg;

private:
    std::string m_configDir, m_oldConfig;
    IModalPresenter* m_pOldPresenter = nullptr;
    ITimerService* m_pOldTimers = nullptr;
    ITrayService* m_pOldTray = nullptr;
};

// Writing the list stops at the full disk: the framework reports it with the
// list file's path, the earlier list stays whole, and the program goes on, so
// that a later exit can save the list.
TEST_F(WindowFaultsTest, FullDiskAtExitKeepsTheEarlierListAndTheProgram) {
    std::string earlier;
    for (const char* name : {"a", "b", "c"}) earlier += Record(std::string("http://") + name + "/", name, 0, 0xDEADBEEF);
    WriteBytes("pelkin.dat", earlier);
    OpenWindow();
    {
        testfiles::FileSizeLimit limit(3000);  // one record fits, two do not
        Command(IDOK);
    }
    ASSERT_EQ(m_boxes.m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes.m_boxes[0].text, FileFailureText(TXT_AFX_FILE_DISK_FULL, Dir() + "/pelkin.dat"));
    EXPECT_EQ(m_boxes.m_boxes[0].nType, static_cast<UINT>(MB_ICONSTOP | MB_OK));
    EXPECT_EQ(m_boxes.m_boxes[0].caption, AfxGetAppName().Bytes());
    EXPECT_FALSE(m_pDlg->IsModalEnded());
    EXPECT_TRUE(ReadBytes("pelkin.dat") == earlier);
    EXPECT_EQ(List(), std::vector<std::string>{"pelkin.dat"});
    EXPECT_EQ(m_pDlg->m_list.GetItemCount(), 3);

    Command(IDOK);
    EXPECT_TRUE(m_pDlg->IsModalEnded());
    std::string saved;
    for (const char* name : {"a", "b", "c"}) saved += Record(std::string("http://") + name + "/", name);
    EXPECT_TRUE(ReadBytes("pelkin.dat") == saved);
    EXPECT_EQ(m_boxes.m_boxes.size(), 1u);
}

// A folder this user cannot write: the list is not saved, nothing is said,
// the program ends, and the earlier list is as it was. Root writes anywhere,
// so the window runs in a child as an ordinary user.
TEST_F(WindowFaultsTest, UnwritableFolderAtExitIsSilentAndEnds) {
    const std::string earlier = Record("http://old/", "old");
    WriteBytes("pelkin.dat", earlier);
    ASSERT_EQ(::chmod(Dir().c_str(), 0555), 0);
    const int code = faults::RunAsNobody([this] {
        OpenWindow();
        m_pDlg->m_list.DeleteItem(0);  // an edit that the exit would save
        delete static_cast<CWatchEntry*>(m_pDlg->m_entries.GetAt(0));
        m_pDlg->m_entries.RemoveAt(0);
        Command(IDOK);
        const int result = !m_boxes.m_boxes.empty() ? 1 : !m_pDlg->IsModalEnded() ? 2 : 0;
        CloseWindow();
        return result;
    });
    ASSERT_EQ(::chmod(Dir().c_str(), 0700), 0);
    EXPECT_EQ(code, 0) << "1: a box was shown; 2: the program did not end; 124: crash; 125: no ordinary user";
    EXPECT_EQ(ReadBytes("pelkin.dat"), earlier);
    EXPECT_EQ(List(), std::vector<std::string>{"pelkin.dat"});
}

// A snapshot that fills the disk: the framework names the snapshot's file,
// the pass ends there, the rows after it and the list file are untouched.
TEST_F(WindowFaultsTest, FullDiskWhileWritingASnapshot) {
    testsupport::HttpServer server;
    server.SetPage("/big", std::string(64 * 1024, 'x'));
    server.SetPage("/small", "small");
    const std::string list = Record(server.Url("/big"), "big") + Record(server.Url("/small"), "small");
    WriteBytes("pelkin.dat", list);
    OpenWindow();
    {
        testfiles::FileSizeLimit limit(1000);
        Command(IDC_REFRESH);
    }
    ASSERT_EQ(m_boxes.m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes.m_boxes[0].text, FileFailureText(TXT_AFX_FILE_DISK_FULL, Dir() + "/big.dat"));
    EXPECT_EQ(m_boxes.m_boxes[0].nType, static_cast<UINT>(MB_ICONSTOP | MB_OK));
    EXPECT_EQ(Status(0), "未更新");
    EXPECT_EQ(Status(1), "未更新");
    EXPECT_FALSE(Exists("small.dat"));
    EXPECT_TRUE(ReadBytes("pelkin.dat") == list);
    Command(IDOK);
}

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
        {0, 0},       {-1, 0},         {INT_MIN, 0},       {1, 1000},  {60, 60000},
        {2147483, 2147483000u}, {2147484, 0}, {4294968, 0}, {INT_MAX, 0},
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
    EXPECT_TRUE(m_boxes.m_boxes.empty());
}

}  // namespace
