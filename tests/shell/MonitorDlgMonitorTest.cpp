// Monitoring from the main window: Start, the check timer and its passes,
// Refresh, and the tray's callback and menu commands, walked through the
// states of the window, the tray icon and the timer with the recording tray
// and timers that fire when told.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/App.h"
#include "tests/support/MainWindowTest.h"

using namespace testkit;

namespace {

const char kNoNews[] = "zandowa(更新情報無し)";
const char kUpdated[] = "zandowa(更新情報有り)";

class MonitorDlgMonitor : public MainWindowTest {
protected:
    // An entry added through the entry dialog, so its baseline is on disk.
    void AddEntry(const std::string& name, const std::string& url) {
        m_presenter.m_scripts.push_back(TypeEntry(name, url));
        Command(IDC_NEW);
    }
    void ExpectTrayCall(size_t i, DWORD dwMessage, UINT uFlags, UINT nIcon, const char* tip) {
        ASSERT_LT(i, m_tray.m_calls.size());
        const NOTIFYICONDATA& d = m_tray.m_calls[i].data;
        EXPECT_EQ(m_tray.m_calls[i].dwMessage, dwMessage) << "call " << i;
        EXPECT_EQ(d.uFlags, uFlags) << "call " << i;
        EXPECT_EQ(d.cbSize, 88U);
        EXPECT_EQ(d.hWnd, Dlg().m_hWnd);
        EXPECT_EQ(d.uID, static_cast<UINT>(IDR_TRAY_MENU));
        EXPECT_EQ(d.uCallbackMessage, static_cast<UINT>(WM_TRAY_NOTIFY));
        EXPECT_EQ(d.hIcon, ResourceIcon(nIcon)) << "call " << i;
        EXPECT_EQ(Utf8(d.szTip), tip) << "call " << i;
    }
    // The text of the notification that tray call i shows, after checking
    // that it is one: the second form of the record, the program's icon and
    // title, the second action.
    std::string Notification(size_t i) {
        if (i >= m_tray.m_calls.size()) return "(no call " + std::to_string(i) + ")";
        const NOTIFYICONDATA& d = m_tray.m_calls[i].data;
        if (m_tray.m_calls[i].dwMessage != NIM_MODIFY || d.uFlags != NIF_INFO) return "(no notification)";
        EXPECT_EQ(d.cbSize, static_cast<DWORD>(NOTIFYICONDATA_INFO_SIZE));
        EXPECT_EQ(d.hWnd, Dlg().m_hWnd);
        EXPECT_EQ(d.uID, static_cast<UINT>(IDR_TRAY_MENU));
        EXPECT_EQ(d.dwInfoFlags, static_cast<DWORD>(NIIF_USER));
        EXPECT_EQ(Utf8(d.szInfoTitle), kUpdated);
        EXPECT_EQ(Utf8(d.szInfoAction), "変更点");
        return Utf8(d.szInfo);
    }
    // The notifications among the tray calls from call i on.
    size_t NotificationsFrom(size_t i) {
        size_t n = 0;
        for (; i < m_tray.m_calls.size(); ++i) n += (m_tray.m_calls[i].data.uFlags & NIF_INFO) != 0;
        return n;
    }
    void ExpectNoBox() { EXPECT_TRUE(m_presenter.m_boxes.empty()) << Utf8(m_presenter.m_boxes[0].text); }
};

TEST_F(MonitorDlgMonitor, StartWithAnEmptyListOnlyShowsTheErrorBox) {
    CMonitorDlg& dlg = OpenWindow();
    Command(IDC_START);
    ASSERT_EQ(m_presenter.m_boxes.size(), 1U);
    EXPECT_EQ(m_presenter.m_boxes[0].text, Cp("チェックするURLを登録してください"));
    EXPECT_EQ(m_presenter.m_boxes[0].caption, Cp("エラー"));
    EXPECT_EQ(m_presenter.m_boxes[0].nType, MB_OK);
    EXPECT_EQ(m_presenter.m_boxes[0].hOwner, dlg.m_hWnd);
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_FALSE(dlg.m_bStarted);
    EXPECT_TRUE(m_tray.m_calls.empty());
    EXPECT_FALSE(CheckTimer());
}

TEST_F(MonitorDlgMonitor, StartAfterEveryEntryWasDeletedShowsTheBoxAndKeepsTheTimer) {
    m_server.SetPage("/p", "p");
    CMonitorDlg& dlg = OpenWindow();
    AddEntry("p", m_server.Url("/p"));
    Command(IDC_START);
    TrayMouse(WM_LBUTTONDBLCLK);
    Select(0);
    Command(IDC_DELETE);
    size_t nCalls = m_tray.m_calls.size();

    Command(IDC_START);
    ASSERT_EQ(m_presenter.m_boxes.size(), 1U);
    EXPECT_EQ(m_presenter.m_boxes[0].text, Cp("チェックするURLを登録してください"));
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(m_tray.m_calls.size(), nCalls);
    EXPECT_EQ(CheckTimer(), 60000U);
    // A tick over the empty list does nothing but re-arm.
    EXPECT_TRUE(FireCheckTimer());
    EXPECT_EQ(CheckTimer(), 60000U);
    EXPECT_EQ(m_server.RequestCount("/p"), 1);
}

// The states of the window, the icon and the timer, from Idle through
// Watching, Open with icon, Open and both Configuring states to the exit.
TEST_F(MonitorDlgMonitor, TheStateTableWalkedFromStartToExitFromTheMenu) {
    m_server.SetPage("/p", "v1");
    CMonitorDlg& dlg = OpenWindow();
    AddEntry("p", m_server.Url("/p"));
    ASSERT_EQ(m_server.RequestCount("/p"), 1);
    ASSERT_TRUE(m_tray.m_calls.empty());

    // Idle, Start: the icon with picture 135 and its tip, the window hidden,
    // the timer armed; no pass yet.
    Command(IDC_START);
    ASSERT_EQ(m_tray.m_calls.size(), 1U);
    ExpectTrayCall(0, NIM_ADD, NIF_MESSAGE | NIF_ICON | NIF_TIP, IDI_TRAY_NORMAL, kNoNews);
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_EQ(CheckTimer(), 60000U);
    EXPECT_TRUE(dlg.m_bStarted);
    EXPECT_EQ(m_server.RequestCount("/p"), 1);

    // Watching, double-click: the window shows, the icon stays.
    EXPECT_EQ(TrayMouse(WM_LBUTTONDBLCLK), 1);
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(m_tray.m_calls.size(), 1U);

    // Open with icon, Start: hidden again; the icon is there already.
    Command(IDC_START);
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_EQ(m_tray.m_calls.size(), 1U);
    EXPECT_EQ(CheckTimer(), 60000U);

    // Watching, Config OK: the icon is out while the dialog runs; a tick
    // that comes meanwhile runs its pass; OK stores the typed interval, which
    // waits for the next arming, and the icon comes back as the pass left it.
    bool bVisibleInDialog = true;
    std::string shown;
    m_presenter.m_scripts.push_back([&](CDialog& config) {
        shown = TextOf(config, IDC_INTERVAL_EDIT);
        bVisibleInDialog = dlg.IsWindowVisible();
        EXPECT_EQ(m_tray.m_calls.size(), 2U);
        ExpectTrayCall(1, NIM_DELETE, NIF_ICON, IDI_TRAY_NORMAL, kNoNews);
        m_server.SetPage("/p", "v2");
        EXPECT_TRUE(FireCheckTimer());
        SetTextOf(config, IDC_INTERVAL_EDIT, "30");
        Press(config, IDOK);
    });
    m_presenter.m_menuAnswers.push_back(ID_TRAY_CONFIG);
    EXPECT_EQ(TrayMouse(WM_RBUTTONUP), 1);
    EXPECT_EQ(m_presenter.m_dialogsRun.back(), static_cast<UINT>(IDD_CONFIG));
    EXPECT_EQ(shown, "60");
    EXPECT_FALSE(bVisibleInDialog);
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_EQ(dlg.m_nInterval, 30);
    EXPECT_EQ(StoredInterval(), 30);
    EXPECT_EQ(Cell(0, 2), "更新有り");
    ASSERT_EQ(m_tray.m_calls.size(), 5U);
    ExpectTrayCall(2, NIM_MODIFY, NIF_ICON, IDI_TRAY_UPDATED, kNoNews);
    ExpectTrayCall(3, NIM_MODIFY, NIF_TIP, IDI_TRAY_UPDATED, kUpdated);
    ExpectTrayCall(4, NIM_ADD, NIF_MESSAGE | NIF_ICON | NIF_TIP, IDI_TRAY_UPDATED, kUpdated);
    EXPECT_EQ(CheckTimer(), 60000U) << "the tick in the dialog re-armed with the interval of its moment";

    // Watching, a tick with the page unchanged: nothing visible; the re-arm
    // takes the new interval.
    EXPECT_TRUE(FireCheckTimer());
    EXPECT_EQ(m_tray.m_calls.size(), 5U);
    EXPECT_EQ(Cell(0, 2), "更新有り");
    EXPECT_EQ(CheckTimer(), 30000U);

    // Watching, menu Open: shown, the icon out of the tray.
    m_presenter.m_menuAnswers.push_back(ID_TRAY_OPEN);
    TrayMouse(WM_RBUTTONUP);
    EXPECT_TRUE(dlg.IsWindowVisible());
    ASSERT_EQ(m_tray.m_calls.size(), 6U);
    ExpectTrayCall(5, NIM_DELETE, NIF_ICON, IDI_TRAY_UPDATED, kUpdated);

    // Open, Start: hidden, the icon back with its latest picture and tip.
    Command(IDC_START);
    EXPECT_FALSE(dlg.IsWindowVisible());
    ASSERT_EQ(m_tray.m_calls.size(), 7U);
    ExpectTrayCall(6, NIM_ADD, NIF_MESSAGE | NIF_ICON | NIF_TIP, IDI_TRAY_UPDATED, kUpdated);
    EXPECT_EQ(CheckTimer(), 30000U);

    // Open with icon, Config Cancel: the window stays shown (disabled while
    // the dialog runs), nothing is stored, the icon comes back.
    TrayMouse(WM_LBUTTONDBLCLK);
    StoreInterval(77);  // changed behind the program's back, to see that it writes nothing
    bool bEnabledInDialog = true;
    m_presenter.m_scripts.push_back([&](CDialog& config) {
        shown = TextOf(config, IDC_INTERVAL_EDIT);
        bVisibleInDialog = dlg.IsWindowVisible();
        bEnabledInDialog = dlg.IsWindowEnabled();
        SetTextOf(config, IDC_INTERVAL_EDIT, "99");
        Press(config, IDCANCEL);
    });
    m_presenter.m_menuAnswers.push_back(ID_TRAY_CONFIG);
    TrayMouse(WM_RBUTTONUP);
    EXPECT_EQ(shown, "30");
    EXPECT_TRUE(bVisibleInDialog);
    EXPECT_FALSE(bEnabledInDialog);
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_TRUE(dlg.IsWindowEnabled());
    EXPECT_EQ(dlg.m_nInterval, 30);
    EXPECT_EQ(StoredInterval(), 77);
    ASSERT_EQ(m_tray.m_calls.size(), 9U);
    ExpectTrayCall(7, NIM_DELETE, NIF_ICON, IDI_TRAY_UPDATED, kUpdated);
    ExpectTrayCall(8, NIM_ADD, NIF_MESSAGE | NIF_ICON | NIF_TIP, IDI_TRAY_UPDATED, kUpdated);
    EXPECT_EQ(CheckTimer(), 30000U);

    // Open with icon, Refresh: a manual pass brings the row and the icon back
    // to "no news"; the timer is not touched.
    Command(IDC_REFRESH);
    EXPECT_EQ(Cell(0, 2), "未更新");
    ASSERT_EQ(m_tray.m_calls.size(), 11U);
    ExpectTrayCall(9, NIM_MODIFY, NIF_ICON, IDI_TRAY_NORMAL, kUpdated);
    ExpectTrayCall(10, NIM_MODIFY, NIF_TIP, IDI_TRAY_NORMAL, kNoNews);
    EXPECT_EQ(CheckTimer(), 30000U);

    // A right-click closed without a choice does nothing.
    TrayMouse(WM_RBUTTONUP);
    EXPECT_EQ(m_tray.m_calls.size(), 11U);
    EXPECT_FALSE(dlg.IsModalEnded());

    // Exit from the menu: the exit path.
    m_presenter.m_menuAnswers.push_back(ID_TRAY_EXIT);
    TrayMouse(WM_RBUTTONUP);
    EXPECT_TRUE(dlg.IsModalEnded());
    ASSERT_EQ(m_tray.m_calls.size(), 12U);
    EXPECT_EQ(LastTrayCall().dwMessage, NIM_DELETE);
    EXPECT_EQ(LastTrayCall().data.uFlags, 0U);
    EXPECT_FALSE(CheckTimer());
    EXPECT_EQ(ReadBytes("pelkin.dat"), ListRecord("p", m_server.Url("/p"), 1));
    EXPECT_EQ(m_presenter.m_menus.size(), 5U);
    ExpectNoBox();
    EXPECT_TRUE(m_presenter.m_scripts.empty());
}

// When the notification area refuses the icon, a hidden window could not be
// brought back: Start arms the timer but leaves the window shown, and so do
// later Starts.
TEST_F(MonitorDlgMonitor, ARefusedIconLeavesTheWindowShownWhileTheTimerRuns) {
    m_server.SetPage("/p", "v1");
    CMonitorDlg& dlg = OpenWindow();
    AddEntry("p", m_server.Url("/p"));
    m_tray.m_bRefuse = true;

    Command(IDC_START);
    ASSERT_EQ(m_tray.m_calls.size(), 1U);
    EXPECT_EQ(m_tray.m_calls[0].dwMessage, NIM_ADD);
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(CheckTimer(), 60000U);
    EXPECT_TRUE(dlg.m_bStarted);

    dlg.m_nInterval = 5;
    Command(IDC_START);
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(m_tray.m_calls.size(), 1U) << "no second try at the tray";
    EXPECT_EQ(CheckTimer(), 60000U) << "a later Start does not re-arm";

    m_server.SetPage("/p", "v2");
    EXPECT_TRUE(FireCheckTimer());
    EXPECT_EQ(Cell(0, 2), "更新有り");
    EXPECT_EQ(m_tray.m_calls.size(), 1U) << "no icon, no tray calls";
    EXPECT_EQ(CheckTimer(), 5000U);
    ExpectNoBox();
}

// The period is the interval times 1000 ms, kept within what a timer takes
// and never below a second.
TEST_F(MonitorDlgMonitor, TheTimerPeriodIsTheIntervalInMillisecondsClamped) {
    struct Case {
        int nInterval;
        UINT nPeriod;
    } cases[] = {
        {0, 1000},
        {-5, 1000},
        {INT_MIN, 1000},
        {1, 1000},
        {60, 60000},
        {2147483, 2147483000U},
        {2147484, 2147483647U},
        {INT_MAX, 2147483647U},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckPeriodMs(c.nInterval), c.nPeriod) << c.nInterval;
    }
    // The same through the window: the stored interval at Start, and a
    // changed one at the re-arm after a tick.
    m_server.SetPage("/p", "p");
    for (const Case& c : {cases[0], cases[1], cases[4], cases[7]}) {
        SCOPED_TRACE(c.nInterval);
        StoreInterval(c.nInterval);
        OpenWindow();
        AddEntry("p", m_server.Url("/p"));
        Command(IDC_START);
        EXPECT_EQ(CheckTimer(), c.nPeriod);
        Dlg().m_nInterval = 60;
        FireCheckTimer();
        EXPECT_EQ(CheckTimer(), 60000U);
        CloseWindow();
    }
}

