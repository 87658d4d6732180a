#include "platform/ui/Dialog.h"

#include "platform/ui/Backend.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Modal.h"

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    if (rControl.m_hWnd != nullptr || !pDX || !pDX->m_pDlgWnd) return;
    rControl.SubclassDlgItem(static_cast<UINT>(nIDC), pDX->m_pDlgWnd);
}

// clang-format off
BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()
// clang-format on

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() {
    if (m_hWnd) DestroyModalWindow();
}

INT_PTR CDialog::DoModal() {
    struct Destroyer {
        CDialog* pDlg;
        ~Destroyer() { pDlg->DestroyModalWindow(); }
    } destroyer{this};
    if (!CreateModalWindow()) return -1;
    // A modal dialog shows itself when its loop starts, whatever its
    // template says.
    if (!m_bModalEnded && !IsWindowVisible()) ShowWindow(SW_SHOWNORMAL);
    if (!m_bModalEnded) AfxGetModalPresenter().RunDialog(*this);
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult) {
    m_nModalResult = nResult;
    m_bModalEnded = TRUE;
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::MapDialogRect(LPRECT lpRect) const {
    ui::BaseUnits u;
    if (!lpRect || !ui::GetDialogBaseUnits(m_hWnd, u)) return;
    *lpRect = {ui::DialogToPixelsX(lpRect->left, u), ui::DialogToPixelsY(lpRect->top, u),
               ui::DialogToPixelsX(lpRect->right, u), ui::DialogToPixelsY(lpRect->bottom, u)};
}
