// The registry calls as the program makes them, on whichever backend the
// build has.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/registry/Registry.h"
#include "tests/registry/RegistryFixture.h"

// Only names the suite; every test below runs on RegistryFixture unchanged.
class Registry : public RegistryFixture {};

TEST_F(Registry, CreatingAKeyMakesItsParentsAndNamesIgnoreCase) {
    CKey key;
    DWORD dwDisposition = 0;
    // The first Create must report REG_CREATED_NEW_KEY, so each test has to start without the key;
    // after it, both Zandowa and Zandowa\config must exist.
    ASSERT_EQ(Create(key, kKey, &dwDisposition), ERROR_SUCCESS);
    EXPECT_EQ(dwDisposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));

    CKey parent, other;
    // The parent made on the way opens on its own, and the key opens when its path is spelled in
    // another case than at creation.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "Zandowa", 0, KEY_READ, &parent), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "ZANDOWA\\Config", 0, KEY_READ, &other), ERROR_SUCCESS);

    CKey again;
    // A third casing finds the same key: the disposition must be REG_OPENED_EXISTING_KEY, which a
    // case-sensitive lookup would turn into REG_CREATED_NEW_KEY.
    ASSERT_EQ(Create(again, "zandowa\\CONFIG", &dwDisposition), ERROR_SUCCESS);
    EXPECT_EQ(dwDisposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
}

TEST_F(Registry, OpensSubkeysOfAnOpenKey) {
    CKey key, parent, child, self;
    ASSERT_EQ(Create(key, kKey), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "Zandowa", 0, KEY_ALL_ACCESS, &parent), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyExA(parent, "config", 0, KEY_ALL_ACCESS, &child), ERROR_SUCCESS);
    // The value written through child is read through key, so a relative open and the full-path
    // Create reach one key.
    ASSERT_EQ(SetText(child, "v", std::string("x") + '\0'), ERROR_SUCCESS);
    EXPECT_EQ(ReadValue(key, "v").data, std::string("x") + '\0');
    // A null subkey opens the key itself again, and the value name V finds v, so value names
    // ignore case as key names do.
    ASSERT_EQ(RegOpenKeyExA(child, nullptr, 0, KEY_READ, &self), ERROR_SUCCESS);
    EXPECT_EQ(ReadValue(self, "V").data, std::string("x") + '\0');
    CKey missing;
    EXPECT_EQ(RegOpenKeyExA(parent, "other", 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);
}

// The second byte of some double-byte characters is the backslash's byte; it
// ends no component of a key path.
TEST_F(Registry, ABackslashByteInsideACharacterSeparatesNothing) {
    // Each case gives a full path and the same key split into a parent opened from the root and a
    // child opened below it, so the byte inside a character is tested in both kinds of open.
    struct Case {
        const char* path;
        const char* parent;
        const char* child;  // below the parent
    } cases[] = {
        {"Zandowa\\\x83\x5C", "Zandowa", "\x83\x5C"},                                      // ソ
        {"Zandowa\\\x95\x5C\x8E\xA6\\sub", "Zandowa\\\x95\x5C\x8E\xA6", "sub"},            // 表示
        {"Zandowa\\\x95\x5C\x8E\xA6\\\x83\x5C", "Zandowa", "\x95\x5C\x8E\xA6\\\x83\x5C"},  // 表示\ソ
    };
    for (const Case& c : cases) {
        // The stored text is the path with its NUL, so reading it back through the two-step open
        // proves that open reached the key Create made.
        const std::string text = std::string(c.path) + '\0';
        CKey key;
        ASSERT_EQ(Create(key, c.path), ERROR_SUCCESS) << c.path;
        ASSERT_EQ(SetText(key, "v", text), ERROR_SUCCESS) << c.path;
        CKey parent, child;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, c.parent, 0, KEY_READ, &parent), ERROR_SUCCESS) << c.path;
        ASSERT_EQ(RegOpenKeyExA(parent, c.child, 0, KEY_READ, &child), ERROR_SUCCESS) << c.path;
        EXPECT_EQ(ReadValue(child, "v").data, text) << c.path;
    }
}