// Records, at each tray call, whether the check timer was armed.
class CTimerProbeTray : public ITrayService {
public:
    CTimerProbeTray(CManualTimerService& timers, HWND& hWnd) : m_timers(timers), m_hWnd(hWnd) {}
    BOOL NotifyIcon(DWORD dwMessage, const NOTIFYICONDATA&) override {
        if (dwMessage == NIM_MODIFY) m_armedAtModify.push_back(m_timers.Period(m_hWnd, IDT_CHECK).has_value());
        return TRUE;
    }
    std::vector<bool> m_armedAtModify;

private:
    CManualTimerService& m_timers;
    HWND& m_hWnd;
};

TEST_F(MonitorDlgMonitor, ATickStopsTheTimerRunsATimedPassAndReArmsWithTheIntervalOfThatMoment) {
    m_server.SetPage("/a", "a1");
    m_server.SetPage("/b", "b1");
    CMonitorDlg& dlg = OpenWindow();
    AddEntry("a", m_server.Url("/a"));
    AddEntry("b", m_server.Url("/b"));
    HWND hWnd = dlg.m_hWnd;
    CTimerProbeTray probe(m_timers, hWnd);
    struct Installed {
        ITrayService* pOld;
        ~Installed() { AfxSetTrayService(pOld); }
    } installed{AfxSetTrayService(&probe)};

    Command(IDC_START);
    dlg.m_nInterval = 5;
    EXPECT_EQ(CheckTimer(), 60000U) << "a new interval does not touch the armed timer";

    // Another timer's tick is not the check timer's.
    dlg.SendMessage(WM_TIMER, 2);
    EXPECT_EQ(m_server.RequestCount("/a"), 1);
    EXPECT_EQ(CheckTimer(), 60000U);

    m_server.SetPage("/a", "a2");
    EXPECT_TRUE(FireCheckTimer());
    EXPECT_EQ(m_server.RequestCount("/a"), 2);
    EXPECT_EQ(m_server.RequestCount("/b"), 2);
    EXPECT_EQ(probe.m_armedAtModify, (std::vector<bool>{false, false, false}))
        << "the pass and its notification run with the timer stopped";
    EXPECT_EQ(CheckTimer(), 5000U);

    dlg.m_nInterval = 0;
    EXPECT_TRUE(FireCheckTimer());
    EXPECT_EQ(CheckTimer(), 1000U);
    dlg.DestroyModalWindow();  // its icon goes before the probe does
}

