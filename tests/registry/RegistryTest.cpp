#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "StoreFixture.h"
#include "platform/registry/Registry.h"

namespace {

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

LONG Create(CKey& key, LPCSTR sub, DWORD* pDisposition = nullptr) {
    DWORD dw = 0;
    return RegCreateKeyExA(HKEY_CLASSES_ROOT, sub, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                           pDisposition ? pDisposition : &dw);
}

LONG SetText(HKEY hKey, LPCSTR name, const std::string& textWithNul) {
    return RegSetValueExA(hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(textWithNul.data()),
                          static_cast<DWORD>(textWithNul.size()));
}

}  // namespace

class RegistryStore : public StoreFixture {};

TEST_F(RegistryStore, CreatingAKeyMakesItsParentsAndAPrivateFolder) {
    CKey key;
    DWORD dwDisposition = 0;
    ASSERT_EQ(Create(key, kKey, &dwDisposition), ERROR_SUCCESS);
    EXPECT_EQ(dwDisposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    EXPECT_EQ(ReadStore(),
              "Windows Registry Editor Version 5.00\n\n[HKEY_CLASSES_ROOT\\Zandowa]\n\n"
              "[HKEY_CLASSES_ROOT\\Zandowa\\config]\n\n");

    struct stat st;
    ASSERT_EQ(stat(StoreDir().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Only the store itself: the temporary file was renamed into place.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(StoreDir()), {}), 1);

    CKey parent, other;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "Zandowa", 0, KEY_READ, &parent), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "ZANDOWA\\Config", 0, KEY_READ, &other), ERROR_SUCCESS);

    std::string before = *ReadStore();
    CKey again;
    ASSERT_EQ(Create(again, "zandowa\\CONFIG", &dwDisposition), ERROR_SUCCESS);
    EXPECT_EQ(dwDisposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    EXPECT_EQ(ReadStore(), before);
}

TEST_F(RegistryStore, OpensSubkeysOfAnOpenKey) {
    CKey key, parent, child;
    ASSERT_EQ(Create(key, kKey), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "Zandowa", 0, KEY_ALL_ACCESS, &parent), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyExA(parent, "config", 0, KEY_ALL_ACCESS, &child), ERROR_SUCCESS);
    ASSERT_EQ(SetText(child, "v", std::string("x") + '\0'), ERROR_SUCCESS);
    EXPECT_NE(ReadStore()->find("[HKEY_CLASSES_ROOT\\Zandowa\\config]\n\"v\"=\"x\"\n"), std::string::npos);
}

TEST_F(RegistryStore, QueryGivesSizeTypeAndDataAndLeavesAShortBufferAlone) {
    CKey key;
    ASSERT_EQ(Create(key, kKey), ERROR_SUCCESS);
    const std::string text = std::string("\x83\x65\x83\x58\x83\x67", 6) + '\0';  // テスト
    ASSERT_EQ(SetText(key, "name", text), ERROR_SUCCESS);
    EXPECT_NE(ReadStore()->find("\"name\"=\"テスト\"\n"), std::string::npos);

    DWORD dwType = 0, cbData = 0;
    EXPECT_EQ(RegQueryValueExA(key, "NAME", nullptr, &dwType, nullptr, &cbData), ERROR_SUCCESS);
    EXPECT_EQ(dwType, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(cbData, 7u);

    BYTE buf[16];
    std::memset(buf, 0xAA, sizeof buf);
    cbData = 6;
    dwType = 0;
    EXPECT_EQ(RegQueryValueExA(key, "name", nullptr, &dwType, buf, &cbData), ERROR_MORE_DATA);
    EXPECT_EQ(cbData, 7u);
    EXPECT_EQ(dwType, static_cast<DWORD>(REG_SZ));
    for (BYTE b : buf) EXPECT_EQ(b, 0xAA);

    cbData = sizeof buf;
    EXPECT_EQ(RegQueryValueExA(key, "name", nullptr, nullptr, buf, &cbData), ERROR_SUCCESS);
    EXPECT_EQ(cbData, 7u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 7), text);
    EXPECT_EQ(buf[7], 0xAA);

    EXPECT_EQ(RegQueryValueExA(key, "other", nullptr, nullptr, nullptr, &cbData), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, nullptr, nullptr, &cbData), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(RegSetValueExA(key, nullptr, 0, REG_BINARY, buf, 2), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExA(key, "", nullptr, &dwType, nullptr, &cbData), ERROR_SUCCESS);
    EXPECT_EQ(cbData, 2u);
    EXPECT_NE(ReadStore()->find("@=hex:83,65\n"), std::string::npos);
}

