#include "shell/ConfigDlg.h"

#include <algorithm>
#include <climits>

#include "platform/base/Text.h"
#include "res/Texts.h"
#include "res/resource.h"
#include "shell/MonitorDlg.h"

// Beyond 32 bits the number saturates instead of wrapping.
int ParseInterval(LPCTSTR p) {
    return static_cast<int>(std::min<long long>(text::ParseDecimal(p, static_cast<long long>(INT_MAX) + 1), INT_MAX));
}

CConfigDlg::CConfigDlg(CWnd* pParent) : CDialog(IDD_CONFIG, pParent) {}

CConfigDlg::~CConfigDlg() = default;

// Runs at the start and again inside OK: both times it writes the main
// window's interval into the edit and never reads the edit.
void CConfigDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_INTERVAL_EDIT, m_editInterval);
    DDX_Control(pDX, IDC_COMPARE_TEXT, m_checkText);
    DDX_Control(pDX, IDC_IGNORE_DIGITS, m_checkDigits);
    CMonitorDlg* pParent = dynamic_cast<CMonitorDlg*>(GetParent());
    if (pParent == nullptr) return;
    CString strInterval;
    strInterval.Format(TXT_FMT_INTERVAL, pParent->m_nInterval);
    m_editInterval.SetWindowText(strInterval);
    m_checkText.SetCheck(pParent->m_compareRules.bText ? BST_CHECKED : BST_UNCHECKED);
    m_checkDigits.SetCheck(pParent->m_compareRules.bDigits ? BST_CHECKED : BST_UNCHECKED);
}

// The typed text and the checks are taken before the base OK handling, whose data exchange
// writes the interval back into the edit.
void CConfigDlg::OnOK() {
    CMonitorDlg* pParent = dynamic_cast<CMonitorDlg*>(GetParent());
    if (pParent != nullptr) {
        CString strText;
        m_editInterval.GetWindowText(strText);
        pParent->m_nInterval = ParseInterval(strText);
        pParent->m_compareRules.bText = m_checkText.GetCheck() == BST_CHECKED;
        pParent->m_compareRules.bDigits = m_checkDigits.GetCheck() == BST_CHECKED;
    }
    CDialog::OnOK();
}
