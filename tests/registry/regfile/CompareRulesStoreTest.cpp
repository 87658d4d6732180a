// The comparison rules in the file store: the lines a save leaves, and a
// file written before the rules existed.
#include <gtest/gtest.h>

#include <string>

#include "engine/IntervalSetting.h"
#include "tests/registry/regfile/StoreFixture.h"

namespace {

const std::string kOldStore =
    "Windows Registry Editor Version 5.00\n\n[HKEY_CLASSES_ROOT\\Zandowa]\n\n[HKEY_CLASSES_ROOT\\Zandowa\\config]\n"
    "\"sec\"=dword:0000012c\n";

class CompareRulesStoreFile : public StoreFixture {};

TEST_F(CompareRulesStoreFile, EarlierStoreReadsAsByteForByteAndStaysAsItWas) {
    WriteStore(kOldStore);
    const CCompareRules rules = LoadCompareRules();
    EXPECT_FALSE(rules.bText);
    EXPECT_FALSE(rules.bDigits);
    EXPECT_EQ(LoadInterval(), 300);
    EXPECT_EQ(ReadStore(), kOldStore);
}

// Saved with both rules off, an earlier store keeps its bytes; a rule turned
// on is a DWORD line beside the interval, and stays one, 0, when turned off.
TEST_F(CompareRulesStoreFile, SaveWritesDwordLinesBesideTheInterval) {
    WriteStore(kOldStore);
    CCompareRules rules;
    SaveCompareRules(rules);
    EXPECT_EQ(ReadStore(), kOldStore);

    const struct {
        BOOL bText;
        const char* line;
    } saves[] = {{TRUE, "\"text\"=dword:00000001"}, {FALSE, "\"text\"=dword:00000000"}};
    for (const auto& save : saves) {
        rules.bText = save.bText;
        SaveCompareRules(rules);
        const std::optional<std::string> after = ReadStore();
        ASSERT_TRUE(after);
        for (const char* line : {"\"sec\"=dword:0000012c", save.line})
            EXPECT_NE(after->find(std::string("\n") + line + "\n"), std::string::npos) << line << " in\n" << *after;
        EXPECT_EQ(after->find("\"digits\""), std::string::npos) << "never turned on\n" << *after;
    }
    EXPECT_EQ(LoadInterval(), 300);
}

}  // namespace
