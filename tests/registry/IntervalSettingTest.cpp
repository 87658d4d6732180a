#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <optional>
#include <vector>

#include "StoreFixture.h"
#include "engine/IntervalSetting.h"

namespace {

const std::string kHeader = "Windows Registry Editor Version 5.00\n\n";
const std::string kKeys = kHeader + "[HKEY_CLASSES_ROOT\\Zandowa]\n\n[HKEY_CLASSES_ROOT\\Zandowa\\config]\n";
const std::string kDamaged = kHeader + "[HKEY_CLASSES_ROOT\\Zandowa\\config]\n\"sec\"=dword:3c3c3c3c3c\n";

}  // namespace

struct IntervalCase {
    const char* label;
    std::optional<std::string> fileBefore;  // nothing: no store file yet
    std::optional<int> save;                 // SaveInterval with this before loading
    int expected;                            // what LoadInterval gives then
    std::vector<std::string> linesAfter;     // lines the file holds then; none: its bytes are unchanged
};

class IntervalSetting : public StoreFixture, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(IntervalSetting, LoadsWhatIsStored) {
    const IntervalCase& c = GetParam();
    if (c.fileBefore) WriteStore(*c.fileBefore);
    if (c.save) SaveInterval(*c.save);
    EXPECT_EQ(LoadInterval(), c.expected);

    std::optional<std::string> after = ReadStore();
    if (c.linesAfter.empty()) {
        EXPECT_EQ(after, c.fileBefore);
        return;
    }
    ASSERT_TRUE(after);
    for (const std::string& line : c.linesAfter)
        EXPECT_NE(after->find("\n" + line + "\n"), std::string::npos) << line << " in\n" << *after;
}

INSTANTIATE_TEST_SUITE_P(
    Store, IntervalSetting,
    ::testing::Values(
        IntervalCase{"FirstStartCreatesTheKeyWith60",
                     std::nullopt,
                     std::nullopt,
                     60,
                     {"[HKEY_CLASSES_ROOT\\Zandowa]", "[HKEY_CLASSES_ROOT\\Zandowa\\config]", "\"sec\"=dword:0000003c"}},
        IntervalCase{"KeyWithoutValueGives60AndWritesNothing", kKeys, std::nullopt, 60, {}},
        IntervalCase{"StoredDword", kKeys + "\"sec\"=dword:00000078\n", std::nullopt, 120, {}},
        IntervalCase{"StoredNegativeDword", kKeys + "\"sec\"=dword:ffffffff\n", std::nullopt, -1, {}},
        IntervalCase{"LongTextGives60AndStays", kKeys + "\"sec\"=\"120 seconds\"\n", std::nullopt, 60, {}},
        IntervalCase{"FiveBytesGive60", kKeys + "\"sec\"=hex:01,00,00,00,00\n", std::nullopt, 60, {}},
        IntervalCase{"FourBinaryBytesAreLittleEndian", kKeys + "\"sec\"=hex:78,56,34,12\n", std::nullopt, 0x12345678,
                     {}},
        IntervalCase{"FourBytesOfTypeThreeInHexForm", kKeys + "\"sec\"=hex(3):00,00,00,80\n", std::nullopt, INT_MIN,
                     {}},
        IntervalCase{"FourBytesOfAnyType", kKeys + "\"sec\"=hex(7):2c,01,00,00\n", std::nullopt, 300, {}},
        IntervalCase{"ShortTextFillsTheLowBytes", kKeys + "\"sec\"=\"A\"\n", std::nullopt, 0x41, {}},
        IntervalCase{"TwoBytesFillTheLowBytes", kKeys + "\"sec\"=hex:34,12\n", std::nullopt, 0x1234, {}},
        IntervalCase{"NoBytesGiveZero", kKeys + "\"sec\"=hex:\n", std::nullopt, 0, {}},
        IntervalCase{"DamagedStoreGives60AndStays", kDamaged, std::nullopt, 60, {}},
        IntervalCase{"SaveOverDamagedStoreWritesNothing", kDamaged, 300, 60, {}},
        IntervalCase{"SaveCreatesTheKey", std::nullopt, 300, 300,
                     {"[HKEY_CLASSES_ROOT\\Zandowa]", "[HKEY_CLASSES_ROOT\\Zandowa\\config]", "\"sec\"=dword:0000012c"}},
        IntervalCase{"SaveAddsTheValue", kKeys, 90, 90, {"[HKEY_CLASSES_ROOT\\Zandowa\\config]", "\"sec\"=dword:0000005a"}},
        IntervalCase{"SaveReplacesAnyValue", kKeys + "\"sec\"=\"120 seconds\"\n", 30, 30, {"\"sec\"=dword:0000001e"}},
        IntervalCase{"SavesZero", std::nullopt, 0, 0, {"\"sec\"=dword:00000000"}},
        IntervalCase{"SavesMinusOne", std::nullopt, -1, -1, {"\"sec\"=dword:ffffffff"}},
        IntervalCase{"SavesLowest", std::nullopt, INT_MIN, INT_MIN, {"\"sec\"=dword:80000000"}},
        IntervalCase{"SavesHighest", std::nullopt, INT_MAX, INT_MAX, {"\"sec\"=dword:7fffffff"}},
        IntervalCase{"SaveKeepsLinesItDoesNotKnow",
                     kHeader + "; kept\n\n[HKEY_CLASSES_ROOT\\Zandowa\\config]\n; interval\n\"sec\"=dword:00000001\n"
                               "\"x\"=qword:01\n\n[HKEY_ELSEWHERE\\a]\n\"b\"=c\n",
                     45, 45,
                     {"; kept", "; interval", "\"sec\"=dword:0000002d", "\"x\"=qword:01", "[HKEY_ELSEWHERE\\a]",
                      "\"b\"=c"}}),
    [](const ::testing::TestParamInfo<IntervalCase>& info) { return std::string(info.param.label); });

class IntervalStore : public StoreFixture {};

TEST_F(IntervalStore, StoreThatIsNoFileGives60AndStays) {
    std::filesystem::create_directories(StorePath());
    EXPECT_EQ(LoadInterval(), 60);
    SaveInterval(300);
    EXPECT_EQ(LoadInterval(), 60);
    EXPECT_TRUE(std::filesystem::is_directory(StorePath()));
}

TEST_F(IntervalStore, UnreadableStoreGives60AndIsNotReplaced) {
    const std::string file = kKeys + "\"sec\"=dword:00000078\n";
    WriteStore(file);
    ASSERT_EQ(chmod(StorePath().c_str(), 0), 0);
    if (ReadStore()) GTEST_SKIP() << "permissions do not keep this user out";

    EXPECT_EQ(LoadInterval(), 60);
    SaveInterval(300);
    EXPECT_EQ(LoadInterval(), 60);
    ASSERT_EQ(chmod(StorePath().c_str(), 0600), 0);
    EXPECT_EQ(ReadStore(), file);
}
