/*
 * Puts the registry calls on top of a backend. Root handles stand for themselves with full access.
 * Every other handle is a heap Key whose address is recorded in a set guarded by a mutex, so a
 * handle is looked up before it is used. Open and create resolve the caller's handle, split the
 * subkey into components, and ask the backend to find or make the key; only on success do they
 * give back a new heap Key. Query and set check the access mask recorded at open time before
 * calling the backend, and close forgets the address and frees it.
 */
#include "platform/registry/KeyHandles.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

#include "platform/base/CodePage.h"
#include "platform/registry/Registry.h"

namespace {

using regkey::Key;

// Handles given out and not yet closed, so a stale or foreign handle is an
// error and not a crash.
std::mutex g_handlesMutex;
// Every lookup, insert and erase holds g_handlesMutex.
std::set<const Key*> g_handles;

bool IsRoot(HKEY hKey) {
    return hKey == HKEY_CLASSES_ROOT || hKey == HKEY_CURRENT_USER || hKey == HKEY_LOCAL_MACHINE || hKey == HKEY_USERS ||
           hKey == HKEY_CURRENT_CONFIG;
}

// A root gets an empty path and KEY_ALL_ACCESS, so every query and set through a root passes the
// access checks.
std::optional<Key> Resolve(HKEY hKey) {
    if (IsRoot(hKey)) return Key{hKey, {}, KEY_ALL_ACCESS};
    // The pointer is only dereferenced after the set shows it was given out and not yet closed.
    const Key* pKey = reinterpret_cast<const Key*>(hKey);
    std::lock_guard<std::mutex> lock(g_handlesMutex);
    if (!g_handles.count(pKey)) return std::nullopt;
    // The Key is copied while the lock is held, so a RegCloseKey on another thread cannot free it
    // while the caller is still using it.
    return *pKey;
}

// Each call makes a new Key, so opening one key twice gives two handles, and each must be closed.
// The new samDesired replaces the base handle's mask.
HKEY NewHandle(const Key& key, REGSAM samDesired) {
    auto pKey = std::make_unique<Key>(Key{key.hRoot, key.path, samDesired});
    std::lock_guard<std::mutex> lock(g_handlesMutex);
    g_handles.insert(pKey.get());
    // The pointer is inserted into the set before ownership is released, so if the insert throws,
    // unique_ptr frees the Key.
    return reinterpret_cast<HKEY>(pKey.release());
}

// The key below `base` named by a backslash-separated path. A backslash is
// the second byte of some double-byte characters, which do not separate.
std::optional<Key> SubKey(const Key& base, LPCSTR lpSubKey) {
    const std::string sub = lpSubKey ? lpSubKey : "";
    if (!regkey::CanKeep(sub)) return std::nullopt;
    Key key = base;
    // A null or empty subkey gives a copy of base, which reopens hKey itself.
    if (sub.empty()) return key;
    std::string part;
    // Running to i == size flushes the last part. "Software\\App" appends {"Software", "App"}, and
    // a leading, trailing or doubled backslash leaves an empty part, which is refused.
    for (size_t i = 0; i <= sub.size(); ++i) {
        if (i == sub.size() || sub[i] == '\\') {
            if (part.empty()) return std::nullopt;
            key.path.push_back(part);
            part.clear();
            continue;
        }
        part += sub[i];
        // The trail byte is taken with its lead byte, even when it is 0x5C. A lead byte at the
        // very end is kept alone.
        if (cp932::IsLeadByte(static_cast<unsigned char>(sub[i])) && i + 1 < sub.size()) part += sub[++i];
    }
    return key;
}

}  // namespace

LONG RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD /*ulOptions*/, REGSAM samDesired, PHKEY phkResult) {
    // The handle is nulled first, so the caller sees null after every later failure.
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    std::optional<Key> base = Resolve(hKey);
    if (!base) return ERROR_INVALID_HANDLE;
    std::optional<Key> key = SubKey(*base, lpSubKey);
    if (!key) return ERROR_INVALID_PARAMETER;
    // The backend only reports whether the key exists; a handle is made only after success.
    const LONG result = regkey::Open(*key);
    if (result != ERROR_SUCCESS) return result;
    *phkResult = NewHandle(*key, samDesired);
    return ERROR_SUCCESS;
}