TEST_F(MonitorDlgMonitor, RefreshRunsAManualPassAndLeavesTheTimerAlone) {
    m_server.SetPage("/p", "v1");
    CMonitorDlg& dlg = OpenWindow();
    AddEntry("p", m_server.Url("/p"));

    // Idle: only the rows change; the icon does not exist yet.
    SetStatus(0, "エラー");
    Command(IDC_REFRESH);
    EXPECT_EQ(Cell(0, 2), "未更新");
    EXPECT_TRUE(m_tray.m_calls.empty());
    EXPECT_FALSE(CheckTimer());

    Command(IDC_START);
    dlg.m_nInterval = 5;
    m_server.SetPage("/p", "v2");
    Command(IDC_REFRESH);
    EXPECT_EQ(Cell(0, 2), "更新有り");
    EXPECT_EQ(Entry(0)->m_bUpdated, 1);
    EXPECT_EQ(CheckTimer(), 60000U);
    ASSERT_EQ(m_tray.m_calls.size(), 3U);
    ExpectTrayCall(1, NIM_MODIFY, NIF_ICON, IDI_TRAY_UPDATED, kNoNews);
    ExpectTrayCall(2, NIM_MODIFY, NIF_TIP, IDI_TRAY_UPDATED, kUpdated);
}

