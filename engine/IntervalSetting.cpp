#include "engine/IntervalSetting.h"

#include "platform/registry/Registry.h"
#include "res/Texts.h"

namespace {

const int kDefaultInterval = 60;

// The value is the interval's 32 bits, low-order byte first, whatever the
// machine's own byte order.
void ToBytes(int nInterval, BYTE (&data)[4]) {
    DWORD dw = static_cast<DWORD>(nInterval);
    for (int i = 0; i < 4; ++i) data[i] = static_cast<BYTE>(dw >> (8 * i));
}

int FromBytes(const BYTE (&data)[4]) {
    DWORD dw = 0;
    for (int i = 3; i >= 0; --i) dw = (dw << 8) | data[i];
    return static_cast<int>(dw);
}

BOOL CreateKey(HKEY& hKey) {
    DWORD dwDisposition;
    return RegCreateKeyExA(HKEY_CLASSES_ROOT, TXT_REG_KEY, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                           &hKey, &dwDisposition) == ERROR_SUCCESS;
}

void WriteDword(HKEY hKey, LPCTSTR lpszName, int nValue) {
    BYTE data[4];
    ToBytes(nValue, data);
    RegSetValueExA(hKey, lpszName, 0, REG_DWORD, data, sizeof data);
}

void WriteInterval(HKEY hKey, int nInterval) { WriteDword(hKey, TXT_REG_VALUE_SEC, nInterval); }

BOOL ReadFlag(HKEY hKey, LPCTSTR lpszName) {
    BYTE data[4] = {0, 0, 0, 0};
    DWORD dwType = REG_NONE;
    DWORD cbData = sizeof data;
    if (RegQueryValueExA(hKey, lpszName, nullptr, &dwType, data, &cbData) != ERROR_SUCCESS) return FALSE;
    return dwType == REG_DWORD && cbData == sizeof data && FromBytes(data) != 0;
}

// A rule that is on is stored as 1. One that is off is stored as 0 only
// where the store has the value already (the user turned it off): a user
// who never turned a rule on keeps a store with the interval alone, as the
// program wrote it before it had rules.
void WriteFlag(HKEY hKey, LPCTSTR lpszName, BOOL bOn) {
    DWORD cbData = 0;
    if (bOn || RegQueryValueExA(hKey, lpszName, nullptr, nullptr, nullptr, &cbData) == ERROR_SUCCESS)
        WriteDword(hKey, lpszName, bOn ? 1 : 0);
}

// Opens the key, making it when it is missing.
BOOL OpenOrCreateKey(HKEY& hKey) {
    return RegOpenKeyExA(HKEY_CLASSES_ROOT, TXT_REG_KEY, 0, KEY_ALL_ACCESS, &hKey) == ERROR_SUCCESS || CreateKey(hKey);
}

}  // namespace

int LoadInterval() {
    HKEY hKey;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, TXT_REG_KEY, 0, KEY_ALL_ACCESS, &hKey) == ERROR_SUCCESS) {
        // Shorter data fills only the low-order bytes; the rest stay zero.
        BYTE data[4] = {0, 0, 0, 0};
        DWORD dwType;
        DWORD cbData = sizeof data;
        int nInterval = kDefaultInterval;
        if (RegQueryValueExA(hKey, TXT_REG_VALUE_SEC, nullptr, &dwType, data, &cbData) == ERROR_SUCCESS)
            nInterval = FromBytes(data);
        RegCloseKey(hKey);
        return nInterval;
    }
    if (CreateKey(hKey)) {
        WriteInterval(hKey, kDefaultInterval);
        RegCloseKey(hKey);
    }
    return kDefaultInterval;
}

void SaveInterval(int nInterval) {
    HKEY hKey;
    if (!OpenOrCreateKey(hKey)) return;
    WriteInterval(hKey, nInterval);
    RegCloseKey(hKey);
}

CCompareRules LoadCompareRules() {
    CCompareRules rules;
    HKEY hKey;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, TXT_REG_KEY, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return rules;
    rules.bText = ReadFlag(hKey, TXT_REG_VALUE_TEXT);
    rules.bDigits = ReadFlag(hKey, TXT_REG_VALUE_DIGITS);
    RegCloseKey(hKey);
    return rules;
}

void SaveCompareRules(const CCompareRules& rules) {
    HKEY hKey;
    if (!OpenOrCreateKey(hKey)) return;
    WriteFlag(hKey, TXT_REG_VALUE_TEXT, rules.bText);
    WriteFlag(hKey, TXT_REG_VALUE_DIGITS, rules.bDigits);
    RegCloseKey(hKey);
}