TEST_F(Registry, QueryGivesSizeTypeAndDataAndLeavesAShortBufferAlone) {
    CKey key;
    ASSERT_EQ(Create(key, kKey), ERROR_SUCCESS);
    // Three double-byte characters are six bytes; with the NUL the reported size must be 7,
    // counting bytes, not characters.
    const std::string text = std::string("\x83\x65\x83\x58\x83\x67", 6) + '\0';  // テスト
    ASSERT_EQ(SetText(key, "name", text), ERROR_SUCCESS);

    DWORD dwType = 0, cbData = 0;
    // With no buffer the call reports only the type and size, and NAME finds the value stored as
    // name.
    EXPECT_EQ(RegQueryValueExA(key, "NAME", nullptr, &dwType, nullptr, &cbData), ERROR_SUCCESS);
    EXPECT_EQ(dwType, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(cbData, 7u);

    BYTE buf[16];
    std::memset(buf, 0xAA, sizeof buf);
    // A buffer one byte short gives ERROR_MORE_DATA with the needed size and the type, and the
    // 0xAA fill shows nothing at all was copied into it.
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

    // Both a missing name and a null name fail while the key has no default value; once one is set
    // under a null name, the empty name finds it.
    EXPECT_EQ(RegQueryValueExA(key, "other", nullptr, nullptr, nullptr, &cbData), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueExA(key, nullptr, nullptr, nullptr, nullptr, &cbData), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(RegSetValueExA(key, nullptr, 0, REG_BINARY, buf, 2), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExA(key, "", nullptr, &dwType, nullptr, &cbData), ERROR_SUCCESS);
    EXPECT_EQ(cbData, 2u);
    EXPECT_EQ(dwType, static_cast<DWORD>(REG_BINARY));
}

TEST_F(Registry, GivesBackTheBytesOfEveryType) {
    // Text with and without its NUL, empty text, the fixed-size types, a type number no constant
    // names and a double-byte value name must each come back with exact type and bytes, nothing
    // added, trimmed or converted.
    struct Case {
        const char* name;
        DWORD type;
        std::string data;
    } cases[] = {
        {"text", REG_SZ, std::string("\xB1\xB2 \x95\x5C\x8E\xA6", 7) + '\0'},  // ｱｲ 表示
        {"expandable", REG_EXPAND_SZ, std::string("%TEMP%\\\x83\x65", 9) + '\0'},
        {"list", REG_MULTI_SZ, std::string("a\0\x83\x65\0\0", 6)},
        {"text without end", REG_SZ, "ab"},
        {"empty text", REG_SZ, ""},
        {"binary", REG_BINARY, std::string("\x81\x00\xFF\x80", 4)},
        {"dword", REG_DWORD, std::string("\x3c\0\0\0", 4)},
        {"qword", REG_QWORD, std::string("\1\2\3\4\5\6\7\x80", 8)},
        {"other type", 0x1234, std::string("\xFF\xFE\x81", 3)},
        {"\x96\xBC\x91\x4F", REG_DWORD, std::string("\1\0\0\0", 4)},  // 名前
    };
    CKey key;
    ASSERT_EQ(Create(key, kKey), ERROR_SUCCESS);
    for (const Case& c : cases)
        ASSERT_EQ(RegSetValueExA(key, c.name, 0, c.type, reinterpret_cast<const BYTE*>(c.data.data()),
                                 static_cast<DWORD>(c.data.size())),
                  ERROR_SUCCESS)
            << c.name;
    // Reading through a handle opened afresh shows the values belong to the key, not to the handle
    // they were written through.
    CKey reopened;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, kKey, 0, KEY_READ, &reopened), ERROR_SUCCESS);
    for (const Case& c : cases) {
        ValueRead r = ReadValue(reopened, c.name);
        EXPECT_EQ(r.result, ERROR_SUCCESS) << c.name;
        EXPECT_EQ(r.type, c.type) << c.name;
        EXPECT_EQ(r.data, c.data) << c.name;
    }
}

TEST_F(Registry, RefusesWhatItCannotDo) {
    CKey missing;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, kKey, 0, KEY_ALL_ACCESS, &missing), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(static_cast<HKEY>(missing), nullptr);

    CKey key;
    ASSERT_EQ(Create(key, kKey), ERROR_SUCCESS);
    // Rights asked for at open are enforced: a KEY_READ handle cannot set a value and a KEY_WRITE
    // handle cannot query one.
    CKey readOnly;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, kKey, 0, KEY_READ, &readOnly), ERROR_SUCCESS);
    EXPECT_EQ(SetText(readOnly, "v", std::string("x") + '\0'), ERROR_ACCESS_DENIED);
    CKey writeOnly;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, kKey, 0, KEY_WRITE, &writeOnly), ERROR_SUCCESS);
    DWORD cbData = 0;
    EXPECT_EQ(RegQueryValueExA(writeOnly, "v", nullptr, nullptr, nullptr, &cbData), ERROR_ACCESS_DENIED);

    HKEY hKey = nullptr;
    DWORD dw = 0;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "Zandowa\\Vol", 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &hKey, &dw),
              ERROR_INVALID_PARAMETER);
    // Paths with an empty component, from a doubled or a trailing separator, are refused rather
    // than tidied.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "Zandowa\\\\config", 0, KEY_READ, &hKey), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "Zandowa\\config\\", 0, KEY_READ, &hKey), ERROR_INVALID_PARAMETER);
    // The lone byte \x81 is refused as a key name and as a value name; ValueForms in RegStoreTest
    // shows the same byte counts as outside code page 932.
    EXPECT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "Zandowa\\\x81", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &hKey, &dw),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(SetText(key, "\x81", std::string("x") + '\0'), ERROR_INVALID_PARAMETER);

    // After a close the handle is dead: closing it again or querying through it gives
    // ERROR_INVALID_HANDLE, while closing the predefined root reports success.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, kKey, 0, KEY_READ, &hKey), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(hKey), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExA(hKey, "v", nullptr, nullptr, nullptr, &cbData), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(HKEY_CLASSES_ROOT), ERROR_SUCCESS);
}

TEST_F(Registry, AKeyRemovedMeanwhileIsNotBroughtBack) {
    CKey key;
    ASSERT_EQ(Create(key, kKey), ERROR_SUCCESS);
    ASSERT_EQ(SetText(key, "v", std::string("x") + '\0'), ERROR_SUCCESS);
    // The keys go away while key is still open; reads and writes through it then give
    // ERROR_KEY_DELETED, and the final open shows the refused write did not make the key again.
    RemoveProgramKeys();
    DWORD cbData = 0;
    EXPECT_EQ(RegQueryValueExA(key, "v", nullptr, nullptr, nullptr, &cbData), ERROR_KEY_DELETED);
    EXPECT_EQ(SetText(key, "v", std::string("y") + '\0'), ERROR_KEY_DELETED);
    CKey gone;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, kKey, 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
}