TEST_F(MonitorDlgMonitor, ATimedTickMeetsAChangedPageAndAFailingOne) {
    m_server.SetPage("/a", "a1");
    m_server.SetPage("/b", "b1");
    OpenWindow();
    AddEntry("a", m_server.Url("/a"));
    AddEntry("b", m_server.Url("/b"));
    AddEntry("c", "http://127.0.0.1:1/c");  // nothing listens there
    ASSERT_EQ(m_presenter.m_boxes.size(), 1U);
    SetStatus(2, "未更新");
    Command(IDC_START);

    m_server.SetPage("/a", "a2");
    EXPECT_TRUE(FireCheckTimer());

    EXPECT_EQ(Cell(0, 2), "更新有り");
    EXPECT_EQ(Cell(1, 2), "未更新") << "a timed pass leaves an unchanged row alone";
    EXPECT_EQ(Cell(2, 2), "エラー");
    EXPECT_EQ(Entry(0)->m_bUpdated, 1);
    EXPECT_EQ(Entry(1)->m_bUpdated, 0);
    EXPECT_EQ(ReadBytes("a.htc"), "a2");
    EXPECT_FALSE(Exists("a.dat"));
    ASSERT_EQ(m_tray.m_calls.size(), 4U);
    ExpectTrayCall(1, NIM_MODIFY, NIF_ICON, IDI_TRAY_UPDATED, kNoNews);
    ExpectTrayCall(2, NIM_MODIFY, NIF_TIP, IDI_TRAY_UPDATED, kUpdated);
    EXPECT_EQ(Notification(3), "a");
    EXPECT_EQ(CheckTimer(), 60000U);
    EXPECT_EQ(m_presenter.m_boxes.size(), 1U) << "a timed pass shows no box of its own";

    // Reported once: the next tick compares with the new text.
    EXPECT_TRUE(FireCheckTimer());
    EXPECT_EQ(m_tray.m_calls.size(), 4U);

    Command(IDOK);
    EXPECT_EQ(ReadBytes("pelkin.dat"), ListRecord("a", m_server.Url("/a"), 1) + ListRecord("b", m_server.Url("/b")) +
                                           ListRecord("c", "http://127.0.0.1:1/c"));
}

