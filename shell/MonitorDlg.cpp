/*
 * Runs the main window, keeping m_entries and the list's rows at the same indexes and editing them
 * through the entry dialog. Checks run through the watch host's CheckAll, either on demand or from
 * a timer that OnStart sets once and each timer pass re-arms. During a timed pass, SetRowStatus
 * collects the rows marked updated; NotifyChanges then names them in a tray notification while the
 * window is hidden, and its action opens the first one's difference. Every way out goes through
 * OnOK.
 */
#include "shell/MonitorDlg.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/IntervalSetting.h"
#include "engine/WatchEntry.h"
#include "platform/base/CodePage.h"
#include "platform/file/File.h"
#include "platform/ui/App.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Icon.h"
#include "platform/ui/Menu.h"
#include "res/Texts.h"
#include "res/resource.h"
#include "shell/AboutDlg.h"
#include "shell/ConfigDlg.h"
#include "shell/DiffDlg.h"
#include "shell/UrlEntryDlg.h"

// What the notification's text holds, its NUL not counted.
static const size_t kBalloonTextBytes = sizeof(NOTIFYICONDATA::szInfo) - 1;

// Works in 64 bits so no interval overflows: 0 or -5 give 1000, 60 gives 60000, and 3000000
// seconds would be 3000000000 ms and is cut to INT_MAX.
UINT CheckPeriodMs(int nInterval) {
    long long ms = static_cast<long long>(nInterval) * 1000;
    if (ms < 1000) ms = 1000;
    if (ms > INT_MAX) ms = INT_MAX;
    return static_cast<UINT>(ms);
}

CMonitorDlg::CMonitorDlg(CWnd* pParent)
    : CDialog(IDD_MAIN, pParent), m_bStarted(FALSE), m_nInterval(0), m_hIcon(AfxGetApp()->LoadIcon(IDI_APP)) {}

// clang-format off
BEGIN_MESSAGE_MAP(CMonitorDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(IDC_START, &CMonitorDlg::OnStart)
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_NEW, &CMonitorDlg::OnNew)
    ON_COMMAND(ID_TRAY_EXIT, &CMonitorDlg::OnTrayExit)
    ON_COMMAND(ID_TRAY_OPEN, &CMonitorDlg::OnTrayOpen)
    ON_COMMAND(ID_TRAY_CONFIG, &CMonitorDlg::OnTrayConfig)
    ON_BN_CLICKED(IDC_DELETE, &CMonitorDlg::OnDelete)
    ON_MESSAGE(WM_TRAY_NOTIFY, &CMonitorDlg::OnTrayNotify)
    ON_BN_CLICKED(IDC_REFRESH, &CMonitorDlg::OnRefresh)
    ON_COMMAND(ID_ROW_DIFF, &CMonitorDlg::OnRowDiff)
    ON_COMMAND(ID_ROW_BROWSER, &CMonitorDlg::OnRowBrowser)
    ON_COMMAND(ID_ROW_EDIT, &CMonitorDlg::OnRowEdit)
    ON_COMMAND(ID_ROW_DELETE, &CMonitorDlg::OnRowDelete)
END_MESSAGE_MAP()
// clang-format on

CObArray& CMonitorDlg::GetEntries() { return m_entries; }

int CMonitorDlg::GetRowCount() { return static_cast<int>(m_list.SendMessage(LVM_GETITEMCOUNT)); }

void CMonitorDlg::AddRow(LPCTSTR name, LPCTSTR url, LPCTSTR status) {
    int nRow = GetRowCount();
    m_list.InsertCell(name, nRow, 0, 0);
    m_list.InsertCell(url, nRow, 1, 0);
    m_list.InsertCell(status, nRow, 2, 0);
}

void CMonitorDlg::SetRowStatus(int row, LPCTSTR status) {
    m_list.SetItemText(row, 2, status);
    // Only a timed pass sets m_pChangedRows, so a Refresh records nothing and notifies nothing.
    if (m_pChangedRows != nullptr && std::strcmp(status, TXT_UPDATED) == 0) m_pChangedRows->push_back(row);
}

void CMonitorDlg::SetTrayIcon(UINT resourceId) { m_trayIcon.ChangeIconResource(resourceId); }

void CMonitorDlg::SetTrayTip(LPCTSTR tip) { m_trayIcon.ChangeTip(tip); }

void CMonitorDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_WATCH_LIST, m_list);
}

BOOL CMonitorDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    CMenu* pSysMenu = GetSystemMenu(FALSE);
    if (pSysMenu != nullptr) {
        CString strAboutMenu;
        AfxLoadString(IDS_ABOUT_ITEM, strAboutMenu);
        if (!strAboutMenu.IsEmpty()) {
            pSysMenu->AppendMenu(MF_SEPARATOR);
            pSysMenu->AppendMenu(MF_STRING, IDM_ABOUT, strAboutMenu);
        }
    }

    m_list.AddColumn(TXT_COL_NAME, 0, 64, LVCFMT_LEFT);
    m_list.AddColumn(TXT_COL_URL, 1, 256, LVCFMT_LEFT);
    m_list.AddColumn(TXT_COL_STATUS, 2, 64, LVCFMT_LEFT);

    m_bStarted = FALSE;
    m_nInterval = LoadInterval();
    m_compareRules = LoadCompareRules();
    LoadList();

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    return TRUE;
}

void CMonitorDlg::OnSysCommand(UINT nID, LPARAM lParam) {
    if ((nID & 0xFFF0) == IDM_ABOUT) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else {
        CDialog::OnSysCommand(nID, lParam);
    }
}

void CMonitorDlg::OnPaint() {
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    int cxIcon = GetSystemMetrics(SM_CXICON);
    int cyIcon = GetSystemMetrics(SM_CYICON);
    CRect rect;
    GetClientRect(&rect);
    int x = (rect.Width() - cxIcon + 1) / 2;
    int y = (rect.Height() - cyIcon + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CMonitorDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

// The single exit path: every way of closing the program comes here.
void CMonitorDlg::OnOK() {
    // The list is saved before the entries are freed, and the timer is killed so that no check
    // runs after that.
    SaveList();
    KillTimer(IDT_CHECK);
    m_trayIcon.RemoveFromTray();
    // Entries are freed from the end, then the array is emptied so it holds no freed pointers.
    for (int i = m_entries.GetSize() - 1; i >= 0; --i) delete static_cast<CWatchEntry*>(m_entries.GetAt(i));
    m_entries.RemoveAll();
    CDialog::OnOK();
}

void CMonitorDlg::OnCancel() { OnOK(); }

void CMonitorDlg::OnTrayExit() { OnOK(); }

// ---- List editing ----

void CMonitorDlg::FillEntry(CWatchEntry* pEntry) {
    pEntry->SetName(m_strName);
    pEntry->SetUrl(m_strUrl);
    pEntry->m_bUpdated = FALSE;
}

void CMonitorDlg::ReportBaseline(int nRow, CWatchEntry* pEntry) {
    // On a failed fetch the entry stays in the list, its status set to the error text.
    if (FetchBaseline(pEntry)) return;
    m_list.SetItemText(nRow, 2, TXT_ERROR);
    MessageBox(TXT_MSG_FETCH_FAILED, TXT_ERROR, MB_OK);
}

void CMonitorDlg::OnNew() {
    CUrlEntryDlg dlg(this);
    int nRow = m_list.GetItemCount();
    // The entry dialog reads and writes m_strName and m_strUrl, so they are set before it opens:
    // an empty name and the address prefix.
    m_strUrl = TXT_HTTP_PREFIX;
    m_strName = "";
    if (dlg.DoModal() == IDCANCEL) return;

    CWatchEntry* pEntry = new CWatchEntry;
    // The row is inserted before the baseline is fetched, so ReportBaseline has a row to mark; row
    // and entry are appended together, keeping their indexes equal.
    m_list.InsertCell(m_strName, nRow, 0, 0);
    m_list.InsertCell(m_strUrl, nRow, 1, 0);
    m_list.InsertCell(TXT_NOT_UPDATED, nRow, 2, 0);
    FillEntry(pEntry);
    m_entries.Add(pEntry);
    ReportBaseline(nRow, pEntry);
}

void CMonitorDlg::EditEntry(int nIndex) {
    CUrlEntryDlg dlg(this);
    CWatchEntry* pEntry = static_cast<CWatchEntry*>(m_entries.GetAt(nIndex));
    m_strUrl = pEntry->m_szUrl;
    m_strName = pEntry->m_szName;
    if (dlg.DoModal() == IDCANCEL) return;

    // The row index is the entry index; the status goes back to not updated and a new baseline is
    // fetched for the possibly changed address.
    m_list.SetItemText(nIndex, 0, m_strName);
    m_list.SetItemText(nIndex, 1, m_strUrl);
    m_list.SetItemText(nIndex, 2, TXT_NOT_UPDATED);
    FillEntry(pEntry);
    ReportBaseline(nIndex, pEntry);
}

void CMonitorDlg::DeleteSelected() {
    if (m_list.GetSelectedCount() == 0) {
        MessageBox(TXT_MSG_SELECT_ITEM, TXT_WARNING, MB_OK);
        return;
    }
    int nItem = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (nItem == -1) return;
    m_list.DeleteItem(nItem);
    // The notified entry is forgotten before it is freed, so the notification's action finds
    // nothing rather than a freed entry.
    if (m_entries.GetAt(nItem) == m_pNotifiedEntry) m_pNotifiedEntry = nullptr;
    delete static_cast<CWatchEntry*>(m_entries.GetAt(nItem));
    m_entries.RemoveAt(nItem);
}

void CMonitorDlg::OnDelete() { DeleteSelected(); }

// ---- The row menu ----

int CMonitorDlg::SelectedRow() { return m_list.GetNextItem(-1, LVNI_SELECTED); }

BOOL CMonitorDlg::HasPreviousVersion(int nIndex) {
    CString strPrevious;
    // The previous version's file name comes from the entry's name; the access test below, mode 0,
    // asks only whether that file exists.
    strPrevious.Format(TXT_FMT_PREVIOUS, static_cast<CWatchEntry*>(m_entries.GetAt(nIndex))->m_szName);
    // A name the checks refuse has no versions, whatever files of that name
    // exist elsewhere.
    return IsSnapshotName(strPrevious) && _access(strPrevious, 0) == 0;
}

// The address goes out as stored; the check comes first so that the user
// learns why nothing opened.
void CMonitorDlg::OpenInBrowser(int nIndex) {
    const char* pszUrl = static_cast<CWatchEntry*>(m_entries.GetAt(nIndex))->m_szUrl;
    if (!AfxIsWebAddress(pszUrl)) {
        MessageBox(TXT_MSG_NOT_WEB_URL, TXT_ERROR, MB_OK);
        return;
    }
    if (!AfxOpenWebPage(pszUrl)) MessageBox(TXT_MSG_NO_BROWSER, TXT_ERROR, MB_OK);
}

void CMonitorDlg::OnRowDiff() {
    int nRow = SelectedRow();
    if (nRow != -1) ShowDiff(nRow);
}

void CMonitorDlg::OnRowBrowser() {
    int nRow = SelectedRow();
    if (nRow != -1) OpenInBrowser(nRow);
}

void CMonitorDlg::OnRowEdit() {
    int nRow = SelectedRow();
    if (nRow != -1) EditEntry(nRow);
}

void CMonitorDlg::OnRowDelete() { DeleteSelected(); }

// ---- Monitoring ----

void CMonitorDlg::OnStart() {
    if (m_list.SendMessage(LVM_GETITEMCOUNT) == 0) {
        MessageBox(TXT_MSG_NO_URLS, TXT_ERROR, MB_OK);
        return;
    }
    // A second Start only hides the window again and puts back a hidden icon; the timer already
    // runs.
    if (m_bStarted) {
        // Without an icon in the tray a hidden window could not be brought back.
        if (m_trayIcon.IsInTray()) ShowWindow(SW_HIDE);
        m_trayIcon.ShowInTray();
        return;
    }
    HICON hIcon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_TRAY_NORMAL));
    // If the tray refuses the icon the window stays shown, yet monitoring still starts.
    if (m_trayIcon.AddToTray(this, WM_TRAY_NOTIFY, TXT_TIP_NO_NEWS, hIcon, IDR_TRAY_MENU)) ShowWindow(SW_HIDE);
    SetTimer(IDT_CHECK, CheckPeriodMs(m_nInterval));
    m_bStarted = TRUE;
}

