// The comparison rules as the program loads and saves them beside the
// interval, on whichever backend the build has.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/IntervalSetting.h"
#include "tests/registry/RegistryFixture.h"

namespace {

using Value = StoredValue;

struct RulesCase {
    const char* label;
    std::optional<std::vector<Value>> before;  // the key's values; nothing: no key yet
    BOOL bText, bDigits;                       // what LoadCompareRules gives
};

void PrintTo(const RulesCase& c, std::ostream* os) { *os << c.label; }

const RulesCase kRulesCases[] = {
    {"NoKeyIsByteForByte", std::nullopt, FALSE, FALSE},
    {"StoreOfTheIntervalAloneIsByteForByte", std::vector<Value>{{"sec", REG_DWORD, Dword(60)}}, FALSE, FALSE},
    {"TextOn", std::vector<Value>{{"text", REG_DWORD, Dword(1)}, {"digits", REG_DWORD, Dword(0)}}, TRUE, FALSE},
    {"DigitsOn", std::vector<Value>{{"text", REG_DWORD, Dword(0)}, {"digits", REG_DWORD, Dword(1)}}, FALSE, TRUE},
    {"BothOn", std::vector<Value>{{"text", REG_DWORD, Dword(1)}, {"digits", REG_DWORD, Dword(1)}}, TRUE, TRUE},
    {"AnyOtherNumberIsOn", std::vector<Value>{{"text", REG_DWORD, Dword(0x100)}}, TRUE, FALSE},
    {"TextIsNotADword", std::vector<Value>{{"text", REG_SZ, std::string("1\0", 2)}}, FALSE, FALSE},
    {"BinaryIsNotADword", std::vector<Value>{{"digits", REG_BINARY, Dword(1)}}, FALSE, FALSE},
    {"ShortDwordIsOff", std::vector<Value>{{"digits", REG_DWORD, std::string("\1", 1)}}, FALSE, FALSE},
    {"LongDwordIsOff", std::vector<Value>{{"text", REG_DWORD, std::string("\1\0\0\0\0", 5)}}, FALSE, FALSE},
};

class CompareRulesSetting : public RegistryFixture, public ::testing::WithParamInterface<RulesCase> {};

// Loading reads the values and writes none: no key is made, no value added.
TEST_P(CompareRulesSetting, LoadsWhatIsStoredAndWritesNothing) {
    const RulesCase& c = GetParam();
    if (c.before) {
        ASSERT_NO_FATAL_FAILURE(StoreValues(*c.before));
    }
    const CCompareRules rules = LoadCompareRules();
    EXPECT_EQ(rules.bText, c.bText);
    EXPECT_EQ(rules.bDigits, c.bDigits);

    CKey key;
    const LONG lOpen = RegOpenKeyExA(HKEY_CLASSES_ROOT, kKey, 0, KEY_READ, &key);
    if (!c.before) {
        EXPECT_EQ(lOpen, ERROR_FILE_NOT_FOUND);
        return;
    }
    ASSERT_EQ(lOpen, ERROR_SUCCESS);
    for (const char* name : {"sec", "text", "digits"}) {
        bool bBefore = false;
        for (const Value& v : *c.before) {
            if (std::string(v.name) != name) continue;
            bBefore = true;
            const ValueRead r = ReadValue(key, name);
            EXPECT_EQ(r.type, v.type) << name;
            EXPECT_EQ(r.data, v.data) << name;
        }
        if (!bBefore) {
            EXPECT_EQ(ReadValue(key, name).result, ERROR_FILE_NOT_FOUND) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Store, CompareRulesSetting, ::testing::ValuesIn(kRulesCases),
                         [](const ::testing::TestParamInfo<RulesCase>& info) { return std::string(info.param.label); });

class CompareRulesSave : public RegistryFixture {};

// Saving writes a rule that is on as the DWORD 1, and one that is off as 0
// where the store holds it already; one never turned on is not written, so
// that OK with both off leaves the interval alone in the store. The
// interval stays as it stood.
TEST_F(CompareRulesSave, RoundTripBesideTheInterval) {
    const struct {
        BOOL bText, bDigits;
        int text;  // the stored DWORD after the save; -1: no value
        int digits;
    } saves[] = {
        {FALSE, FALSE, -1, -1},  // never turned on
        {TRUE, FALSE, 1, -1},   {FALSE, TRUE, 0, 1}, {TRUE, TRUE, 1, 1}, {FALSE, FALSE, 0, 0},
    };
    SaveInterval(90);
    for (const auto& s : saves) {
        SCOPED_TRACE(std::to_string(s.bText) + std::to_string(s.bDigits));
        CCompareRules rules;
        rules.bText = s.bText;
        rules.bDigits = s.bDigits;
        SaveCompareRules(rules);
        const CCompareRules loaded = LoadCompareRules();
        EXPECT_EQ(loaded.bText, s.bText);
        EXPECT_EQ(loaded.bDigits, s.bDigits);

        CKey key;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
        const std::pair<const char*, int> values[] = {{"text", s.text}, {"digits", s.digits}};
        for (const auto& [name, stored] : values) {
            const ValueRead read = ReadValue(key, name);
            if (stored < 0) {
                EXPECT_NE(read.result, ERROR_SUCCESS) << name;
                continue;
            }
            EXPECT_EQ(read.type, static_cast<DWORD>(REG_DWORD)) << name;
            EXPECT_EQ(read.data, Dword(stored)) << name;
        }
        EXPECT_EQ(ReadValue(key, "sec").data, Dword(90));
    }
    EXPECT_EQ(LoadInterval(), 90);
}

TEST_F(CompareRulesSave, SaveMakesTheKey) {
    CCompareRules rules;
    rules.bDigits = TRUE;
    SaveCompareRules(rules);
    const CCompareRules loaded = LoadCompareRules();
    EXPECT_FALSE(loaded.bText);
    EXPECT_TRUE(loaded.bDigits);
}

}  // namespace