LONG RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD /*Reserved*/, LPSTR /*lpClass*/, DWORD dwOptions,
                     REGSAM samDesired, LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/, PHKEY phkResult,
                     LPDWORD lpdwDisposition) {
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    // Only non-volatile keys are accepted, matching what both backends can keep.
    if (dwOptions != REG_OPTION_NON_VOLATILE) return ERROR_INVALID_PARAMETER;
    std::optional<Key> base = Resolve(hKey);
    if (!base) return ERROR_INVALID_HANDLE;
    std::optional<Key> key = SubKey(*base, lpSubKey);
    if (!key) return ERROR_INVALID_PARAMETER;
    DWORD dwDisposition = REG_OPENED_EXISTING_KEY;
    const LONG result = regkey::Create(*key, dwDisposition);
    if (result != ERROR_SUCCESS) return result;
    // The disposition is written only on success.
    if (lpdwDisposition) *lpdwDisposition = dwDisposition;
    *phkResult = NewHandle(*key, samDesired);
    return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                      LPDWORD lpcbData) {
    std::optional<Key> key = Resolve(hKey);
    if (!key) return ERROR_INVALID_HANDLE;
    // The access check uses the mask given when the handle was opened, not a mask on the stored
    // key.
    if (!(key->samDesired & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    if (lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
    const std::string name = lpValueName ? lpValueName : "";
    // A name the store cannot keep cannot exist there, so a query reports it as not found.
    if (!regkey::CanKeep(name)) return ERROR_FILE_NOT_FOUND;
    DWORD dwType = 0;
    std::string data;
    const LONG result = regkey::Query(*key, name, dwType, data);
    if (result != ERROR_SUCCESS) return result;
    if (lpType) *lpType = dwType;
    const DWORD cbValue = static_cast<DWORD>(data.size());
    // A size query: no buffer, only the length is returned.
    if (!lpData) {
        if (lpcbData) *lpcbData = cbValue;
        return ERROR_SUCCESS;
    }
    // For a 10-byte value with *lpcbData of 8, the result is ERROR_MORE_DATA, *lpcbData becomes 10
    // and the buffer is left untouched.
    if (cbValue > *lpcbData) {
        *lpcbData = cbValue;
        return ERROR_MORE_DATA;
    }
    if (cbValue > 0) std::memcpy(lpData, data.data(), cbValue);
    *lpcbData = cbValue;
    return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD /*Reserved*/, DWORD dwType, const BYTE* lpData, DWORD cbData) {
    std::optional<Key> key = Resolve(hKey);
    if (!key) return ERROR_INVALID_HANDLE;
    if (!(key->samDesired & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    // Null data with zero length stores an empty value.
    if (!lpData && cbData > 0) return ERROR_INVALID_PARAMETER;
    const std::string name = lpValueName ? lpValueName : "";
    // Unlike a query, setting an unkeepable name is refused as a bad argument.
    if (!regkey::CanKeep(name)) return ERROR_INVALID_PARAMETER;
    const std::string data = cbData > 0 ? std::string(reinterpret_cast<const char*>(lpData), cbData) : std::string();
    return regkey::Set(*key, name, dwType, data);
}

LONG RegCloseKey(HKEY hKey) {
    // Roots are never recorded, so closing one succeeds and does nothing.
    if (IsRoot(hKey)) return ERROR_SUCCESS;
    const Key* pKey = reinterpret_cast<const Key*>(hKey);
    std::lock_guard<std::mutex> lock(g_handlesMutex);
    // An unknown or already closed handle is not in the set, so a second close returns an error
    // instead of freeing the Key twice.
    if (!g_handles.erase(pKey)) return ERROR_INVALID_HANDLE;
    delete pKey;
    return ERROR_SUCCESS;
}