// A snapshot that cannot be written cuts the timed pass short: the framework
// reports the file error, and the timer is never armed again; Start does not
// arm it, Refresh still runs passes.
// A full disk is a file size limit of the process, which only POSIX systems
// give a test.
#ifndef _WIN32
TEST_F(MonitorDlgMonitor, ATimedTickThatCannotWriteItsSnapshotLeavesTheTimerStopped) {
    const std::string big(4000, 'x');
    m_server.SetPage("/a", "a1");
    m_server.SetPage("/b", "b1");
    CMonitorDlg& dlg = OpenWindow();
    AddEntry("a", m_server.Url("/a"));
    AddEntry("b", m_server.Url("/b"));
    Command(IDC_START);
    m_server.SetPage("/a", big);
    m_server.SetPage("/b", "b2");
    {
        testfiles::FileSizeLimit limit(1000);
        EXPECT_TRUE(FireCheckTimer());
    }
    ASSERT_EQ(m_presenter.m_boxes.size(), 1U);
    const auto& box = m_presenter.m_boxes[0];
    EXPECT_EQ(box.nType, MB_ICONSTOP | MB_OK);
    EXPECT_NE(Utf8(box.text).find("ﾃﾞｨｽｸがいっぱいになりました。"), std::string::npos) << Utf8(box.text);
    EXPECT_EQ(box.caption, AfxGetAppName().Bytes());
    EXPECT_FALSE(CheckTimer());
    // The pass ended at the failing entry: the next one was not compared.
    EXPECT_EQ(Cell(0, 2), "未更新");
    EXPECT_EQ(Cell(1, 2), "未更新");
    EXPECT_EQ(ReadBytes("b.htc"), "b1");
    EXPECT_FALSE(Exists("b.dat"));
    EXPECT_EQ(m_tray.m_calls.size(), 1U);

    TrayMouse(WM_LBUTTONDBLCLK);
    Command(IDC_START);
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_FALSE(CheckTimer()) << "Start arms the timer only the first time";

    Command(IDC_REFRESH);
    EXPECT_EQ(Cell(0, 2), "更新有り");
    EXPECT_EQ(Cell(1, 2), "更新有り");
    EXPECT_FALSE(CheckTimer());
}
#endif

}  // namespace

