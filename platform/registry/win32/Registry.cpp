// The system's registry behind the layer's registry functions. Names and text
// data cross into the system as UTF-16, converted here from and to code page
// 932, so that they are right whatever the system's ANSI code page is.
//
// HKEY_CLASSES_ROOT shows the user's classes, HKEY_CURRENT_USER\Software\Classes,
// over the machine's, HKEY_LOCAL_MACHINE\Software\Classes. An ordinary
// user may not create or write keys in the machine's half, which is where a
// create or a write through HKEY_CLASSES_ROOT goes when the user's half lacks
// the key. So under HKEY_CLASSES_ROOT this reads the user's key when there is
// one and the classes root's otherwise, and creates and writes under the
// user's classes, which the classes root then shows. Reading the user's key
// first also gives Wine, whose classes root shows the machine's classes
// only, the view Windows gives.
//
// A handle holds the key's root and path, not a key of the system's: every
// call opens the key anew, as the user's copy of it may have appeared since.
#include "platform/registry/Registry.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "platform/base/CodePage.h"
#include "platform/registry/win32/SystemKey.h"

namespace {

struct CKeyRef {
    HKEY hRoot;
    std::wstring strPath;  // below the root; components joined by '\'
    REGSAM samDesired;
};

// Handles given out and not yet closed, so a stale or foreign handle is an
// error and not a crash.
std::mutex g_handlesMutex;
std::set<const CKeyRef*> g_handles;

bool IsRoot(HKEY hKey) {
    return hKey == HKEY_CLASSES_ROOT || hKey == HKEY_CURRENT_USER || hKey == HKEY_LOCAL_MACHINE || hKey == HKEY_USERS ||
           hKey == HKEY_CURRENT_CONFIG;
}

std::optional<CKeyRef> Resolve(HKEY hKey) {
    if (IsRoot(hKey)) return CKeyRef{hKey, std::wstring(), KEY_ALL_ACCESS};
    const CKeyRef* pKey = reinterpret_cast<const CKeyRef*>(hKey);
    std::lock_guard<std::mutex> lock(g_handlesMutex);
    if (!g_handles.count(pKey)) return std::nullopt;
    return *pKey;
}

HKEY NewHandle(const CKeyRef& key, REGSAM samDesired) {
    auto pKey = std::make_unique<CKeyRef>(CKeyRef{key.hRoot, key.strPath, samDesired});
    std::lock_guard<std::mutex> lock(g_handlesMutex);
    g_handles.insert(pKey.get());
    return reinterpret_cast<HKEY>(pKey.release());
}

// A name of the program as the system keeps it; nothing when code page 932
// could not give the same bytes back.
std::optional<std::wstring> Name(LPCSTR lpsz) {
    const std::string cp = lpsz ? lpsz : "";
    const std::u16string utf16 = cp932::ToUtf16(cp);
    if (cp932::FromUtf16(utf16) != cp) return std::nullopt;
    return std::wstring(utf16.begin(), utf16.end());
}

// The key below `base` named by a backslash-separated path.
std::optional<CKeyRef> SubKey(const CKeyRef& base, LPCSTR lpSubKey) {
    std::optional<std::wstring> sub = Name(lpSubKey);
    if (!sub) return std::nullopt;
    CKeyRef key = base;
    if (sub->empty()) return key;
    if (sub->front() == L'\\' || sub->back() == L'\\' || sub->find(L"\\\\") != std::wstring::npos) return std::nullopt;
    key.strPath += (key.strPath.empty() ? L"" : L"\\") + *sub;
    return key;
}

std::wstring UserClasses(const std::wstring& strPath) {
    return strPath.empty() ? L"Software\\Classes" : L"Software\\Classes\\" + strPath;
}

LONG OpenToRead(const CKeyRef& key, CSystemKey& sys) {
    if (key.hRoot == HKEY_CLASSES_ROOT) {
        LONG result = sys.Open(HKEY_CURRENT_USER, UserClasses(key.strPath), KEY_QUERY_VALUE);
        if (result != ERROR_FILE_NOT_FOUND) return result;
    }
    return sys.Open(key.hRoot, key.strPath, KEY_QUERY_VALUE);
}

LONG OpenToWrite(const CKeyRef& key, CSystemKey& sys) {
    if (key.hRoot == HKEY_CLASSES_ROOT) return sys.Create(HKEY_CURRENT_USER, UserClasses(key.strPath), KEY_SET_VALUE);
    return sys.Open(key.hRoot, key.strPath, KEY_SET_VALUE);
}

// The system keeps the text types in UTF-16.
bool IsText(DWORD dwType) { return dwType == REG_SZ || dwType == REG_EXPAND_SZ || dwType == REG_MULTI_SZ; }

std::string TextToSystem(const std::string& cp) {
    const std::u16string utf16 = cp932::ToUtf16(cp);
    std::string bytes(utf16.size() * 2, '\0');
    for (size_t i = 0; i < utf16.size(); ++i) {
        bytes[2 * i] = static_cast<char>(utf16[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(utf16[i] >> 8);
    }
    return bytes;
}

// An odd last byte is no UTF-16 unit and is dropped.
std::string TextFromSystem(const std::string& bytes) {
    std::u16string utf16(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < utf16.size(); ++i)
        utf16[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return cp932::FromUtf16(utf16);
}

}  // namespace

LONG RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD /*ulOptions*/, REGSAM samDesired, PHKEY phkResult) {
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    std::optional<CKeyRef> base = Resolve(hKey);
    if (!base) return ERROR_INVALID_HANDLE;
    std::optional<CKeyRef> key = SubKey(*base, lpSubKey);
    if (!key) return ERROR_INVALID_PARAMETER;
    CSystemKey sys;
    LONG result = OpenToRead(*key, sys);
    if (result != ERROR_SUCCESS) return result;
    *phkResult = NewHandle(*key, samDesired);
    return ERROR_SUCCESS;
}

LONG RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD /*Reserved*/, LPSTR /*lpClass*/, DWORD dwOptions,
                     REGSAM samDesired, LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/, PHKEY phkResult,
                     LPDWORD lpdwDisposition) {
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    if (dwOptions != REG_OPTION_NON_VOLATILE) return ERROR_INVALID_PARAMETER;
    std::optional<CKeyRef> base = Resolve(hKey);
    if (!base) return ERROR_INVALID_HANDLE;
    std::optional<CKeyRef> key = SubKey(*base, lpSubKey);
    if (!key) return ERROR_INVALID_PARAMETER;
    CSystemKey sys;
    DWORD dwDisposition = REG_OPENED_EXISTING_KEY;
    LONG result = OpenToRead(*key, sys);
    if (result == ERROR_FILE_NOT_FOUND) {
        const bool bClasses = key->hRoot == HKEY_CLASSES_ROOT;
        result = sys.Create(bClasses ? HKEY_CURRENT_USER : key->hRoot,
                            bClasses ? UserClasses(key->strPath) : key->strPath, KEY_QUERY_VALUE, &dwDisposition);
    }
    if (result != ERROR_SUCCESS) return result;
    if (lpdwDisposition) *lpdwDisposition = dwDisposition;
    *phkResult = NewHandle(*key, samDesired);
    return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                      LPDWORD lpcbData) {
    std::optional<CKeyRef> key = Resolve(hKey);
    if (!key) return ERROR_INVALID_HANDLE;
    if (!(key->samDesired & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    if (lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
    std::optional<std::wstring> name = Name(lpValueName);
    if (!name) return ERROR_FILE_NOT_FOUND;
    CSystemKey sys;
    LONG result = OpenToRead(*key, sys);
    if (result == ERROR_FILE_NOT_FOUND) return ERROR_KEY_DELETED;
    if (result != ERROR_SUCCESS) return result;
    DWORD dwType = 0;
    std::string data;
    result = sys.Query(*name, dwType, data);
    if (result != ERROR_SUCCESS) return result;
    if (IsText(dwType)) data = TextFromSystem(data);
    if (lpType) *lpType = dwType;
    const DWORD cbValue = static_cast<DWORD>(data.size());
    if (!lpData) {
        if (lpcbData) *lpcbData = cbValue;
        return ERROR_SUCCESS;
    }
    if (cbValue > *lpcbData) {
        *lpcbData = cbValue;
        return ERROR_MORE_DATA;
    }
    if (cbValue > 0) std::memcpy(lpData, data.data(), cbValue);
    *lpcbData = cbValue;
    return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD /*Reserved*/, DWORD dwType, const BYTE* lpData, DWORD cbData) {
    std::optional<CKeyRef> key = Resolve(hKey);
    if (!key) return ERROR_INVALID_HANDLE;
    if (!(key->samDesired & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    if (!lpData && cbData > 0) return ERROR_INVALID_PARAMETER;
    std::optional<std::wstring> name = Name(lpValueName);
    if (!name) return ERROR_INVALID_PARAMETER;
    // A key removed since it was opened is not brought back by a write.
    CSystemKey existing;
    LONG result = OpenToRead(*key, existing);
    if (result == ERROR_FILE_NOT_FOUND) return ERROR_KEY_DELETED;
    if (result != ERROR_SUCCESS) return result;
    std::string data = cbData > 0 ? std::string(reinterpret_cast<const char*>(lpData), cbData) : std::string();
    if (IsText(dwType)) data = TextToSystem(data);
    CSystemKey sys;
    result = OpenToWrite(*key, sys);
    if (result != ERROR_SUCCESS) return result;
    return sys.Set(*name, dwType, data);
}

LONG RegCloseKey(HKEY hKey) {
    if (IsRoot(hKey)) return ERROR_SUCCESS;
    const CKeyRef* pKey = reinterpret_cast<const CKeyRef*>(hKey);
    std::lock_guard<std::mutex> lock(g_handlesMutex);
    if (!g_handles.erase(pKey)) return ERROR_INVALID_HANDLE;
    delete pKey;
    return ERROR_SUCCESS;
}
