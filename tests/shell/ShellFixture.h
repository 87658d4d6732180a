// The shell tests' fixture: each test runs in a fresh working directory with
// its own settings store ($XDG_CONFIG_HOME), a local HTTP server, a presenter
// that plays the user's part in dialogs, message boxes and menus from a
// script, timers that fire only when told and a tray that records every call.
// The main window is created as its modal loop would create it, driven by
// messages, and ended through its own exit path or torn down by the fixture.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/WatchEntry.h"
#include "platform/base/CodePage.h"
#include "platform/registry/Registry.h"
#include "platform/ui/App.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Icon.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Tray.h"
#include "res/resource.h"
#include "shell/MonitorDlg.h"
#include "tests/file/WorkDir.h"
#include "tests/support/HttpServer.h"

namespace shellfixture {

// Code page 932 bytes of a UTF-8 literal, and back, for comparing texts.
inline std::string Cp(const std::string& utf8) { return cp932::FromUtf8(utf8); }
inline std::string Utf8(const std::string& cp932Bytes) { return cp932::ToUtf8(cp932Bytes); }

// The text of a dialog's control, in UTF-8.
inline std::string TextOf(const CWnd& dlg, int nID) {
    CWnd* pItem = dlg.GetDlgItem(nID);
    if (pItem == nullptr) return "<no control " + std::to_string(nID) + ">";
    CString str;
    pItem->GetWindowText(str);
    return Utf8(str.Bytes());
}

inline void SetTextOf(const CWnd& dlg, int nID, const std::string& utf8) {
    CWnd* pItem = dlg.GetDlgItem(nID);
    ASSERT_NE(pItem, nullptr) << "control " << nID;
    pItem->SetWindowText(CString(Cp(utf8)));
}

// Clicks a button of a dialog the way the dialog manager reports it.
inline INT_PTR Press(CDialog& dlg, int nID) {
    dlg.SendMessage(WM_COMMAND, MAKELONG(nID, BN_CLICKED), 0);
    return dlg.ModalResult();
}

// Plays the user in front of every modal piece of the interface. Dialogs are
// answered by the scripts queued in m_dialogs, in order; a dialog that no
// script expects fails the test and is cancelled.
class CScriptedPresenter : public IModalPresenter {
public:
    using DialogScript = std::function<INT_PTR(CDialog&)>;
    struct Box {
        HWND hOwner;
        std::string text, caption;  // UTF-8
        UINT nType;
    };

    INT_PTR RunDialog(CDialog& dlg) override {
        m_dialogsRun.push_back(dlg.GetTemplateId());
        if (m_dialogs.empty()) {
            ADD_FAILURE() << "dialog " << dlg.GetTemplateId() << " opened without a script";
            return Press(dlg, IDCANCEL);
        }
        DialogScript script = std::move(m_dialogs.front());
        m_dialogs.pop_front();
        return script(dlg);
    }
    int MessageBox(CWnd* pOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) override {
        m_boxes.push_back({pOwner ? pOwner->m_hWnd : nullptr, Utf8(lpszText ? lpszText : ""),
                           Utf8(lpszCaption ? lpszCaption : ""), nType});
        if (m_onBox) m_onBox();
        return IDOK;
    }
    UINT TrackPopupMenu(HMENU, int, int, CWnd*) override {
        ++m_nMenus;
        if (m_menuAnswers.empty()) return 0;
        UINT nID = m_menuAnswers.front();
        m_menuAnswers.pop_front();
        return nID;
    }

    std::deque<DialogScript> m_dialogs;
    std::vector<UINT> m_dialogsRun;  // template ids, in order
    std::vector<Box> m_boxes;
    std::function<void()> m_onBox;   // runs while a box is open
    std::deque<UINT> m_menuAnswers;  // 0 closes the menu without a choice
    int m_nMenus = 0;
};

// The entry dialog: types a name and a URL (the URL box cleared first, as
// the user does), then confirms.
inline CScriptedPresenter::DialogScript TypeEntry(const std::string& name, const std::string& url) {
    return [=](CDialog& dlg) {
        SetTextOf(dlg, IDC_NAME_EDIT, name);
        SetTextOf(dlg, IDC_URL_EDIT, url);
        return Press(dlg, IDOK);
    };
}

// Any dialog: presses a button without touching its controls.
inline CScriptedPresenter::DialogScript PressOnly(int nID) {
    return [=](CDialog& dlg) { return Press(dlg, nID); };
}

// One record of the list file.
inline std::string ListRecord(const std::string& nameUtf8, const std::string& urlUtf8, DWORD bUpdated = 0,
                              DWORD header = 0x0041C95C) {
    std::string rec(2056, '\0');
    for (int i = 0; i < 4; ++i) {
        rec[i] = static_cast<char>(header >> (8 * i));
        rec[2052 + i] = static_cast<char>(bUpdated >> (8 * i));
    }
    rec.replace(4, Cp(urlUtf8).size(), Cp(urlUtf8));
    rec.replace(1028, Cp(nameUtf8).size(), Cp(nameUtf8));
    return rec;
}

class ShellTest : public testfiles::WorkDirTest {
protected:
    void SetUp() override {
        WorkDirTest::SetUp();
        if (HasFatalFailure()) return;
        std::string pattern = std::filesystem::temp_directory_path().string() + "/zandowa-config-XXXXXX";
        ASSERT_NE(::mkdtemp(&pattern[0]), nullptr);
        m_configDir = pattern;
        const char* old = ::getenv("XDG_CONFIG_HOME");
        if (old) m_oldConfig = old;
        m_bHadConfig = old != nullptr;
        ::setenv("XDG_CONFIG_HOME", m_configDir.c_str(), 1);
        m_pOldPresenter = AfxSetModalPresenter(&m_presenter);
        m_pOldTimers = AfxSetTimerService(&m_timers);
        m_pOldTray = AfxSetTrayService(&m_tray);
    }

