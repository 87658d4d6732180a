// The check interval in the file store: what stands in the file after a
// load or a save, and a file that is damaged, no file, or not readable.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <optional>
#include <vector>

#include "engine/IntervalSetting.h"
#include "tests/registry/regfile/StoreFixture.h"

namespace {

const std::string kHeader = "Windows Registry Editor Version 5.00\n\n";
const std::string kKeys = kHeader + "[HKEY_CLASSES_ROOT\\Zandowa]\n\n[HKEY_CLASSES_ROOT\\Zandowa\\config]\n";
// Ten hex digits are more than a dword holds, so the whole file fails to parse, like DwordTooLong
// in RegStoreTest.
const std::string kDamaged = kHeader + "[HKEY_CLASSES_ROOT\\Zandowa\\config]\n\"sec\"=dword:3c3c3c3c3c\n";

}  // namespace

// Steps run in this order: write fileBefore if given, save if given, load, then read the file
// back.
struct IntervalFileCase {
    const char* label;
    std::optional<std::string> fileBefore;  // nothing: no store file yet
    std::optional<int> save;                // SaveInterval with this before loading
    int expected;                           // what LoadInterval gives then
    std::vector<std::string> linesAfter;    // lines the file holds then; none: its bytes are unchanged
};

// Lets gtest name a failing case by its label instead of printing the struct's bytes.
void PrintTo(const IntervalFileCase& c, std::ostream* os) { *os << c.label; }

class IntervalStoreFile : public StoreFixture, public ::testing::WithParamInterface<IntervalFileCase> {};

TEST_P(IntervalStoreFile, HoldsWhatIsLoadedAndSaved) {
    const IntervalFileCase& c = GetParam();
    if (c.fileBefore) WriteStore(*c.fileBefore);
    if (c.save) SaveInterval(*c.save);
    EXPECT_EQ(LoadInterval(), c.expected);

    std::optional<std::string> after = ReadStore();
    // An empty linesAfter means unchanged bytes, and a file that was absent must still be absent,
    // since two empty optionals compare equal.
    if (c.linesAfter.empty()) {
        EXPECT_EQ(after, c.fileBefore);
        return;
    }
    ASSERT_TRUE(after);
    // Each line is searched with a newline on both sides, so only a whole line matches.
    for (const std::string& line : c.linesAfter)
        EXPECT_NE(after->find("\n" + line + "\n"), std::string::npos) << line << " in\n" << *after;
}

// Loads read the sec bytes as a little-endian int whatever the type in these cases: 00,00,00,80
// gives 0x80000000, INT_MIN, 2c,01,00,00 gives 0x12c, 300, and the text A is the bytes 41,00,
// giving 0x41. Saves expect a dword line: 30 as 0000001e, 45 as 0000002d.
INSTANTIATE_TEST_SUITE_P(
    Store, IntervalStoreFile,
    ::testing::Values(
        IntervalFileCase{
            "FirstStartCreatesTheKeyWith60",
            std::nullopt,
            std::nullopt,
            60,
            {"[HKEY_CLASSES_ROOT\\Zandowa]", "[HKEY_CLASSES_ROOT\\Zandowa\\config]", "\"sec\"=dword:0000003c"}},
        IntervalFileCase{"KeyWithoutValueGives60AndWritesNothing", kKeys, std::nullopt, 60, {}},
        IntervalFileCase{
            "FourBytesOfTypeThreeInHexForm", kKeys + "\"sec\"=hex(3):00,00,00,80\n", std::nullopt, INT_MIN, {}},
        IntervalFileCase{"FourBytesOfAnyType", kKeys + "\"sec\"=hex(7):2c,01,00,00\n", std::nullopt, 300, {}},
        IntervalFileCase{"ShortTextFillsTheLowBytes", kKeys + "\"sec\"=\"A\"\n", std::nullopt, 0x41, {}},
        IntervalFileCase{"DamagedStoreGives60AndStays", kDamaged, std::nullopt, 60, {}},
        IntervalFileCase{"SaveOverDamagedStoreWritesNothing", kDamaged, 300, 60, {}},
        IntervalFileCase{
            "SaveCreatesTheKey",
            std::nullopt,
            300,
            300,
            {"[HKEY_CLASSES_ROOT\\Zandowa]", "[HKEY_CLASSES_ROOT\\Zandowa\\config]", "\"sec\"=dword:0000012c"}},
        IntervalFileCase{
            "SaveReplacesAnyValue", kKeys + "\"sec\"=\"120 seconds\"\n", 30, 30, {"\"sec\"=dword:0000001e"}},
        IntervalFileCase{"SavesLowest", std::nullopt, INT_MIN, INT_MIN, {"\"sec\"=dword:80000000"}},
        IntervalFileCase{
            "SaveKeepsLinesItDoesNotKnow",
            kHeader + "; kept\n\n[HKEY_CLASSES_ROOT\\Zandowa\\config]\n; interval\n\"sec\"=dword:00000001\n"
                      "\"x\"=qword:01\n\n[HKEY_ELSEWHERE\\a]\n\"b\"=c\n",
            45,
            45,
            {"; kept", "; interval", "\"sec\"=dword:0000002d", "\"x\"=qword:01", "[HKEY_ELSEWHERE\\a]", "\"b\"=c"}}),
    [](const ::testing::TestParamInfo<IntervalFileCase>& info) { return std::string(info.param.label); });

class IntervalStore : public StoreFixture {};

// A folder where the store file belongs is neither read nor replaced: loads keep giving 60 and the
// save leaves the folder.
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
    // The save after a failed load must not put a fresh file holding 300 over the unreadable one;
    // its bytes are checked once read rights return.
    SaveInterval(300);
    EXPECT_EQ(LoadInterval(), 60);
    ASSERT_EQ(chmod(StorePath().c_str(), 0600), 0);
    EXPECT_EQ(ReadStore(), file);
}