TEST_F(RegistryStore, RefusesWhatItCannotDo) {
    CKey missing;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, kKey, 0, KEY_ALL_ACCESS, &missing), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(static_cast<HKEY>(missing), nullptr);

    CKey key;
    ASSERT_EQ(Create(key, kKey), ERROR_SUCCESS);
    CKey readOnly;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, kKey, 0, KEY_READ, &readOnly), ERROR_SUCCESS);
    EXPECT_EQ(SetText(readOnly, "v", std::string("x") + '\0'), ERROR_ACCESS_DENIED);
    CKey writeOnly;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, kKey, 0, KEY_WRITE, &writeOnly), ERROR_SUCCESS);
    DWORD cbData = 0;
    EXPECT_EQ(RegQueryValueExA(writeOnly, "v", nullptr, nullptr, nullptr, &cbData), ERROR_ACCESS_DENIED);

    HKEY hKey = nullptr;
    DWORD dw = 0;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "Vol", 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                              &hKey, &dw),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "Zandowa\\\\config", 0, KEY_READ, &hKey), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "a\nb", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &hKey, &dw),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(SetText(key, "\x81", std::string("x") + '\0'), ERROR_INVALID_PARAMETER);

    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, kKey, 0, KEY_READ, &hKey), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(hKey), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExA(hKey, "v", nullptr, nullptr, nullptr, &cbData), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(HKEY_CLASSES_ROOT), ERROR_SUCCESS);
}

TEST_F(RegistryStore, SeesAnotherWriterBetweenCalls) {
    CKey key;
    ASSERT_EQ(Create(key, kKey), ERROR_SUCCESS);
    WriteStore("Windows Registry Editor Version 5.00\n\n[HKEY_CLASSES_ROOT\\Zandowa\\config]\n\"sec\"=dword:00000005\n");
    DWORD dwData = 0, cbData = sizeof dwData;
    ASSERT_EQ(RegQueryValueExA(key, "sec", nullptr, nullptr, reinterpret_cast<BYTE*>(&dwData), &cbData),
              ERROR_SUCCESS);
    EXPECT_EQ(dwData, 5u);

    WriteStore("Windows Registry Editor Version 5.00\n\n[HKEY_CLASSES_ROOT\\Other]\n");
    EXPECT_EQ(RegQueryValueExA(key, "sec", nullptr, nullptr, nullptr, &cbData), ERROR_KEY_DELETED);
    EXPECT_EQ(SetText(key, "v", std::string("x") + '\0'), ERROR_KEY_DELETED);
    EXPECT_EQ(ReadStore(), "Windows Registry Editor Version 5.00\n\n[HKEY_CLASSES_ROOT\\Other]\n");
}

TEST_F(RegistryStore, NeverWritesOverADamagedFile) {
    CKey key;
    ASSERT_EQ(Create(key, kKey), ERROR_SUCCESS);
    const std::string damaged = "Windows Registry Editor Version 5.00\n\n[HKEY_CLASSES_ROOT\\Zandowa\\config]\n"
                                "\"sec\"=dword:not a number\n";
    WriteStore(damaged);

    CKey opened, created;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, kKey, 0, KEY_ALL_ACCESS, &opened), ERROR_REGISTRY_CORRUPT);
    EXPECT_EQ(Create(created, "Zandowa\\new"), ERROR_REGISTRY_CORRUPT);
    EXPECT_EQ(SetText(key, "v", std::string("x") + '\0'), ERROR_REGISTRY_CORRUPT);
    DWORD cbData = 0;
    EXPECT_EQ(RegQueryValueExA(key, "sec", nullptr, nullptr, nullptr, &cbData), ERROR_REGISTRY_CORRUPT);
    EXPECT_EQ(ReadStore(), damaged);
}

TEST_F(RegistryStore, RefusesToGrowTheFilePastWhatItWouldReadBack) {
    CKey key;
    ASSERT_EQ(Create(key, kKey), ERROR_SUCCESS);
    std::string before = *ReadStore();
    std::string big(400 * 1024, '\x5a');
    EXPECT_EQ(RegSetValueExA(key, "big", 0, REG_BINARY, reinterpret_cast<const BYTE*>(big.data()),
                             static_cast<DWORD>(big.size())),
              ERROR_CANTWRITE);
    EXPECT_EQ(ReadStore(), before);
    // A value that fits is still written and read back whole.
    big.resize(200 * 1024);
    ASSERT_EQ(RegSetValueExA(key, "big", 0, REG_BINARY, reinterpret_cast<const BYTE*>(big.data()),
                             static_cast<DWORD>(big.size())),
              ERROR_SUCCESS);
    std::string back(big.size(), '\0');
    DWORD cbData = static_cast<DWORD>(back.size());
    ASSERT_EQ(RegQueryValueExA(key, "big", nullptr, nullptr, reinterpret_cast<BYTE*>(&back[0]), &cbData),
              ERROR_SUCCESS);
    EXPECT_EQ(back, big);
}