    void TearDown() override {
        CloseWindow();
        AfxSetTrayService(m_pOldTray);
        AfxSetTimerService(m_pOldTimers);
        AfxSetModalPresenter(m_pOldPresenter);
        if (m_bHadConfig)
            ::setenv("XDG_CONFIG_HOME", m_oldConfig.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        std::error_code ec;
        if (!m_configDir.empty()) std::filesystem::remove_all(m_configDir, ec);
        WorkDirTest::TearDown();
    }

    // Creates and initialises the main window, as the application does.
    CMonitorDlg& OpenWindow() {
        m_pDlg = std::make_unique<CMonitorDlg>();
        AfxGetApp()->m_pMainWnd = m_pDlg.get();
        EXPECT_TRUE(m_pDlg->CreateModalWindow());
        return *m_pDlg;
    }

    // What is left when a test ends without the exit path: the window goes
    // and the entries are freed, as the dialog's owner would find them.
    void CloseWindow() {
        if (!m_pDlg) return;
        if (m_pDlg->m_hWnd) m_pDlg->DestroyModalWindow();
        for (int i = m_pDlg->m_entries.GetSize() - 1; i >= 0; --i)
            delete static_cast<CWatchEntry*>(m_pDlg->m_entries.GetAt(i));
        m_pDlg->m_entries.RemoveAll();
        AfxGetApp()->m_pMainWnd = nullptr;
        m_pDlg.reset();
    }

    CMonitorDlg& Dlg() { return *m_pDlg; }
    void Command(UINT nID) { m_pDlg->SendMessage(WM_COMMAND, MAKELONG(nID, BN_CLICKED), 0); }
    // The tray's callback message as the notification area sends it.
    LRESULT TrayMouse(UINT uMouseMsg, UINT uID = IDR_TRAY_MENU) {
        return m_pDlg->SendMessage(WM_TRAY_NOTIFY, uID, uMouseMsg);
    }

    // Rows and entries.
    int Rows() { return m_pDlg->m_list.GetItemCount(); }
    std::string Cell(int nRow, int nCol) { return Utf8(m_pDlg->m_list.GetItemText(nRow, nCol).Bytes()); }
    CWatchEntry* Entry(int i) { return static_cast<CWatchEntry*>(m_pDlg->m_entries.GetAt(i)); }
    std::string EntryName(int i) { return Utf8(Entry(i)->m_szName); }
    std::string EntryUrl(int i) { return Utf8(Entry(i)->m_szUrl); }
    // A status put in a row by hand, to see what a command makes of it.
    void SetStatus(int nRow, const std::string& utf8) { m_pDlg->m_list.SetItemText(nRow, 2, Cp(utf8).c_str()); }
    void Select(int nRow) { m_pDlg->m_list.SetItemState(nRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED); }
    void Deselect(int nRow) { m_pDlg->m_list.SetItemState(nRow, 0, LVIS_SELECTED | LVIS_FOCUSED); }
    // Every row shows its own entry: name and URL, and as many rows as entries.
    void ExpectRowsInStep() {
        ASSERT_EQ(Rows(), m_pDlg->m_entries.GetSize());
        for (int i = 0; i < Rows(); ++i) {
            EXPECT_EQ(Cell(i, 0), EntryName(i)) << "row " << i;
            EXPECT_EQ(Cell(i, 1), EntryUrl(i)) << "row " << i;
        }
    }

    // The check timer: its period while armed.
    std::optional<UINT> CheckTimer() { return m_timers.Period(m_pDlg->m_hWnd, IDT_CHECK); }
    BOOL FireCheckTimer() { return m_timers.Fire(m_pDlg->m_hWnd, IDT_CHECK); }

    // The settings store, reached the way any program reaches it.
    static std::optional<int> StoredInterval() {
        HKEY hKey = nullptr;
        if (RegOpenKeyExA(HKEY_CLASSES_ROOT, "Zandowa\\config", 0, KEY_ALL_ACCESS, &hKey) != ERROR_SUCCESS)
            return std::nullopt;
        int n = 0;
        DWORD cb = sizeof n;
        DWORD type = 0;
        LONG rc = RegQueryValueExA(hKey, "sec", nullptr, &type, reinterpret_cast<LPBYTE>(&n), &cb);
        RegCloseKey(hKey);
        if (rc != ERROR_SUCCESS || type != REG_DWORD || cb != 4) return std::nullopt;
        return n;
    }
    static void StoreInterval(int n) {
        HKEY hKey = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "Zandowa\\config", 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, &hKey, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExA(hKey, "sec", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), sizeof n),
                  ERROR_SUCCESS);
        RegCloseKey(hKey);
    }
    std::string RegistryFile() const { return ReadBytes(m_configDir + "/zandowa/registry.reg"); }

    // The tray's calls, and the icons the program's resources give.
    static HICON ResourceIcon(UINT nID) { return ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(nID)); }
    const CRecordingTrayService::Call& LastTrayCall() { return m_tray.m_calls.back(); }

    CScriptedPresenter m_presenter;
    CManualTimerService m_timers;
    CRecordingTrayService m_tray;
    testsupport::HttpServer m_server;
    std::unique_ptr<CMonitorDlg> m_pDlg;

private:
    std::string m_configDir;
    std::string m_oldConfig;
    bool m_bHadConfig = false;
    IModalPresenter* m_pOldPresenter = nullptr;
    ITimerService* m_pOldTimers = nullptr;
    ITrayService* m_pOldTray = nullptr;
};

}  // namespace shellfixture
