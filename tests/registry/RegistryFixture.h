// Every test of the settings store starts from a store that holds none of
// the program's keys, and leaves none behind. What that takes is the
// backend's: its test folder defines these.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/registry/Registry.h"

class RegistryFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Takes the program's keys away, as another program might while a test
    // holds one of them open.
    void RemoveProgramKeys();
};

const char kKey[] = "Zandowa\\config";

// A key held open for the length of a test.
class CKey {
public:
    CKey() = default;
    ~CKey() {
        if (m_hKey) RegCloseKey(m_hKey);
    }
    CKey(const CKey&) = delete;
    CKey& operator=(const CKey&) = delete;
    HKEY* operator&() { return &m_hKey; }
    operator HKEY() const { return m_hKey; }

private:
    HKEY m_hKey = nullptr;
};

inline LONG Create(CKey& key, LPCSTR sub, DWORD* pDisposition = nullptr) {
    DWORD dw = 0;
    return RegCreateKeyExA(HKEY_CLASSES_ROOT, sub, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                           pDisposition ? pDisposition : &dw);
}

inline LONG SetText(HKEY hKey, LPCSTR name, const std::string& textWithNul) {
    return RegSetValueExA(hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(textWithNul.data()),
                          static_cast<DWORD>(textWithNul.size()));
}

// A value's type and bytes, or the result when it cannot be read.
struct ValueRead {
    LONG result;
    DWORD type;
    std::string data;
};

inline ValueRead ReadValue(HKEY hKey, LPCSTR name) {
    ValueRead r{ERROR_SUCCESS, 0, std::string()};
    DWORD cbData = 0;
    r.result = RegQueryValueExA(hKey, name, nullptr, &r.type, nullptr, &cbData);
    if (r.result != ERROR_SUCCESS) return r;
    r.data.assign(cbData, '\0');
    r.result = RegQueryValueExA(hKey, name, nullptr, &r.type, reinterpret_cast<BYTE*>(&r.data[0]), &cbData);
    r.data.resize(cbData);
    return r;
}

// A value as a test stores it or expects it.
struct StoredValue {
    const char* name;
    DWORD type;
    std::string data;
};

// A DWORD's four bytes, low-order byte first.
inline std::string Dword(uint32_t dw) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>(dw >> (8 * i));
    return s;
}

// Stores the values under kKey, making it when it is missing.
inline void StoreValues(const std::vector<StoredValue>& values) {
    CKey key;
    ASSERT_EQ(Create(key, kKey), ERROR_SUCCESS);
    for (const StoredValue& v : values)
        ASSERT_EQ(RegSetValueExA(key, v.name, 0, v.type, reinterpret_cast<const BYTE*>(v.data.data()),
                                 static_cast<DWORD>(v.data.size())),
                  ERROR_SUCCESS);
}
