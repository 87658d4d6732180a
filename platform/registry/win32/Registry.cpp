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
#include <string>

#include "platform/base/CodePage.h"
#include "platform/registry/KeyHandles.h"
#include "platform/registry/win32/SystemKey.h"

namespace {

using regkey::Key;

std::wstring Wide(const std::string& cp) {
    const std::u16string utf16 = cp932::ToUtf16(cp);
    return std::wstring(utf16.begin(), utf16.end());
}

// The key's path below its root as the system names it.
std::wstring Path(const Key& key) {
    std::wstring strPath;
    for (const std::string& part : key.path) strPath += (strPath.empty() ? L"" : L"\\") + Wide(part);
    return strPath;
}

std::wstring UserClasses(const std::wstring& strPath) {
    return strPath.empty() ? L"Software\\Classes" : L"Software\\Classes\\" + strPath;
}

LONG OpenToRead(const Key& key, CSystemKey& sys) {
    if (key.hRoot == HKEY_CLASSES_ROOT) {
        LONG result = sys.Open(HKEY_CURRENT_USER, UserClasses(Path(key)), KEY_QUERY_VALUE);
        if (result != ERROR_FILE_NOT_FOUND) return result;
    }
    return sys.Open(key.hRoot, Path(key), KEY_QUERY_VALUE);
}

LONG OpenToWrite(const Key& key, CSystemKey& sys) {
    if (key.hRoot == HKEY_CLASSES_ROOT) return sys.Create(HKEY_CURRENT_USER, UserClasses(Path(key)), KEY_SET_VALUE);
    return sys.Open(key.hRoot, Path(key), KEY_SET_VALUE);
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

bool regkey::CanKeep(const std::string& name) { return cp932::FromUtf16(cp932::ToUtf16(name)) == name; }

LONG regkey::Open(const Key& key) {
    CSystemKey sys;
    return OpenToRead(key, sys);
}

LONG regkey::Create(const Key& key, DWORD& dwDisposition) {
    CSystemKey sys;
    dwDisposition = REG_OPENED_EXISTING_KEY;
    LONG result = OpenToRead(key, sys);
    if (result == ERROR_FILE_NOT_FOUND) {
        const bool bClasses = key.hRoot == HKEY_CLASSES_ROOT;
        result = sys.Create(bClasses ? HKEY_CURRENT_USER : key.hRoot, bClasses ? UserClasses(Path(key)) : Path(key),
                            KEY_QUERY_VALUE, &dwDisposition);
    }
    return result;
}

LONG regkey::Query(const Key& key, const std::string& name, DWORD& dwType, std::string& data) {
    CSystemKey sys;
    LONG result = OpenToRead(key, sys);
    if (result == ERROR_FILE_NOT_FOUND) return ERROR_KEY_DELETED;
    if (result != ERROR_SUCCESS) return result;
    result = sys.Query(Wide(name), dwType, data);
    if (result != ERROR_SUCCESS) return result;
    if (IsText(dwType)) data = TextFromSystem(data);
    return ERROR_SUCCESS;
}

LONG regkey::Set(const Key& key, const std::string& name, DWORD dwType, const std::string& data) {
    // A key removed since it was opened is not brought back by a write.
    CSystemKey existing;
    LONG result = OpenToRead(key, existing);
    if (result == ERROR_FILE_NOT_FOUND) return ERROR_KEY_DELETED;
    if (result != ERROR_SUCCESS) return result;
    CSystemKey sys;
    result = OpenToWrite(key, sys);
    if (result != ERROR_SUCCESS) return result;
    return sys.Set(Wide(name), dwType, IsText(dwType) ? TextToSystem(data) : data);
}
