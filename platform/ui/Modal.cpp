#include "platform/ui/Modal.h"

#include <vector>

#include "platform/ui/App.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Dialog.h"

namespace {

IModalPresenter* s_pPresenter = nullptr;

// The dialogs the real presenter runs, innermost last: the session's end
// cancels them from the top down.
std::vector<CDialog*> s_dialogs;
bool s_bEnding = false;

void Cancel(CWnd* pWnd) { pWnd->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }

class CRealModalPresenter : public IModalPresenter {
public:
    INT_PTR RunDialog(CDialog& dlg) override {
        // One that began before the session's end was cancelled by it; one
        // that begins after it is cancelled at once.
        const bool bAfterEnd = s_bEnding;
        s_dialogs.push_back(&dlg);
        ui::RunModalLoop([&dlg] { return s_bEnding || dlg.IsModalEnded(); });
        if (bAfterEnd && !dlg.IsModalEnded()) Cancel(&dlg);
        s_dialogs.pop_back();
        return dlg.ModalResult();
    }

    int MessageBox(CWnd* pOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) override {
        if (s_bEnding) return IDOK;
        ui::MessageBox(pOwner ? pOwner->m_hWnd : nullptr, lpszText, lpszCaption, nType);
        return IDOK;
    }

    UINT TrackPopupMenu(HMENU hMenu, int x, int y, CWnd* pOwner) override {
        if (s_bEnding || !hMenu) return 0;
        return ui::TrackPopupMenu(hMenu, x, y, pOwner ? pOwner->m_hWnd : nullptr);
    }
};

}  // namespace

IModalPresenter* AfxSetModalPresenter(IModalPresenter* pPresenter) {
    IModalPresenter* pOld = &AfxGetModalPresenter();
    s_pPresenter = pPresenter;
    return pOld;
}

IModalPresenter& AfxGetModalPresenter() { return s_pPresenter ? *s_pPresenter : ui::SystemModalPresenter(); }

IModalPresenter& ui::SystemModalPresenter() {
    static CRealModalPresenter presenter;
    return presenter;
}

// The system may end the process as soon as the session's end is answered,
// so every dialog is cancelled here, from the top down to the main window,
// whose cancel is the program's exit path; each loop ends when it next looks.
void AfxEndSession() {
    if (s_bEnding) return;
    s_bEnding = true;
    ui::EndModalPopups();
    for (size_t i = s_dialogs.size(); i-- > 0;)
        if (!s_dialogs[i]->IsModalEnded()) Cancel(s_dialogs[i]);
    if (s_dialogs.empty()) {
        // No dialog runs: the main window (if any) gets its command here.
        if (CWnd* pMain = AfxGetMainWnd()) Cancel(pMain);
    }
    ui::WakeModalLoop();
}

void ui::NewSession() { s_bEnding = false; }
