#include "platform/registry/win32/SystemKey.h"

CSystemKey::~CSystemKey() { Close(); }

void CSystemKey::Close() {
    if (m_hKey) RegCloseKey(m_hKey);
    m_hKey = nullptr;
}

LONG CSystemKey::Open(HKEY hRoot, const std::wstring& strPath, REGSAM samDesired) {
    Close();
    return RegOpenKeyExW(hRoot, strPath.c_str(), 0, samDesired, &m_hKey);
}

LONG CSystemKey::Create(HKEY hRoot, const std::wstring& strPath, REGSAM samDesired, DWORD* pdwDisposition) {
    Close();
    return RegCreateKeyExW(hRoot, strPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, samDesired, nullptr, &m_hKey,
                           pdwDisposition);
}

LONG CSystemKey::Query(const std::wstring& strName, DWORD& dwType, std::string& data) const {
    // The value may grow between asking its size and reading it.
    LONG result;
    do {
        DWORD cbData = 0;
        result = RegQueryValueExW(m_hKey, strName.c_str(), nullptr, &dwType, nullptr, &cbData);
        if (result != ERROR_SUCCESS) return result;
        data.assign(cbData, '\0');
        result =
            RegQueryValueExW(m_hKey, strName.c_str(), nullptr, &dwType, reinterpret_cast<BYTE*>(&data[0]), &cbData);
        if (result == ERROR_SUCCESS) data.resize(cbData);
    } while (result == ERROR_MORE_DATA);
    return result;
}

LONG CSystemKey::Set(const std::wstring& strName, DWORD dwType, const std::string& data) const {
    // Text whose last character is not NUL but is followed by one in memory
    // is taken to have forgotten its NUL, and the system stores that too (NT
    // does so, and Wine after it). The string's own terminator is such a NUL
    // whenever the byte after it happens to be 0: a character that is not
    // NUL after the end keeps the value to its bytes.
    std::string bytes = data;
    bytes.append(2, '\xFF');
    return RegSetValueExW(m_hKey, strName.c_str(), 0, dwType, reinterpret_cast<const BYTE*>(bytes.data()),
                          static_cast<DWORD>(data.size()));
}
