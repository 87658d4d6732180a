// A key of the system's registry, reached through the wide functions and
// closed with the object. The layer's registry functions (Registry.cpp) stand
// behind the system's narrow names, so the calls to the system live here, in
// a file that does not see those names.
#pragma once

#include <string>

#include "platform/base/Types.h"

class CSystemKey {
public:
    CSystemKey() = default;
    ~CSystemKey();
    CSystemKey(const CSystemKey&) = delete;
    CSystemKey& operator=(const CSystemKey&) = delete;

    // Results are the system's.
    LONG Open(HKEY hRoot, const std::wstring& strPath, REGSAM samDesired);
    LONG Create(HKEY hRoot, const std::wstring& strPath, REGSAM samDesired, DWORD* pdwDisposition = nullptr);

    // The whole value, however long, as the system keeps it.
    LONG Query(const std::wstring& strName, DWORD& dwType, std::string& data) const;
    LONG Set(const std::wstring& strName, DWORD dwType, const std::string& data) const;

private:
    void Close();

    HKEY m_hKey = nullptr;
};