void CMonitorDlg::OnTimer(UINT nIDEvent) {
    if (nIDEvent != IDT_CHECK) return;
    // The timer is stopped for the pass and set again after it, so ticks never pile up during a
    // long pass and each period counts from the pass's end; a changed interval takes effect at
    // that point.
    KillTimer(IDT_CHECK);
    std::vector<int> changed;
    {
        // A pass that a file failure ends notifies nothing.
        struct Watch {
            std::vector<int>*& m_pRows;
            ~Watch() { m_pRows = nullptr; }
        } watch{m_pChangedRows = &changed};
        CheckAll(FALSE);
    }
    NotifyChanges(changed);
    SetTimer(IDT_CHECK, CheckPeriodMs(m_nInterval));
}

CString ChangedEntriesText(const std::vector<CString>& names, size_t nMaxBytes) {
    const size_t nCount = names.size();
    // Tries at most five names, then fewer until the names, a newline and the count of the rest
    // fit in nMaxBytes. For example, 8 names with five shown leave a count of 3; if that is too
    // long, four are tried with a count of 4. No names give an empty text.
    for (size_t nShown = std::min<size_t>(nCount, 5);; --nShown) {
        CString strMore;
        if (nShown < nCount) strMore.Format(TXT_NOTIFY_MORE, static_cast<int>(nCount - nShown));
        std::string text;
        for (size_t i = 0; i < nShown; ++i) (text += i ? "\n" : "") += names[i].Bytes();
        if (nShown > 1 && text.size() + 1 + strMore.GetLength() > nMaxBytes) continue;
        // A first name too long for the rest is cut where the count still
        // fits, never inside a character; alone it is the tray's to cut.
        if (nShown == 1 && !strMore.IsEmpty()) {
            // The room is nMaxBytes less the newline and the count; when the count alone fills it,
            // nRoom is 0 and only a newline and the count remain.
            const size_t nRoom = nMaxBytes > 1u + strMore.GetLength() ? nMaxBytes - 1 - strMore.GetLength() : 0;
            text.resize(cp932::FitBytes(text, nRoom));
        }
        if (!strMore.IsEmpty()) (text += nShown ? "\n" : "") += strMore.Bytes();
        return CString(text);
    }
}

