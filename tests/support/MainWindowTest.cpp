/*
 * Helpers and a fixture that give each main-window test its own settings store, timers and window.
 * SetUp clears the program's registry keys on Windows, or elsewhere points XDG_CONFIG_HOME at a
 * new temporary folder, and then installs the manual timers. TearDown undoes these steps in
 * reverse, after closing the window. OpenWindow and CloseWindow pair up around m_pDlg, and
 * CloseWindow frees the entries when no exit path did. The store helpers go through the registry
 * calls, so they see what the program stores.
 */
#include "tests/support/MainWindowTest.h"

#include <stdlib.h>

#include <filesystem>

#include "platform/registry/Registry.h"
#include "platform/ui/App.h"

namespace testkit {

std::string ListRecord(const std::string& nameUtf8, const std::string& urlUtf8, DWORD bUpdated, DWORD header) {
    // A record is 2056 zero-filled bytes: the header in bytes 0 to 3, the URL from byte 4, the
    // name from byte 1028 and the updated flag in bytes 2052 to 2055, so each text ends at a NUL.
    std::string rec(2056, '\0');
    for (int i = 0; i < 4; ++i) {
        // Low byte first: a header of 0x01020304 is written as the bytes 04 03 02 01.
        rec[i] = static_cast<char>(header >> (8 * i));
        rec[2052 + i] = static_cast<char>(bUpdated >> (8 * i));
    }
    rec.replace(4, Cp(urlUtf8).size(), Cp(urlUtf8));
    rec.replace(1028, Cp(nameUtf8).size(), Cp(nameUtf8));
    return rec;
}

void SetTextOf(const CWnd& dlg, int nID, const std::string& utf8) {
    CWnd* pItem = dlg.GetDlgItem(nID);
    ASSERT_NE(pItem, nullptr) << "control " << nID;
    pItem->SetWindowText(CString(Cp(utf8)));
}

CScriptedPresenter::DialogScript TypeEntry(const std::string& name, const std::string& url) {
    return [=](CDialog& dlg) {
        SetTextOf(dlg, IDC_NAME_EDIT, name);
        SetTextOf(dlg, IDC_URL_EDIT, url);
        Press(dlg, IDOK);
    };
}

#ifdef _WIN32
namespace {

// The store is the registry of the Wine prefix (or the user's own on
// Windows), shared by the tests, which CTest runs one at a time: the
// program's keys go before and after each test.
void RemoveProgramKeys() {
    // HKEY_CLASSES_ROOT, which StoredInterval reads, merges the Classes keys of both roots, so
    // both roots are cleared.
    for (HKEY hRoot : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        LONG result = RegDeleteTreeW(hRoot, L"Software\\Classes\\Zandowa");
        // A key that is not there counts as removed, as it is before the first test.
        ASSERT_TRUE(result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND) << result;
    }
}

}  // namespace
#endif

void MainWindowTest::SetUp() {
    WorkDirTest::SetUp();
    if (HasFatalFailure()) return;
#ifdef _WIN32
    RemoveProgramKeys();
#else
    std::string pattern = std::filesystem::temp_directory_path().string() + "/zandowa-config-XXXXXX";
    // mkdtemp replaces the X's in the buffer itself, so afterwards pattern holds the new folder's
    // name.
    ASSERT_NE(::mkdtemp(&pattern[0]), nullptr);
    m_configDir = pattern;
    // Any previous value is kept so that TearDown can put it back.
    if (const char* old = ::getenv("XDG_CONFIG_HOME")) m_oldConfig = old;
    ::setenv("XDG_CONFIG_HOME", m_configDir.c_str(), 1);
#endif
    m_pOldTimers = AfxSetTimerService(&m_timers);
}

void MainWindowTest::TearDown() {
    // The window goes first, while the test's timers are still installed.
    CloseWindow();
    AfxSetTimerService(m_pOldTimers);
#ifdef _WIN32
    RemoveProgramKeys();
#else
    if (m_oldConfig)
        ::setenv("XDG_CONFIG_HOME", m_oldConfig->c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing during teardown; the path is
    // empty when SetUp stopped early.
    if (!m_configDir.empty()) std::filesystem::remove_all(m_configDir, ec);
#endif
    WorkDirTest::TearDown();
}

CMonitorDlg& MainWindowTest::OpenWindow() {
    m_pDlg = std::make_unique<CMonitorDlg>();
    AfxGetApp()->m_pMainWnd = m_pDlg.get();
    EXPECT_TRUE(m_pDlg->CreateModalWindow());
    return *m_pDlg;
}

void MainWindowTest::CloseWindow() {
    if (!m_pDlg) return;
    // The exit path may already have destroyed the window. The entries are freed in either case,
    // last first, and the array is emptied so that no pointer outlives them.
    if (m_pDlg->m_hWnd) m_pDlg->DestroyModalWindow();
    for (int i = m_pDlg->m_entries.GetSize() - 1; i >= 0; --i)
        delete static_cast<CWatchEntry*>(m_pDlg->m_entries.GetAt(i));
    m_pDlg->m_entries.RemoveAll();
    AfxGetApp()->m_pMainWnd = nullptr;
    m_pDlg.reset();
}

POINT RowPoint(const CListCtrl& list, int nRow) {
    CRect rc;
    // Row 0's rectangle stands in for every row, so rows past the last one still get a point: with
    // top 20, height 16 and nRow 2, y = 20 + 32 + 8 = 60.
    EXPECT_TRUE(list.GetItemRect(0, rc, LVIR_BOUNDS));
    return POINT{rc.left + 10, rc.top + nRow * rc.Height() + rc.Height() / 2};
}

void MainWindowTest::ExpectRowsInStep() {
    // A fatal check, so that the loop never reads an entry past the end of the array.
    ASSERT_EQ(Rows(), m_pDlg->m_entries.GetSize());
    for (int i = 0; i < Rows(); ++i) {
        EXPECT_EQ(Cell(i, 0), EntryName(i)) << "row " << i;
        EXPECT_EQ(Cell(i, 1), EntryUrl(i)) << "row " << i;
    }
}

std::optional<int> MainWindowTest::StoredInterval() {
    HKEY hKey = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, "Zandowa\\config", 0, KEY_ALL_ACCESS, &hKey) != ERROR_SUCCESS)
        return std::nullopt;
    int n = 0;
    DWORD cb = sizeof n;
    DWORD type = 0;
    LONG rc = RegQueryValueExA(hKey, "sec", nullptr, &type, reinterpret_cast<LPBYTE>(&n), &cb);
    RegCloseKey(hKey);
    // Only a 4-byte REG_DWORD counts. A missing key, a missing value or any other type gives
    // nullopt.
    if (rc != ERROR_SUCCESS || type != REG_DWORD || cb != 4) return std::nullopt;
    return n;
}

void MainWindowTest::StoreInterval(int n) {
    HKEY hKey = nullptr;
    // A fatal check, so that a failed create never leads to a write through a null key.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "Zandowa\\config", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &hKey, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(hKey, "sec", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), sizeof n), ERROR_SUCCESS);
    RegCloseKey(hKey);
}

}  // namespace testkit
