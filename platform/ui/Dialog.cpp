#include "platform/ui/Dialog.h"

#include "platform/ui/App.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Resource.h"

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

namespace {

// The placement of a dialog that its initialisation neither moved nor
// showed: over its owner when that is shown, else in the middle of the work
// area of the main window's screen.
void Center(HWND hDlg, HWND hOwner) {
    const bool bOwnerShown = hOwner && ui::IsWindowVisible(hOwner) && !ui::IsIconic(hOwner);
    HWND hScreenOf = bOwnerShown ? hOwner : nullptr;
    if (!hScreenOf)
        if (CWnd* pMain = AfxGetMainWnd(); pMain && ui::IsWindowVisible(pMain->m_hWnd)) hScreenOf = pMain->m_hWnd;
    RECT rcWork;
    if (!ui::GetWorkArea(hScreenOf, rcWork)) return;
    RECT rcOwner = {0, 0, 0, 0};
    if (hOwner) ui::GetWindowRect(hOwner, &rcOwner);
    RECT rc;
    ui::GetWindowRect(hDlg, &rc);
    POINT pt =
        ui::CenterDialog(rc.right - rc.left, rc.bottom - rc.top, hOwner ? &rcOwner : nullptr, bOwnerShown, rcWork);
    ui::MoveWindowTo(hDlg, pt.x, pt.y);
}

}  // namespace

BOOL CDialog::CreateModalWindow() {
    m_bModalEnded = FALSE;
    m_nModalResult = -1;
    const DialogTemplate* pTemplate = FindDialogTemplate(m_nIDTemplate);
    if (!pTemplate) return FALSE;

    // The owner is the parent's window, or the main window for a dialog
    // without a parent; it is disabled while the dialog runs.
    CWnd* pOwner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    HWND hOwner = pOwner && pOwner != this ? ui::GetRoot(pOwner->m_hWnd) : nullptr;
    m_hWndOwner = nullptr;
    if (hOwner && ui::IsWindowEnabled(hOwner)) {
        ui::EnableWindow(hOwner, FALSE);
        m_hWndOwner = hOwner;
    }

    bool bMoved = false;
    HWND hWnd = ui::CreateDialogWindow(*pTemplate, hOwner, this, &bMoved);
    if (!hWnd || !IsWindow(hWnd) || m_hWnd != hWnd) return FALSE;
    if (!ui::IsWindowVisible(hWnd) && !bMoved && (!hOwner || !ui::IsWindowEnabled(hOwner))) Center(hWnd, hOwner);
    if ((pTemplate->style & WS_VISIBLE) && !ui::IsWindowVisible(hWnd)) ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

// The owner is enabled before the dialog hides, as the system's own end of a
// dialog does: the system activates the next window as the active one hides,
// and it passes over a disabled owner for another program's window, which
// the owner could then not take the foreground back from.
void CDialog::DestroyModalWindow() {
    if (m_hWndOwner) ui::EnableWindow(m_hWndOwner, TRUE);
    if (IsWindow(m_hWnd)) ::ShowWindow(m_hWnd, SW_HIDE);
    if (m_hWndOwner && ui::IsWindowVisible(m_hWndOwner) && ui::GetActiveWindow() != m_hWndOwner)
        ui::SetActiveWindow(m_hWndOwner);
    m_hWndOwner = nullptr;
    if (m_hWnd) DestroyWindow();
}

void CDialog::SetDefID(UINT nID) { ui::SetDefID(m_hWnd, nID); }
DWORD CDialog::GetDefID() const { return ui::GetDefID(m_hWnd); }

void CDialog::MapDialogRect(LPRECT lpRect) const {
    ui::BaseUnits u;
    if (!lpRect || !ui::GetDialogBaseUnits(m_hWnd, u)) return;
    *lpRect = {ui::DialogToPixelsX(lpRect->left, u), ui::DialogToPixelsY(lpRect->top, u),
               ui::DialogToPixelsX(lpRect->right, u), ui::DialogToPixelsY(lpRect->bottom, u)};
}
