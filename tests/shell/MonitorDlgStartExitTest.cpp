// The main window's start (settings store, list file) and its one exit path,
// reached every way the user can leave the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/ui/App.h"
#include "tests/support/InputDriver.h"
#include "tests/support/MainWindowTest.h"

using namespace testkit;

namespace {

class MonitorDlgStart : public MainWindowTest {};

// Starting with no stored interval is a precondition here: the assertions below show the window
// falls back to 60 seconds and also writes that value back to the store.
TEST_F(MonitorDlgStart, WithoutListFileOrKeyTheListIsEmptyAndTheKeyIsCreatedWith60) {
    ASSERT_FALSE(StoredInterval());
    CMonitorDlg& dlg = OpenWindow();

    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(dlg.m_entries.GetSize(), 0);
    EXPECT_EQ(dlg.m_nInterval, 60);
    EXPECT_EQ(StoredInterval(), 60);
#ifndef _WIN32
    // The store's own file, where the system has no registry.
    EXPECT_NE(RegistryFile().find("\"sec\"=dword:0000003c"), std::string::npos) << RegistryFile();
#endif
    EXPECT_FALSE(dlg.m_bStarted);
    EXPECT_TRUE(dlg.IsWindowVisible());
    // While monitoring is idle the tray is never touched, and no check timer runs until 開始 is
    // pressed.
    EXPECT_TRUE(m_tray.m_calls.empty());
    EXPECT_FALSE(CheckTimer());
    EXPECT_EQ(TextOf(dlg, IDC_START), "開始");
    EXPECT_FALSE(Exists("pelkin.dat")) << "nothing is written before the exit";

    // Exiting with no entries still creates the list file, and leaves it zero bytes long.
    Command(IDOK);
    EXPECT_TRUE(dlg.IsModalEnded());
    EXPECT_TRUE(Exists("pelkin.dat"));
    EXPECT_EQ(ReadBytes("pelkin.dat"), "");
}

TEST_F(MonitorDlgStart, AStoredIntervalIsTakenAsItIs) {
    // A negative value is read back unchanged and is not replaced by the 60-second default.
    StoreInterval(-7);
    EXPECT_EQ(OpenWindow().m_nInterval, -7);
    EXPECT_EQ(StoredInterval(), -7);
}

TEST_F(MonitorDlgStart, AListFileGivesNotUpdatedRowsWithTheLastSelectedAndFetchesNothing) {
    m_server.SetPage("/a", "A");
    // Three records are built: the first with two extra arguments passed to ListRecord, the second
    // with that helper's defaults, and the third with one extra argument.
    const std::string file = ListRecord("ニュース", m_server.Url("/a"), 1, 0xDEADBEEF) +
                             ListRecord("二", "http://127.0.0.1:1/b") + ListRecord("ﾃｽﾄ", "http://127.0.0.1:1/c", 0);
    WriteBytes("pelkin.dat", file);
    CMonitorDlg& dlg = OpenWindow();

    ASSERT_EQ(Rows(), 3);
    ExpectRowsInStep();
    EXPECT_EQ(Cell(0, 0), "ニュース");
    EXPECT_EQ(Cell(0, 1), m_server.Url("/a"));
    EXPECT_EQ(Cell(2, 0), "ﾃｽﾄ");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Cell(i, 2), "未更新") << "row " << i;
    EXPECT_EQ(Entry(0)->m_bUpdated, 1) << "the flag is loaded, though the row does not show it";
    // The selection lands on the last loaded row, index 2 of 3, as the only selected row, and that
    // row also holds the focus.
    EXPECT_EQ(dlg.m_list.GetNextItem(-1, LVNI_SELECTED), 2);
    EXPECT_EQ(dlg.m_list.GetSelectedCount(), 1U);
    EXPECT_EQ(dlg.m_list.GetItemState(2, LVIS_FOCUSED), static_cast<UINT>(LVIS_FOCUSED));
    // Loading the list sends no request to the test server.
    EXPECT_EQ(m_server.Requests().size(), 0U);

