// The system's registry under the layer's calls: where the program's key
// lands, what it reads when the machine holds the key too, and names and
// texts in code page 932 whatever the system's code page (Wine's is 1252).
#include <gtest/gtest.h>

#include "engine/IntervalSetting.h"
#include "platform/registry/win32/SystemKey.h"
#include "tests/registry/RegistryFixture.h"

namespace {

const wchar_t kUserKey[] = L"Software\\Classes\\Zandowa\\config";
const wchar_t kMachineKey[] = L"Software\\Classes\\Zandowa\\config";

// A value as the system keeps it; the result when it cannot be read.
struct SystemValue {
    LONG result;
    DWORD type;
    std::string data;
};

SystemValue ReadSystem(HKEY hRoot, const std::wstring& path, const std::wstring& name) {
    SystemValue v{ERROR_SUCCESS, 0, std::string()};
    CSystemKey key;
    v.result = key.Open(hRoot, path, KEY_QUERY_VALUE);
    if (v.result == ERROR_SUCCESS) v.result = key.Query(name, v.type, v.data);
    return v;
}

std::string Utf16Bytes(const std::u16string& s) {
    return std::string(reinterpret_cast<const char*>(s.data()), s.size() * 2);
}

}  // namespace

class Classes : public RegistryFixture {};

TEST_F(Classes, TheIntervalIsWrittenToTheUsersClassesOnly) {
    SaveInterval(90);
    EXPECT_EQ(LoadInterval(), 90);
    SystemValue user = ReadSystem(HKEY_CURRENT_USER, kUserKey, L"sec");
    EXPECT_EQ(user.result, ERROR_SUCCESS);
    EXPECT_EQ(user.type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(user.data, Dword(90));
    CSystemKey machine;
    EXPECT_EQ(machine.Open(HKEY_LOCAL_MACHINE, L"Software\\Classes\\Zandowa", KEY_QUERY_VALUE), ERROR_FILE_NOT_FOUND);
}

TEST_F(Classes, TheMachinesValueIsReadUntilTheUserHasOne) {
    CSystemKey machine;
    if (machine.Create(HKEY_LOCAL_MACHINE, kMachineKey, KEY_SET_VALUE) != ERROR_SUCCESS)
        GTEST_SKIP() << "this user may not write the machine's classes";
    ASSERT_EQ(machine.Set(L"sec", REG_DWORD, Dword(120)), ERROR_SUCCESS);

    EXPECT_EQ(LoadInterval(), 120);
    CSystemKey user;
    EXPECT_EQ(user.Open(HKEY_CURRENT_USER, L"Software\\Classes\\Zandowa", KEY_QUERY_VALUE), ERROR_FILE_NOT_FOUND);

    SaveInterval(30);
    EXPECT_EQ(LoadInterval(), 30);
    EXPECT_EQ(ReadSystem(HKEY_CURRENT_USER, kUserKey, L"sec").data, Dword(30));
    EXPECT_EQ(ReadSystem(HKEY_LOCAL_MACHINE, kMachineKey, L"sec").data, Dword(120));
}

TEST_F(Classes, NamesAndTextsCrossAsCodePage932) {
    CKey key;
    ASSERT_EQ(Create(key, "Zandowa\\\x95\x5C\x8E\xA6"), ERROR_SUCCESS);  // 表示
    ASSERT_EQ(SetText(key, "\x96\xBC\x91\x4F", std::string("\xB1\x8D\x58\x90\x56", 5) + '\0'), ERROR_SUCCESS);
    const std::string list("a\0\x83\x65\0\0", 6);
    ASSERT_EQ(RegSetValueExA(key, "list", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(list.data()),
                             static_cast<DWORD>(list.size())),
              ERROR_SUCCESS);

    SystemValue text = ReadSystem(HKEY_CURRENT_USER, L"Software\\Classes\\Zandowa\\表示", L"名前");
    EXPECT_EQ(text.result, ERROR_SUCCESS);
    EXPECT_EQ(text.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(text.data, Utf16Bytes(std::u16string(u"ｱ更新\0", 4)));
    EXPECT_EQ(ReadSystem(HKEY_CURRENT_USER, L"Software\\Classes\\Zandowa\\表示", L"list").data,
              Utf16Bytes(std::u16string(u"a\0テ\0\0", 5)));

    // And the other way: what another program stored in UTF-16 reads as code page 932.
    CSystemKey sys;
    ASSERT_EQ(sys.Open(HKEY_CURRENT_USER, L"Software\\Classes\\Zandowa\\表示", KEY_SET_VALUE), ERROR_SUCCESS);
    ASSERT_EQ(sys.Set(L"更新", REG_SZ, Utf16Bytes(std::u16string(u"ﾃｽﾄé\0", 5))), ERROR_SUCCESS);
    ValueRead back = ReadValue(key, "\x8D\x58\x90\x56");
    EXPECT_EQ(back.result, ERROR_SUCCESS);
    EXPECT_EQ(back.data, std::string("\xC3\xBD\xC4?", 4) + '\0');  // é has no form: '?'
}
