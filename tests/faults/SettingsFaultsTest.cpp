// A settings store that is damaged in ways the program cannot have written
// it: the interval is 60 for the run, and the file is neither read as
// something else nor written over, so that nothing the user had is lost.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/IntervalSetting.h"
#include "tests/registry/StoreFixture.h"

namespace {

struct StoreCase {
    const char* label;
    std::string file;
};

void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.label; }

class SettingsFaultsTest : public StoreFixture, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(SettingsFaultsTest, IntervalIsSixtyAndTheFileStays) {
    const std::string& file = GetParam().file;
    WriteStore(file);
    EXPECT_EQ(LoadInterval(), 60);
    SaveInterval(300);
    EXPECT_EQ(LoadInterval(), 60);
    EXPECT_TRUE(ReadStore() == file);
}

std::string Junk(size_t n) {
    std::mt19937 gen(6);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(gen());
    return s;
}

const std::string kHead = "Windows Registry Editor Version 5.00\n\n[HKEY_CLASSES_ROOT\\Zandowa\\config]\n";

INSTANTIATE_TEST_SUITE_P(
    Stores, SettingsFaultsTest,
    ::testing::Values(StoreCase{"Empty", ""}, StoreCase{"OnlyAByteOrderMark", "\xFF\xFE"},
                      StoreCase{"BinaryJunk", Junk(4096)},
                      StoreCase{"Huge", kHead + "\"sec\"=dword:00000078\n" + std::string(2 * 1024 * 1024, ';') + "\n"},
                      StoreCase{"CutInsideAValue", kHead + "\"sec\"=hex:3c,00,\\"}),
    [](const ::testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.label); });

}  // namespace
