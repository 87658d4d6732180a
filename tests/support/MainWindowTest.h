// The main-window fixture of the shell and fault tests. Each test runs in a
// fresh working folder (no list file) with a settings store of its own
// ($XDG_CONFIG_HOME: the interval starts at 60), a local HTTP server, the
// scripted presenter, timers that fire only when told and a tray that
// answers like the desktop's. The main window is created as the application
// creates it (the test plays its modal loop, with messages); it ends through
// its own exit path, or the fixture tears it down and frees the entries the
// exit path would have freed.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/WatchEntry.h"
#include "platform/ui/Icon.h"
#include "platform/ui/Timer.h"
#include "res/resource.h"
#include "shell/MonitorDlg.h"
#include "tests/file/WorkDir.h"
#include "tests/support/DesktopTray.h"
#include "tests/support/HttpServer.h"
#include "tests/support/ScriptedPresenter.h"
#include "tests/support/Texts.h"

namespace testkit {

// One record of the list file, texts in UTF-8.
std::string ListRecord(const std::string& nameUtf8, const std::string& urlUtf8, DWORD bUpdated = 0,
                       DWORD header = 0x0041C95C);

// The entry dialog: types a name and a URL (the URL box cleared first, as
// the user does), then confirms.
CScriptedPresenter::DialogScript TypeEntry(const std::string& name, const std::string& url);

// Replaces the text of a dialog's control (UTF-8), as the program's own text.
void SetTextOf(const CWnd& dlg, int nID, const std::string& utf8);

// A point 10 pixels into row nRow of a list, counted from the first row,
// which may lie below the last one.
POINT RowPoint(const CListCtrl& list, int nRow);

class MainWindowTest : public testfiles::WorkDirTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates and initialises the main window, as the application does, and
    // makes it the application's main window.
    CMonitorDlg& OpenWindow();
    // What is left when a test ends without the exit path: the window goes
    // and the entries are freed, as the dialog's owner would find them.
    void CloseWindow();

    CMonitorDlg& Dlg() { return *m_pDlg; }
    void Command(UINT nID) { m_pDlg->SendMessage(WM_COMMAND, MAKELONG(nID, BN_CLICKED), 0); }
    // The tray's callback message as the notification area sends it.
    LRESULT TrayMouse(UINT uMouseMsg, UINT uID = IDR_TRAY_MENU) {
        return m_pDlg->SendMessage(WM_TRAY_NOTIFY, uID, uMouseMsg);
    }

    // Rows and entries, texts in UTF-8.
    int Rows() { return m_pDlg->m_list.GetItemCount(); }
    std::string Cell(int nRow, int nCol) { return Utf8(m_pDlg->m_list.GetItemText(nRow, nCol).Bytes()); }
    CWatchEntry* Entry(int i) { return static_cast<CWatchEntry*>(m_pDlg->m_entries.GetAt(i)); }
    std::string EntryName(int i) { return Utf8(Entry(i)->m_szName); }
    std::string EntryUrl(int i) { return Utf8(Entry(i)->m_szUrl); }
    // A status put in a row by hand, to see what a command makes of it.
    void SetStatus(int nRow, const std::string& utf8) { m_pDlg->m_list.SetItemText(nRow, 2, Cp(utf8).c_str()); }
    void Select(int nRow) {
        m_pDlg->m_list.SetItemState(nRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    void Deselect(int nRow) { m_pDlg->m_list.SetItemState(nRow, 0, LVIS_SELECTED | LVIS_FOCUSED); }
    // Every row shows its own entry: name and URL, and as many rows as entries.
    void ExpectRowsInStep();

    // The check timer: its period while armed.
    std::optional<UINT> CheckTimer() { return m_timers.Period(m_pDlg->m_hWnd, IDT_CHECK); }
    BOOL FireCheckTimer() { return m_timers.Fire(m_pDlg->m_hWnd, IDT_CHECK); }

    // The settings store, reached the way any program reaches it.
    static std::optional<int> StoredInterval();
    static void StoreInterval(int n);
    std::string RegistryFile() const { return ReadBytes(m_configDir + "/zandowa/registry.reg"); }

    // The tray's calls, and the icons the program's resources give.
    static HICON ResourceIcon(UINT nID) { return ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(nID)); }
    const CRecordingTrayService::Call& LastTrayCall() { return m_tray.m_calls.back(); }

    CScriptedPresenter m_presenter;
    CManualTimerService m_timers;
    CDesktopTray m_tray;
    testsupport::HttpServer m_server;
    std::unique_ptr<CMonitorDlg> m_pDlg;

private:
    std::string m_configDir;
    std::optional<std::string> m_oldConfig;
    ITimerService* m_pOldTimers = nullptr;
};

}  // namespace testkit
