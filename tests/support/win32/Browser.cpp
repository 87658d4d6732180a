/*
 * Fakes a browser under Wine for the test's lifetime. It writes the same recording shell script as
 * on POSIX into a folder named by process and tick count. It then points winebrowser's "Browsers"
 * value at that script through /bin/sh, first saving the old value. Remove replaces the machine's
 * command for http with a program path, first saving that command too. The destructor puts back
 * the saved Browsers value, or deletes it when there was none. It also restores the http command
 * if Remove replaced it, and deletes the script, the starts file and the folder. Saved holds what
 * the destructor needs to undo.
 */
#include "tests/support/Browser.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <optional>
#include <string>

#include "tests/file/WorkDir.h"

namespace testkit {

namespace {

const wchar_t kWineBrowserKey[] = L"Software\\Wine\\WineBrowser";
// The command the system runs for an http address (Wine reads the
// machine's classes only).
const wchar_t kHttpCommandKey[] = L"http\\shell\\open\\command";

// The -1 length makes the count include the terminator, which the resize then drops: "abc" gives n
// = 4 and then 3 characters. A failed conversion gives n = 0 and an empty result.
std::wstring Wide(const std::string& utf8) {
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring out(n > 0 ? static_cast<size_t>(n) : 1, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, out.data(), n);
    out.resize(out.size() - 1);
    return out;
}

std::optional<std::wstring> QueryString(HKEY hRoot, const wchar_t* key, const wchar_t* value) {
    wchar_t buffer[1024];
    DWORD size = sizeof buffer;
    // size is in bytes, not characters. A value that does not fit in the buffer, or is missing,
    // gives nullopt.
    if (RegGetValueW(hRoot, key, value, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS) return std::nullopt;
    return std::wstring(buffer);
}

void SetString(HKEY hRoot, const wchar_t* key, const wchar_t* value, const std::wstring& data) {
    HKEY hKey;
    // A fatal gtest assertion returns from this function, so a key that cannot be opened leaves
    // the value unwritten.
    ASSERT_EQ(RegCreateKeyExW(hRoot, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &hKey, nullptr), ERROR_SUCCESS);
    RegSetValueExW(hKey, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(hKey);
}

}  // namespace

struct CRecordingBrowser::Saved {
    std::optional<std::wstring> browsers;     // winebrowser's list as it was
    std::optional<std::wstring> httpCommand;  // set when the command was replaced
};

CRecordingBrowser::CRecordingBrowser() : m_pSaved(std::make_unique<Saved>()) {
    // The process id and tick count keep runs that overlap from sharing a folder.
    m_dir = "/tmp/zandowa-browser-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount64());
    if (!CreateDirectoryW(Wide(testfiles::SystemPath(m_dir)).c_str(), nullptr)) {
        ADD_FAILURE() << "no folder for the recording browser";
        return;
    }
    {
        std::ofstream out(testfiles::SystemPath(m_dir + "/browser"), std::ios::binary);
        out << "#!/bin/sh\nprintf '%s\\0' \"$#\" \"$@\" >> '" << m_dir << "/starts'\n";
    }
    // Read before the overwrite below, so the destructor can put the user's list back.
    m_pSaved->browsers = QueryString(HKEY_CURRENT_USER, kWineBrowserKey, L"Browsers");
    // A Unix command line: the script needs no mode of its own.
    SetString(HKEY_CURRENT_USER, kWineBrowserKey, L"Browsers", Wide("/bin/sh " + m_dir + "/browser"));
}

CRecordingBrowser::~CRecordingBrowser() {
    if (m_pSaved->browsers) {
        SetString(HKEY_CURRENT_USER, kWineBrowserKey, L"Browsers", *m_pSaved->browsers);
    } else {
        HKEY hKey;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kWineBrowserKey, 0, KEY_SET_VALUE, &hKey) == ERROR_SUCCESS) {
            RegDeleteValueW(hKey, L"Browsers");
            RegCloseKey(hKey);
        }
    }
    // Set only when Remove replaced the command.
    if (m_pSaved->httpCommand) SetString(HKEY_CLASSES_ROOT, kHttpCommandKey, nullptr, *m_pSaved->httpCommand);
    for (const char* name : {"/starts", "/browser"}) DeleteFileW(Wide(testfiles::SystemPath(m_dir + name)).c_str());
    RemoveDirectoryW(Wide(testfiles::SystemPath(m_dir)).c_str());
}

// The command for http names a program that is not there.
void CRecordingBrowser::Remove() {
    m_pSaved->httpCommand = QueryString(HKEY_CLASSES_ROOT, kHttpCommandKey, nullptr);
    // When there is no command, the assertion returns before anything is changed, and httpCommand
    // stays empty so the destructor restores nothing.
    ASSERT_TRUE(m_pSaved->httpCommand) << "the system has no command for http";
    SetString(HKEY_CLASSES_ROOT, kHttpCommandKey, nullptr, L"\"C:\\zandowa-no-browser\\none.exe\" \"%1\"");
}

}  // namespace testkit
