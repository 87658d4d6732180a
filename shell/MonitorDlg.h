// The main window: owner of the watch entries, the list, the interval, the
// started flag and the tray icon. Every command of the program is one of its
// handlers, and the watch engine's operations are its members through the
// watch host it provides.
#pragma once

#include <vector>

#include "engine/WatchHost.h"
#include "platform/ui/Dialog.h"
#include "shell/TrayIcon.h"
#include "shell/WatchListCtrl.h"

class CMonitorDlg : public CDialog, public CWatchHost, public IWatchListOwner {
public:
    explicit CMonitorDlg(CWnd* pParent = nullptr);

    CString m_strUrl;    // handed to and taken back from the entry dialog
    CString m_strName;   // likewise
    CObArray m_entries;  // CWatchEntry pointers in list order, owned here
    BOOL m_bStarted;
    int m_nInterval;  // seconds
    CWatchListCtrl m_list;
    HICON m_hIcon;
    CTrayIcon m_trayIcon;

    // Watch host.
    CObArray& GetEntries() override;
    int GetRowCount() override;
    void AddRow(LPCTSTR name, LPCTSTR url, LPCTSTR status) override;
    void SetRowStatus(int row, LPCTSTR status) override;
    void SetTrayIcon(UINT resourceId) override;
    void SetTrayTip(LPCTSTR tip) override;

    // List editing, also reached from the list's Delete key and double-click.
    void EditEntry(int nIndex) override;
    void DeleteSelected() override;
    // What the row's menu offers besides.
    BOOL HasPreviousVersion(int nIndex) override;
    void ShowDiff(int nIndex) override;
    void OpenInBrowser(int nIndex) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnStart();
    void OnTimer(UINT nIDEvent);
    void OnNew();
    void OnTrayExit();
    void OnTrayOpen();
    void OnTrayConfig();
    void OnDelete();
    LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);
    void OnRefresh();
    void OnRowDiff();
    void OnRowBrowser();
    void OnRowEdit();
    void OnRowDelete();

    DECLARE_MESSAGE_MAP()

private:
    void FillEntry(CWatchEntry* pEntry);
    void ReportBaseline(int nRow, CWatchEntry* pEntry);
    // Tells the user, while the window is hidden, which entries a timed pass
    // found changed.
    void NotifyChanges(const std::vector<int>& rows);

    // The rows a timed pass marks changed, while it runs.
    std::vector<int>* m_pChangedRows = nullptr;
    // The first changed entry of the last notification, whose difference its
    // second action opens; null when that entry is gone.
    CWatchEntry* m_pNotifiedEntry = nullptr;
    // The row the row menu's commands act on; -1 for none.
    int SelectedRow();
};

// The body of the notification of changed entries: their names one a line,
// at most five and as many as the record's bytes hold, then how many more.
CString ChangedEntriesText(const std::vector<CString>& names, size_t nMaxBytes);

// The check timer's period for an interval in seconds: the product computed
// without overflow, kept between 1 s and the largest period a timer takes, so
// that 0 or a negative interval never fetches in a tight loop.
UINT CheckPeriodMs(int nInterval);
