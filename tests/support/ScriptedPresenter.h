// The one modal presenter of the tests: it plays the user in front of every
// dialog, message box and popup menu from a script, and records what they
// showed. It is installed for as long as it lives.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/Modal.h"

namespace testkit {

class CScriptedPresenter : public IModalPresenter {
public:
    // What the user does in a dialog. The dialog's result is what it stands
    // at afterwards: a dialog the script did not end gives -1, so a close
    // that did not happen is not taken for one.
    using DialogScript = std::function<void(CDialog&)>;
    struct Box {
        CWnd* pOwner;
        HWND hOwner;                // the owner's window when the box opened
        std::string text, caption;  // code page 932
        UINT nType;
    };
    struct MenuItem {
        UINT id;
        std::string text;  // code page 932
        bool bGrayed;      // never a separator
    };
    struct Menu {
        HMENU hMenu;
        int x, y;
        CWnd* pOwner;
        std::vector<MenuItem> items;
        UINT nDefaultPos;  // (UINT)-1 when none
    };

    CScriptedPresenter();
    ~CScriptedPresenter() override;
    CScriptedPresenter(const CScriptedPresenter&) = delete;
    CScriptedPresenter& operator=(const CScriptedPresenter&) = delete;

    INT_PTR RunDialog(CDialog& dlg) override;
    int MessageBox(CWnd* pOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) override;
    UINT TrackPopupMenu(HMENU hMenu, int x, int y, CWnd* pOwner) override;

    // Dialogs: the queued scripts answer the next dialogs, one each, in
    // order; with none queued m_anyDialog answers; with neither, the dialog
    // fails the test and is cancelled.
    std::deque<DialogScript> m_scripts;
    DialogScript m_anyDialog;
    std::vector<UINT> m_dialogsRun;  // template ids, in the order they ran
    std::vector<INT_PTR> m_results;  // their results, likewise

    // Message boxes: each is answered OK; m_onBox runs while one is open.
    std::vector<Box> m_boxes;
    std::function<void()> m_onBox;

    // Popup menus, read when they open (their owner destroys them after):
    // answered from m_menuAnswers in order, then with 0 (closed without a
    // choice).
    std::vector<Menu> m_menus;
    std::deque<UINT> m_menuAnswers;

private:
    IModalPresenter* m_pPrevious;
};

// Clicks a button of a dialog the way the dialog manager reports it; gives
// the dialog's result as it then stands.
INT_PTR Press(CDialog& dlg, int nID);

// A script that presses a button without touching the controls.
CScriptedPresenter::DialogScript PressOnly(int nID);

}  // namespace testkit
