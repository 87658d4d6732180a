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

void WriteInterval(HKEY hKey, int nInterval) {
    BYTE data[4];
    ToBytes(nInterval, data);
    RegSetValueExA(hKey, TXT_REG_VALUE_SEC, 0, REG_DWORD, data, sizeof data);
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
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, TXT_REG_KEY, 0, KEY_ALL_ACCESS, &hKey) != ERROR_SUCCESS && !CreateKey(hKey))
        return;
    WriteInterval(hKey, nInterval);
    RegCloseKey(hKey);
}
