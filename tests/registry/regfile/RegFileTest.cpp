// What the file store alone shows: the file itself, its folder, another
// writer of it, and what it cannot hold.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/registry/Registry.h"
#include "tests/registry/regfile/StoreFixture.h"

class RegistryStore : public StoreFixture {};

TEST_F(RegistryStore, CreatingAKeyWritesItsParentsIntoAPrivateFolder) {
    CKey key;
    // Creating kKey writes a section for the parent Zandowa as well as for config, each followed
    // by a blank line, and no values.
    ASSERT_EQ(Create(key, kKey), ERROR_SUCCESS);
    EXPECT_EQ(ReadStore(),
              "Windows Registry Editor Version 5.00\n\n[HKEY_CLASSES_ROOT\\Zandowa]\n\n"
              "[HKEY_CLASSES_ROOT\\Zandowa\\config]\n\n");

    struct stat st;
    // The zandowa folder is made owner-only, mode 0700.
    ASSERT_EQ(stat(StoreDir().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Only the store itself: the temporary file was renamed into place.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(StoreDir()), {}), 1);

    std::string before = *ReadStore();
    CKey again;
    DWORD dwDisposition = 0;
    // Opening an existing key through Create must leave the file byte for byte as it was.
    ASSERT_EQ(Create(again, "zandowa\\CONFIG", &dwDisposition), ERROR_SUCCESS);
    EXPECT_EQ(dwDisposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    EXPECT_EQ(ReadStore(), before);
}

TEST_F(RegistryStore, ValuesStandInTheFileAsRegeditWritesThem) {
    CKey key, parent, child;
    ASSERT_EQ(Create(key, kKey), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "Zandowa", 0, KEY_ALL_ACCESS, &parent), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyExA(parent, "config", 0, KEY_ALL_ACCESS, &child), ERROR_SUCCESS);
    ASSERT_EQ(SetText(child, "v", std::string("x") + '\0'), ERROR_SUCCESS);
    // A value set through a relative handle lands under the key's full path in the file, in
    // regedit's quoted form.
    EXPECT_NE(ReadStore()->find("[HKEY_CLASSES_ROOT\\Zandowa\\config]\n\"v\"=\"x\"\n"), std::string::npos);

    ASSERT_EQ(SetText(key, "name", std::string("\x83\x65\x83\x58\x83\x67", 6) + '\0'), ERROR_SUCCESS);
    // Text in code page 932 stands in the file as readable quoted characters, while the default
    // value, named @, is written as plain hex: when binary.
    EXPECT_NE(ReadStore()->find("\"name\"=\"テスト\"\n"), std::string::npos);
    const BYTE bytes[] = {0x83, 0x65};
    ASSERT_EQ(RegSetValueExA(key, nullptr, 0, REG_BINARY, bytes, 2), ERROR_SUCCESS);
    EXPECT_NE(ReadStore()->find("@=hex:83,65\n"), std::string::npos);
}

TEST_F(RegistryStore, RefusesNamesTheFileCannotHold) {
    HKEY hKey = nullptr;
    DWORD dw = 0;
    // A line break in a key name or a value name is refused, since the name could not stand on one
    // line of the file.
    EXPECT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "a\nb", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                              &hKey, &dw),
              ERROR_INVALID_PARAMETER);
    CKey key;
    ASSERT_EQ(Create(key, kKey), ERROR_SUCCESS);
    EXPECT_EQ(SetText(key, "a\rb", std::string("x") + '\0'), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryStore, SeesAnotherWriterBetweenCalls) {
    CKey key;
    ASSERT_EQ(Create(key, kKey), ERROR_SUCCESS);
    // Another writer replaces the file behind the open handle, and the next query returns the new
    // 5, so calls read the file again rather than keep a copy.
    WriteStore(
        "Windows Registry Editor Version 5.00\n\n[HKEY_CLASSES_ROOT\\Zandowa\\config]\n\"sec\"=dword:00000005\n");
    DWORD dwData = 0, cbData = sizeof dwData;
    ASSERT_EQ(RegQueryValueExA(key, "sec", nullptr, nullptr, reinterpret_cast<BYTE*>(&dwData), &cbData), ERROR_SUCCESS);
    EXPECT_EQ(dwData, 5u);

    // Once the other writer has dropped the key, the handle reports ERROR_KEY_DELETED, and the
    // refused write leaves that writer's file untouched.
    WriteStore("Windows Registry Editor Version 5.00\n\n[HKEY_CLASSES_ROOT\\Other]\n");
    EXPECT_EQ(RegQueryValueExA(key, "sec", nullptr, nullptr, nullptr, &cbData), ERROR_KEY_DELETED);
    EXPECT_EQ(SetText(key, "v", std::string("x") + '\0'), ERROR_KEY_DELETED);
    EXPECT_EQ(ReadStore(), "Windows Registry Editor Version 5.00\n\n[HKEY_CLASSES_ROOT\\Other]\n");
}

TEST_F(RegistryStore, NeverWritesOverADamagedFile) {
    CKey key;
    ASSERT_EQ(Create(key, kKey), ERROR_SUCCESS);
    const std::string damaged =
        "Windows Registry Editor Version 5.00\n\n[HKEY_CLASSES_ROOT\\Zandowa\\config]\n"
        "\"sec\"=dword:not a number\n";
    // Every call below meets the damage and gives ERROR_REGISTRY_CORRUPT; none of them rewrites
    // the file to repair it.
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
    // A 400 KiB binary value is refused with ERROR_CANTWRITE, and the refusal leaves the file's
    // bytes as they were.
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