    Command(IDOK);
    // Apart from the first four bytes, the saved file matches the loaded file byte for byte, so
    // the names, URLs and flags are written back as they were read.
    std::string expected = file;
    expected.replace(0, 4, std::string("\x5C\xC9\x41\x00", 4));  // every saved record has the fixed header
    EXPECT_EQ(ReadBytes("pelkin.dat"), expected);
    EXPECT_EQ(m_server.Requests().size(), 0U);
}

// The ways out of the program, with monitoring started or not: each saves
// the list file anew, stops the check timer, takes the icon out of the tray
// and ends the dialog with IDOK.
class MonitorDlgExit : public MainWindowTest {
protected:
    // The name labels each case in the trace, and it is also searched for "tray" to pick out the
    // way that needs the tray icon.
    struct Way {
        const char* name;
        std::function<void(MonitorDlgExit&)> act;
    };
    static std::vector<Way> Ways() {
        return {
            {"the button 終了", [](MonitorDlgExit& t) { t.Command(IDOK); }},
            {"IDCANCEL", [](MonitorDlgExit& t) { t.Command(IDCANCEL); }},
            {"the close box", [](MonitorDlgExit& t) { t.Dlg().SendMessage(WM_CLOSE); }},
            {"the system menu's Close", [](MonitorDlgExit& t) { t.Dlg().SendMessage(WM_SYSCOMMAND, SC_CLOSE); }},
            {"Escape",
             [](MonitorDlgExit& t) {
                 // The dialog is activated before the key press, so Escape reaches the list of the
                 // active window.
                 Activate(t.Dlg());
                 PressKey(*t.Dlg().GetDlgItem(IDC_WATCH_LIST), VK_ESCAPE);
             }},
            {"Enter in the list",
             [](MonitorDlgExit& t) {
                 Activate(t.Dlg());
                 CWnd* list = t.Dlg().GetDlgItem(IDC_WATCH_LIST);
                 // The focus is put on the list, so Enter is pressed inside the list and not on
                 // some other control.
                 list->SetFocus();
                 PressKey(*list, VK_RETURN);
             }},
            {"the tray menu's 終了(&X)",
             [](MonitorDlgExit& t) {
                 // The answer is queued before the right click, so the tray menu that opens
                 // returns ID_TRAY_EXIT.
                 t.m_presenter.m_menuAnswers.push_back(ID_TRAY_EXIT);
                 t.TrayMouse(WM_RBUTTONUP);
             }},
        };
    }
    // Two entries are loaded from the file and a third is added through IDC_NEW with a scripted
    // entry dialog; when bStarted is true, monitoring is also started and its timer is checked.
    void Prepare(bool bStarted) {
        m_server.SetPage("/p", "page");
        WriteBytes("pelkin.dat", ListRecord("p", m_server.Url("/p")) + ListRecord("q", m_server.Url("/p")));
        OpenWindow();
        // An entry added during the run: the file must be written anew.
        m_presenter.m_scripts.push_back(TypeEntry("新", m_server.Url("/p")));
        Command(IDC_NEW);
        if (bStarted) {
            Command(IDC_START);
            ASSERT_TRUE(CheckTimer());
        }
    }
};