void CMonitorDlg::NotifyChanges(const std::vector<int>& rows) {
    // A visible window already shows the statuses, so it gets no notification.
    if (rows.empty() || IsWindowVisible()) return;
    std::vector<CString> names;
    for (int nRow : rows) names.emplace_back(static_cast<CWatchEntry*>(m_entries.GetAt(nRow))->m_szName);
    // The entry, not its row, is kept, since rows shift when entries are deleted.
    m_pNotifiedEntry = static_cast<CWatchEntry*>(m_entries.GetAt(rows.front()));
    m_trayIcon.ShowBalloon(TXT_TIP_UPDATED, ChangedEntriesText(names, kBalloonTextBytes), TXT_ACTION_DIFF);
}

void CMonitorDlg::OnRefresh() { CheckAll(TRUE); }

LRESULT CMonitorDlg::OnTrayNotify(WPARAM wParam, LPARAM lParam) {
    // The icon id is IDR_TRAY_MENU; the entry is found again by pointer, and nothing opens when it
    // was deleted.
    if (wParam == IDR_TRAY_MENU && LOWORD(lParam) == NIN_BALLOONACTION) {
        for (int i = 0; i < m_entries.GetSize(); ++i)
            if (m_entries.GetAt(i) == m_pNotifiedEntry) ShowDiff(i);
        return 1;
    }
    return m_trayIcon.OnTrayMessage(wParam, lParam);
}

void CMonitorDlg::ShowDiff(int nIndex) {
    CDiffDlg dlg(this, nIndex);
    dlg.DoModal();
}

void CMonitorDlg::OnTrayOpen() {
    ShowWindow(SW_SHOWNORMAL);
    m_trayIcon.HideFromTray();
}

void CMonitorDlg::OnTrayConfig() {
    CConfigDlg dlg(this);
    // The icon is out of the tray while the dialog is open.
    m_trayIcon.HideFromTray();
    if (dlg.DoModal() == IDOK) {
        // The dialog sets m_nInterval and m_compareRules only on OK, so only then are they saved;
        // the running timer keeps its period until its next pass re-arms it.
        SaveInterval(m_nInterval);
        SaveCompareRules(m_compareRules);
    }
    m_trayIcon.ShowInTray();
}
