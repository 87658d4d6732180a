#include "shell/ConfigDlg.h"

#include <climits>

#include "res/Texts.h"
#include "res/resource.h"
#include "shell/MonitorDlg.h"

int ParseInterval(LPCTSTR p) {
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r') ++p;
    bool bNegative = false;
    if (*p == '+' || *p == '-') bNegative = *p++ == '-';
    long long n = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        n = n * 10 + (*p - '0');
        if (n > static_cast<long long>(INT_MAX) + 1) n = static_cast<long long>(INT_MAX) + 1;
    }
    if (bNegative) n = -n;
    if (n > INT_MAX) n = INT_MAX;
    return static_cast<int>(n);
}

CConfigDlg::CConfigDlg(CWnd* pParent) : CDialog(IDD_CONFIG, pParent) {}

CConfigDlg::~CConfigDlg() = default;

// Runs at the start and again inside OK: both times it writes the main
// window's interval into the edit and never reads the edit.
void CConfigDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_INTERVAL_EDIT, m_editInterval);
    CMonitorDlg* pParent = dynamic_cast<CMonitorDlg*>(GetParent());
    if (pParent == nullptr) return;
    CString strInterval;
    strInterval.Format(TXT_FMT_INTERVAL, pParent->m_nInterval);
    m_editInterval.SetWindowText(strInterval);
}

// The typed text is taken before the base OK handling, whose data exchange
// writes the interval back into the edit.
void CConfigDlg::OnOK() {
    CMonitorDlg* pParent = dynamic_cast<CMonitorDlg*>(GetParent());
    if (pParent != nullptr) {
        CString strText;
        m_editInterval.GetWindowText(strText);
        pParent->m_nInterval = ParseInterval(strText);
    }
    CDialog::OnOK();
}
