/*
 * Stands in for the modal presenter while it lives. It answers dialogs, message boxes and popup
 * menus from queues that a test fills beforehand, and records each one for later checks. RunDialog
 * uses the next queued script, else the catch-all, else it fails the test and cancels. MessageBox
 * always answers IDOK. TrackPopupMenu answers with the next queued ID.
 */
#include "tests/support/ScriptedPresenter.h"

#include <gtest/gtest.h>

#include "platform/ui/Menu.h"

namespace testkit {

CScriptedPresenter::CScriptedPresenter() : m_pPrevious(AfxSetModalPresenter(this)) {}

CScriptedPresenter::~CScriptedPresenter() { AfxSetModalPresenter(m_pPrevious); }

INT_PTR CScriptedPresenter::RunDialog(CDialog& dlg) {
    m_dialogsRun.push_back(dlg.GetTemplateId());
    // Queued scripts come before m_anyDialog, and each one is used only once.
    if (!m_scripts.empty()) {
        DialogScript script = std::move(m_scripts.front());
        m_scripts.pop_front();
        script(dlg);
    } else if (m_anyDialog) {
        m_anyDialog(dlg);
    } else {
        ADD_FAILURE() << "dialog " << dlg.GetTemplateId() << " opened without a script";
        Press(dlg, IDCANCEL);
    }
    m_results.push_back(dlg.ModalResult());
    return dlg.ModalResult();
}

int CScriptedPresenter::MessageBox(CWnd* pOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
    m_boxes.push_back(
        {pOwner, pOwner ? pOwner->m_hWnd : nullptr, lpszText ? lpszText : "", lpszCaption ? lpszCaption : "", nType});
    // m_onBox runs after the box is recorded, so it finds the box in m_boxes.
    if (m_onBox) m_onBox();
    return IDOK;
}

UINT CScriptedPresenter::TrackPopupMenu(HMENU hMenu, int x, int y, CWnd* pOwner) {
    CMenu view;  // not the menu's owner: it leaves the menu alone
    view.m_hMenu = hMenu;
    Menu menu{hMenu, x, y, pOwner, {}, view.GetDefaultItem(0, TRUE)};
    for (UINT i = 0; i < view.GetMenuItemCount(); ++i) {
        CString text;
        view.GetMenuString(i, text, MF_BYPOSITION);
        const UINT nID = view.GetMenuItemID(static_cast<int>(i));
        // A separator is no command, greyed or not, whatever its state says.
        const bool bGrayed = nID != 0 && (view.GetMenuState(i, MF_BYPOSITION) & MF_GRAYED) != 0;
        menu.items.push_back({nID, text.Bytes(), bGrayed});
    }
    // Detaching the handle before view is destroyed leaves the menu to its owner.
    view.m_hMenu = nullptr;
    m_menus.push_back(std::move(menu));
    // With no queued answer, 0 is returned, as for a dismissed menu that chose no command.
    if (m_menuAnswers.empty()) return 0;
    UINT nID = m_menuAnswers.front();
    m_menuAnswers.pop_front();
    return nID;
}

INT_PTR Press(CDialog& dlg, int nID) {
    dlg.SendMessage(WM_COMMAND, MAKELONG(nID, BN_CLICKED), 0);
    // The dialog's modal result once the command has been handled.
    return dlg.ModalResult();
}

CScriptedPresenter::DialogScript PressOnly(int nID) {
    return [nID](CDialog& dlg) { Press(dlg, nID); };
}

}  // namespace testkit
