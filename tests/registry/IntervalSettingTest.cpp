// The check interval as the program loads and saves it, on whichever
// backend the build has: the stored values are made and read through the
// registry calls.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <vector>

#include "engine/IntervalSetting.h"
#include "tests/registry/RegistryFixture.h"

namespace {

using Value = StoredValue;

Value Sec(uint32_t dw) { return Value{"sec", REG_DWORD, Dword(dw)}; }

std::string Text(const char* psz) { return std::string(psz) + '\0'; }

}  // namespace

struct IntervalCase {
    const char* label;
    std::optional<std::vector<Value>> before;  // the key's values; nothing: no key yet
    std::optional<int> save;                   // SaveInterval with this before loading
    int expected;                              // what LoadInterval gives then
    std::vector<Value> after;                  // the key's values then; "sec" is gone when not named
};

void PrintTo(const IntervalCase& c, std::ostream* os) { *os << c.label; }

class IntervalSetting : public RegistryFixture, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(IntervalSetting, LoadsWhatIsStored) {
    const IntervalCase& c = GetParam();
    if (c.before) {
        ASSERT_NO_FATAL_FAILURE(StoreValues(*c.before));
    }
    if (c.save) SaveInterval(*c.save);
    EXPECT_EQ(LoadInterval(), c.expected);

    CKey key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    bool bSec = false;
    for (const Value& v : c.after) {
        ValueRead r = ReadValue(key, v.name);
        EXPECT_EQ(r.result, ERROR_SUCCESS) << v.name;
        EXPECT_EQ(r.type, v.type) << v.name;
        EXPECT_EQ(r.data, v.data) << v.name;
        bSec = bSec || std::string(v.name) == "sec";
    }
    if (!bSec) {
        EXPECT_EQ(ReadValue(key, "sec").result, ERROR_FILE_NOT_FOUND);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Store, IntervalSetting,
    ::testing::Values(
        IntervalCase{"FirstStartCreatesTheKeyWith60", std::nullopt, std::nullopt, 60, {Sec(60)}},
        IntervalCase{"KeyWithoutValueGives60AndWritesNothing", std::vector<Value>{}, std::nullopt, 60, {}},
        IntervalCase{"StoredDword", std::vector<Value>{Sec(120)}, std::nullopt, 120, {Sec(120)}},
        IntervalCase{"StoredNegativeDword", std::vector<Value>{Sec(0xffffffff)}, std::nullopt, -1, {Sec(0xffffffff)}},
        IntervalCase{"LongTextGives60AndStays",
                     std::vector<Value>{{"sec", REG_SZ, Text("120 seconds")}},
                     std::nullopt,
                     60,
                     {{"sec", REG_SZ, Text("120 seconds")}}},
        IntervalCase{"FiveBytesGive60",
                     std::vector<Value>{{"sec", REG_BINARY, std::string("\1\0\0\0\0", 5)}},
                     std::nullopt,
                     60,
                     {{"sec", REG_BINARY, std::string("\1\0\0\0\0", 5)}}},
        IntervalCase{"FourBinaryBytesAreLittleEndian",
                     std::vector<Value>{{"sec", REG_BINARY, Dword(0x12345678)}},
                     std::nullopt,
                     0x12345678,
                     {{"sec", REG_BINARY, Dword(0x12345678)}}},
        IntervalCase{"FourBytesOfTypeThree",
                     std::vector<Value>{{"sec", REG_BINARY, Dword(0x80000000)}},
                     std::nullopt,
                     INT_MIN,
                     {{"sec", REG_BINARY, Dword(0x80000000)}}},
        IntervalCase{"FourBytesOfAnyType",
                     std::vector<Value>{{"sec", REG_MULTI_SZ, Dword(300)}},
                     std::nullopt,
                     300,
                     {{"sec", REG_MULTI_SZ, Dword(300)}}},
        IntervalCase{"ShortTextFillsTheLowBytes",
                     std::vector<Value>{{"sec", REG_SZ, Text("A")}},
                     std::nullopt,
                     0x41,
                     {{"sec", REG_SZ, Text("A")}}},
        IntervalCase{"TwoBytesFillTheLowBytes",
                     std::vector<Value>{{"sec", REG_BINARY, "\x34\x12"}},
                     std::nullopt,
                     0x1234,
                     {{"sec", REG_BINARY, "\x34\x12"}}},
        IntervalCase{
            "NoBytesGiveZero", std::vector<Value>{{"sec", REG_BINARY, ""}}, std::nullopt, 0, {{"sec", REG_BINARY, ""}}},
        IntervalCase{"SaveCreatesTheKey", std::nullopt, 300, 300, {Sec(300)}},
        IntervalCase{"SaveAddsTheValue", std::vector<Value>{}, 90, 90, {Sec(90)}},
        IntervalCase{
            "SaveReplacesAnyValue", std::vector<Value>{{"sec", REG_SZ, Text("120 seconds")}}, 30, 30, {Sec(30)}},
        IntervalCase{"SaveKeepsOtherValues",
                     std::vector<Value>{{"x", REG_QWORD, std::string("\1\0\0\0\0\0\0\0", 8)}, Sec(1)},
                     45,
                     45,
                     {{"x", REG_QWORD, std::string("\1\0\0\0\0\0\0\0", 8)}, Sec(45)}},
        IntervalCase{"SavesZero", std::nullopt, 0, 0, {Sec(0)}},
        IntervalCase{"SavesMinusOne", std::nullopt, -1, -1, {Sec(0xffffffff)}},
        IntervalCase{"SavesLowest", std::nullopt, INT_MIN, INT_MIN, {Sec(0x80000000)}},
        IntervalCase{"SavesHighest", std::nullopt, INT_MAX, INT_MAX, {Sec(0x7fffffff)}}),
    [](const ::testing::TestParamInfo<IntervalCase>& info) { return std::string(info.param.label); });