TEST_F(MonitorDlgExit, EveryWayOutSavesTheListStopsTheTimerAndRemovesTheIcon) {
    // The new entry is saved after the two loaded ones, in the order they were added.
    const std::string expected = ListRecord("p", m_server.Url("/p")) + ListRecord("q", m_server.Url("/p")) +
                                 ListRecord("新", m_server.Url("/p"));
    for (bool bStarted : {false, true}) {
        for (const Way& way : Ways()) {
            // The tray menu exists only once the icon does.
            if (!bStarted && std::string(way.name).find("tray") != std::string::npos) continue;
            SCOPED_TRACE(std::string(way.name) + (bStarted ? ", monitoring" : ", idle"));
            Prepare(bStarted);
            // With monitoring on, every way except the tray menu first has the tray icon
            // double-clicked, so these ways are tried from the state that click leaves.
            if (bStarted && std::string(way.name).find("tray") == std::string::npos) TrayMouse(WM_LBUTTONDBLCLK);
            // The count is taken after any double click, so only the exit's own tray call is
            // counted below.
            size_t nTrayCalls = m_tray.m_calls.size();

            way.act(*this);

            EXPECT_TRUE(Dlg().IsModalEnded());
            EXPECT_EQ(Dlg().ModalResult(), IDOK);
            EXPECT_EQ(ReadBytes("pelkin.dat"), expected);
            EXPECT_FALSE(CheckTimer());
            EXPECT_EQ(Dlg().m_entries.GetSize(), 0) << "the entries are freed";
            EXPECT_TRUE(m_presenter.m_boxes.empty()) << "no confirmation is asked";
            if (bStarted) {
                ASSERT_EQ(m_tray.m_calls.size(), nTrayCalls + 1);
                EXPECT_EQ(LastTrayCall().dwMessage, NIM_DELETE);
                // Exactly one call is added, a delete that carries no flags.
                EXPECT_EQ(LastTrayCall().data.uFlags, 0U);
                EXPECT_FALSE(Dlg().m_trayIcon.IsInTray());
            } else {
                EXPECT_EQ(m_tray.m_calls.size(), nTrayCalls);
            }
            // Each pass is reset: the window is closed, the list file is removed and the recorded
            // tray calls are cleared, so LastTrayCall and the counts refer to that pass only.
            CloseWindow();
            ::remove("pelkin.dat");
            m_tray.m_calls.clear();
        }
    }
}

// A folder takes the file's name, so the list file cannot be created; the exit still completes
// without any message box.
TEST_F(MonitorDlgExit, AListFileThatCannotBeCreatedIsNotWrittenAndTheProgramStillEnds) {
    Prepare(true);
    ASSERT_EQ(::remove("pelkin.dat"), 0);
    ASSERT_TRUE(std::filesystem::create_directory("pelkin.dat"));  // a folder in the file's place
    Command(IDOK);
    EXPECT_TRUE(Dlg().IsModalEnded());
    EXPECT_TRUE(m_presenter.m_boxes.empty());
    EXPECT_FALSE(CheckTimer());
    EXPECT_FALSE(Dlg().m_trayIcon.IsInTray());
}

// A full disk is a file size limit of the process, which only POSIX systems
// give a test.
#ifndef _WIN32
TEST_F(MonitorDlgExit, AFailedWriteStopsTheExitWhichALaterExitRunsAgainInFull) {
    Prepare(true);
    const std::string before = ListRecord("old", "http://127.0.0.1:1/");
    WriteBytes("pelkin.dat", before);
    {
        // A full save takes 3 × 2056 bytes (see below), so with a 2156-byte limit the first record
        // fits and the second one fails; the block ends the limit before the retry.
        testfiles::FileSizeLimit limit(2056 + 100);
        Command(IDOK);
    }
    ASSERT_EQ(m_presenter.m_boxes.size(), 1U);
    const auto& box = m_presenter.m_boxes[0];
    EXPECT_NE(Utf8(box.text).find("ﾃﾞｨｽｸがいっぱいになりました"), std::string::npos) << Utf8(box.text);
    EXPECT_EQ(box.nType, MB_ICONSTOP | MB_OK);
    // The box's caption is the application name, and its owner is the main window's handle.
    EXPECT_EQ(box.caption, AfxGetAppName().Bytes());
    EXPECT_EQ(box.hOwner, Dlg().m_hWnd);
    // The program goes on in the state it had.
    EXPECT_FALSE(Dlg().IsModalEnded());
    EXPECT_TRUE(CheckTimer());
    EXPECT_TRUE(Dlg().m_trayIcon.IsInTray());
    EXPECT_EQ(Dlg().m_entries.GetSize(), 3);
    ExpectRowsInStep();
    EXPECT_EQ(ReadBytes("pelkin.dat"), before) << "the records go in place only when all are written";

    // The second exit, through the tray menu, runs in full: all three records are written and the
    // timer and icon are both gone.
    m_presenter.m_menuAnswers.push_back(ID_TRAY_EXIT);
    TrayMouse(WM_RBUTTONUP);
    EXPECT_TRUE(Dlg().IsModalEnded());
    EXPECT_EQ(ReadBytes("pelkin.dat").size(), 3U * 2056);
    EXPECT_FALSE(CheckTimer());
    EXPECT_FALSE(Dlg().m_trayIcon.IsInTray());
}
#endif

}  // namespace
