#include "shell/UrlEntryDlg.h"

#include "res/resource.h"
#include "shell/MonitorDlg.h"

// A name or URL fills a 1024-byte field of the list file with its NUL.
static const UINT kFieldTextBytes = 1023;

CUrlEntryDlg::CUrlEntryDlg(CWnd* pParent) : CDialog(IDD_URL_ENTRY, pParent) {}

// Runs when the dialog starts and again inside OK, after the typed texts were
// taken, so the boxes always show the main window's strings.
void CUrlEntryDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_NAME_EDIT, m_editName);
    DDX_Control(pDX, IDC_URL_EDIT, m_editUrl);
    m_editName.LimitText(kFieldTextBytes);
    m_editUrl.LimitText(kFieldTextBytes);
    CMonitorDlg* pParent = dynamic_cast<CMonitorDlg*>(GetParent());
    if (pParent == nullptr) return;
    m_editName.SetWindowText(pParent->m_strName);
    m_editUrl.SetWindowText(pParent->m_strUrl);
}

void CUrlEntryDlg::OnOK() {
    CMonitorDlg* pParent = dynamic_cast<CMonitorDlg*>(GetParent());
    if (pParent != nullptr) {
        m_editName.GetWindowText(pParent->m_strName);
        m_editUrl.GetWindowText(pParent->m_strUrl);
    }
    CDialog::OnOK();
}
