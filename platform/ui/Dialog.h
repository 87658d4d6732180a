// Dialogs built from the templates of res/: the window and its controls in
// template order, sized in dialog units of the template's font, run modally
// through the modal presenter. Data exchange binds control objects and moves
// values between the controls and the dialog's members.
#pragma once

#include "platform/ui/Styles.h"
#include "platform/ui/Wnd.h"

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

    BOOL m_bSaveAndValidate;  // TRUE: controls to members
    CWnd* m_pDlgWnd;
};

// Binds rControl to the dialog's control nIDC on the first exchange; later
// exchanges find it bound.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

class CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Creates the window, runs it until EndDialog and destroys it; returns
    // the value given to EndDialog, or -1 when the window cannot be created.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);
    // Runs the data exchange; TRUE unless it failed.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual BOOL OnInitDialog();

    // The steps of DoModal, for the modal presenter.
    // Disables the owner, creates the window and its controls, initialises
    // them (WM_INITDIALOG), gives the focus, centres the window and shows it
    // when the template says WS_VISIBLE. FALSE when there is no window.
    BOOL CreateModalWindow();
    BOOL IsModalEnded() const { return m_bModalEnded; }
    INT_PTR ModalResult() const { return m_nModalResult; }
    // Hides the window, enables the owner again and destroys the window.
    void DestroyModalWindow();

    UINT GetTemplateId() const { return m_nIDTemplate; }
    // The push button that Enter presses when no push button has the focus.
    void SetDefID(UINT nID);
    DWORD GetDefID() const;
    // Dialog units to pixels, with the base units of the dialog's font.
    void MapDialogRect(LPRECT lpRect) const;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void OnOK();
    virtual void OnCancel();

    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bModalEnded = FALSE;
    INT_PTR m_nModalResult = -1;
    HWND m_hWndOwner = nullptr;  // the owner disabled while the dialog runs
};