namespace {

class MonitorDlgNotify : public MonitorDlgMonitor {
protected:
    // The entries e0, e1, ... on pages of their own, with their baselines;
    // monitoring started, the window hidden.
    void Watch(int nEntries) {
        std::string list;
        for (int i = 0; i < nEntries; ++i) {
            const std::string path = "/e" + std::to_string(i);
            m_server.SetPage(path, "v1");
            list += ListRecord("e" + std::to_string(i), m_server.Url(path));
        }
        WriteBytes("pelkin.dat", list);
        OpenWindow();
        Command(IDC_REFRESH);
        Command(IDC_START);
        ASSERT_FALSE(Dlg().IsWindowVisible());
    }
    void ChangePage(int i) { m_server.SetPage("/e" + std::to_string(i), "v2"); }
};

// At the end of a timed pass that finds changes while the window is hidden,
// one notification names the changed entries in list order: five at most,
// then how many more. A pass without changes notifies nothing.
TEST_F(MonitorDlgNotify, ATimedPassWithChangesNotifiesTheirNamesOnce) {
    struct Case {
        const char* label;
        int nEntries;
        std::vector<int> changed;
        const char* body;  // null: no notification
    } cases[] = {
        {"one of three", 3, {1}, "e1"},
        {"two, in list order", 3, {2, 0}, "e0\ne2"},
        {"five", 5, {0, 1, 2, 3, 4}, "e0\ne1\ne2\ne3\ne4"},
        {"seven", 7, {0, 1, 2, 3, 4, 5, 6}, "e0\ne1\ne2\ne3\ne4\nほか 2 件"},
        {"none", 2, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Watch(c.nEntries);
        for (int i : c.changed) ChangePage(i);
        const size_t nBefore = m_tray.m_calls.size();
        EXPECT_TRUE(FireCheckTimer());
        if (c.body) {
            EXPECT_EQ(Notification(m_tray.m_calls.size() - 1), c.body);
            EXPECT_EQ(NotificationsFrom(nBefore), 1u);
        } else {
            EXPECT_EQ(NotificationsFrom(nBefore), 0u);
        }
        // The next pass finds nothing new.
        const size_t nAfter = m_tray.m_calls.size();
        EXPECT_TRUE(FireCheckTimer());
        EXPECT_EQ(NotificationsFrom(nAfter), 0u);
        CloseWindow();
        for (const std::string& name : List()) std::filesystem::remove(name);
    }
}

// The user looking at the list is told nothing: not by a manual pass, nor
// by a timed one while the window is open.
TEST_F(MonitorDlgNotify, NothingWhileTheWindowIsOpen) {
    Watch(2);
    TrayMouse(WM_LBUTTONDBLCLK);
    ASSERT_TRUE(Dlg().IsWindowVisible());
    const size_t nBefore = m_tray.m_calls.size();
    ChangePage(0);
    EXPECT_TRUE(FireCheckTimer());
    EXPECT_EQ(Cell(0, 2), "更新有り");
    m_server.SetPage("/e1", "v3");
    Command(IDC_REFRESH);
    EXPECT_EQ(Cell(1, 2), "更新有り");
    EXPECT_EQ(NotificationsFrom(nBefore), 0u);
}

// The notification's click shows the window as the icon's double click
// does; its second action opens the difference of the first entry it
// named, and nothing once that entry is deleted.
TEST_F(MonitorDlgNotify, ItsActionsShowTheWindowOrTheFirstChangedEntrysDifference) {
    Watch(3);
    ChangePage(1);
    ChangePage(2);
    EXPECT_TRUE(FireCheckTimer());
    ASSERT_EQ(Notification(m_tray.m_calls.size() - 1), "e1\ne2");

    std::string title;
    m_presenter.m_scripts.push_back([&](CDialog& dlg) {
        title = TextOf(&dlg);
        Press(dlg, IDCANCEL);
    });
    EXPECT_EQ(TrayMouse(NIN_BALLOONACTION), 1);
    EXPECT_EQ(m_presenter.m_dialogsRun, std::vector<UINT>{IDD_DIFF});
    EXPECT_EQ(title, "変更点 - e1");
    EXPECT_FALSE(Dlg().IsWindowVisible());

    TrayMouse(NIN_BALLOONUSERCLICK);
    EXPECT_TRUE(Dlg().IsWindowVisible());

    Select(1);
    Command(IDC_DELETE);
    TrayMouse(NIN_BALLOONACTION);
    EXPECT_EQ(m_presenter.m_dialogsRun, std::vector<UINT>{IDD_DIFF});
}

// The body holds as many names as the record's bytes do, and always says
// how many it leaves out; one name alone is left to the tray to cut.
TEST(ChangedEntriesText, FiveNamesAtMostAndAsManyAsFit) {
    const CString a(std::string(100, 'a').c_str()), b(std::string(100, 'b').c_str()), c(std::string(100, 'c').c_str());
    const CString big(std::string(300, 'x').c_str());
    struct Case {
        const char* label;
        std::vector<CString> names;
        size_t nMax;
        std::string text;  // UTF-8
    } cases[] = {
        {"none", {}, 255, ""},
        {"one", {"n"}, 255, "n"},
        {"six", {"1", "2", "3", "4", "5", "6"}, 255, "1\n2\n3\n4\n5\nほか 1 件"},
        {"three that do not fit", {a, b, c}, 255, std::string(100, 'a') + "\n" + std::string(100, 'b') + "\nほか 1 件"},
        {"one too long", {big, a}, 255, std::string(245, 'x') + "\nほか 1 件"},
        {"one too long alone", {big}, 255, std::string(300, 'x')},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.label);
        EXPECT_EQ(Utf8(ChangedEntriesText(t.names, t.nMax).Bytes()), t.text);
    }
}

}  // namespace
