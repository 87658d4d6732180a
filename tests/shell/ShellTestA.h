// Helpers of the tray, list, config and About tests: a presenter that runs a
// script on each dialog and records boxes and popup menus, a tray service that
// answers like the desktop's, and a main window opened in a private working
// folder and settings store.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/App.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Tray.h"
#include "platform/ui/qt/Handle.h"
#include "shell/MonitorDlg.h"
#include "tests/file/WorkDir.h"
#include "tests/ui/CoreTestUtil.h"

namespace shelltest {

using coretest::Cp;

// Runs m_script on every dialog it is given (no script: Cancel) and returns
// the dialog's result as it stands afterwards: a dialog the script did not
// end gives -1, so a close that did not happen is not mistaken for one.
class CScriptedPresenter : public IModalPresenter {
public:
    struct Box {
        std::string text, caption;  // code page 932
        UINT nType;
    };
    struct Item {
        UINT id;
        std::string text;  // code page 932
    };
    struct Menu {
        int x, y;
        CWnd* pOwner;
        std::vector<Item> items;
        UINT nDefaultPos;  // (UINT)-1 when none
    };

    INT_PTR RunDialog(CDialog& dlg) override {
        m_dialogs.push_back(dlg.GetTemplateId());
        if (m_script)
            m_script(dlg);
        else
            dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
        m_results.push_back(dlg.ModalResult());
        return dlg.ModalResult();
    }
    int MessageBox(CWnd*, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) override {
        m_boxes.push_back({lpszText ? lpszText : "", lpszCaption ? lpszCaption : "", nType});
        return IDOK;
    }
    // The menu is read here: its owner destroys it once the call returns.
    UINT TrackPopupMenu(HMENU hMenu, int x, int y, CWnd* pOwner) override {
        CMenu view;  // not the owner: it leaves the menu alone
        view.m_hMenu = hMenu;
        Menu menu{x, y, pOwner, {}, view.GetDefaultItem(0, TRUE)};
        for (UINT i = 0; i < view.GetMenuItemCount(); ++i) {
            CString text;
            view.GetMenuString(i, text, MF_BYPOSITION);
            menu.items.push_back({view.GetMenuItemID(static_cast<int>(i)), text.Bytes()});
        }
        view.m_hMenu = nullptr;
        m_menus.push_back(std::move(menu));
        return m_nMenuAnswer;
    }

    std::function<void(CDialog&)> m_script;
    std::vector<UINT> m_dialogs;  // template ids, in the order they ran
    std::vector<INT_PTR> m_results;
    std::vector<Box> m_boxes;
    std::vector<Menu> m_menus;
    UINT m_nMenuAnswer = 0;
};

// Records every call and answers as the desktop's notification area does:
// NIM_ADD only for an icon that is not there, NIM_MODIFY and NIM_DELETE only
// for one that is; m_bRefuse makes it refuse everything (no tray at all).
class CShellTrayService : public CRecordingTrayService {
public:
    BOOL NotifyIcon(DWORD dwMessage, const NOTIFYICONDATA& data) override {
        const std::pair<HWND, UINT> key{data.hWnd, data.uID};
        const bool bThere = m_icons.count(key) != 0;
        BOOL bOk = FALSE;
        if (!m_bRefuse) {
            if (dwMessage == NIM_ADD) bOk = !bThere;
            if (dwMessage == NIM_MODIFY || dwMessage == NIM_DELETE) bOk = bThere;
        }
        if (bOk && dwMessage == NIM_ADD) m_icons.insert(key);
        if (bOk && dwMessage == NIM_DELETE) m_icons.erase(key);
        m_bAnswer = bOk;
        return CRecordingTrayService::NotifyIcon(dwMessage, data);
    }
    size_t IconCount() const { return m_icons.size(); }

    bool m_bRefuse = false;

private:
    std::set<std::pair<HWND, UINT>> m_icons;
};

class ScopedTray {
public:
    explicit ScopedTray(ITrayService* p) : m_pOld(AfxSetTrayService(p)) {}
    ~ScopedTray() { AfxSetTrayService(m_pOld); }
    ScopedTray(const ScopedTray&) = delete;
    ScopedTray& operator=(const ScopedTray&) = delete;

private:
    ITrayService* m_pOld;
};

// The widget of a dialog's control, for typing and clicking into it.
inline QWidget* ControlWidget(const CWnd& dlg, int nID) {
    CWnd* pItem = dlg.GetDlgItem(nID);
    return pItem ? WidgetOf(pItem->m_hWnd) : nullptr;
}

inline std::string WindowText(const CWnd* pWnd) {
    CString s;
    if (pWnd) pWnd->GetWindowText(s);
    return s.Bytes();
}

// The main window opened as the program opens it, without a modal loop, in a
// fresh working folder (no list file) with a fresh settings store (the
// interval starts at 60), the scripted presenter and the shell-like tray
// installed. It is the application's main window, as the program makes it.
class MainWindowTest : public testfiles::WorkDirTest {
protected:
    void SetUp() override {
        WorkDirTest::SetUp();
        const char* old = std::getenv("XDG_CONFIG_HOME");
        if (old) m_oldXdg = old;
        setenv("XDG_CONFIG_HOME", (Dir() + "/config").c_str(), 1);
        AfxGetApp()->m_pMainWnd = &m_main;
        ASSERT_TRUE(m_main.CreateModalWindow());
    }
    void TearDown() override {
        m_main.DestroyModalWindow();
        AfxGetApp()->m_pMainWnd = nullptr;
        for (int i = 0; i < m_main.m_entries.GetSize(); ++i) delete m_main.m_entries.GetAt(i);
        m_main.m_entries.RemoveAll();
        if (m_oldXdg)
            setenv("XDG_CONFIG_HOME", m_oldXdg->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        WorkDirTest::TearDown();
    }

    CScriptedPresenter m_presenter;
    coretest::ScopedPresenter m_presenterScope{&m_presenter};
    CShellTrayService m_tray;
    ScopedTray m_trayScope{&m_tray};
    CMonitorDlg m_main;

private:
    std::optional<std::string> m_oldXdg;
};

}  // namespace shelltest
