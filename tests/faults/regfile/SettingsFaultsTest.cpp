// A settings store that is damaged in ways the program cannot have written
// it: the interval is 60 for the run, and the file is neither read as
// something else nor written over, so that nothing the user had is lost.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <iterator>
#include <random>
#include <string>

#include "engine/IntervalSetting.h"
#include "tests/faults/posix/RunAsNobody.h"
#include "tests/registry/regfile/StoreFixture.h"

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

INSTANTIATE_TEST_SUITE_P(Stores, SettingsFaultsTest,
                         ::testing::Values(StoreCase{"Empty", ""}, StoreCase{"OnlyAByteOrderMark", "\xFF\xFE"},
                                           StoreCase{"BinaryJunk", Junk(4096)},
                                           StoreCase{"Huge", kHead + "\"sec\"=dword:00000078\n" +
                                                                 std::string(2 * 1024 * 1024, ';') + "\n"},
                                           StoreCase{"CutInsideAValue", kHead + "\"sec\"=hex:3c,00,\\"}),
                         [](const ::testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.label); });

// A store this user may not read, in a folder where it could be replaced:
// it is left alone. Root reads anything, so the program's part runs as an
// ordinary user.
class UnreadableStoreTest : public StoreFixture {};

TEST_F(UnreadableStoreTest, IntervalIsSixtyAndTheFileStays) {
    const std::string file = kHead + "\"sec\"=dword:00000078\n";
    WriteStore(file);
    ASSERT_EQ(::chmod(StoreRoot().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(StoreDir().c_str(), 0777), 0);
    ASSERT_EQ(::chmod(StorePath().c_str(), 0), 0);
    const int code = faults::RunAsNobody([] {
        if (LoadInterval() != 60) return 1;
        SaveInterval(300);
        return LoadInterval() == 60 ? 0 : 2;
    });
    EXPECT_EQ(code, 0) << "1, 2: another interval was read; 124: crash; 125: no ordinary user";
    ASSERT_EQ(::chmod(StorePath().c_str(), 0600), 0);
    EXPECT_TRUE(ReadStore() == file);
    namespace fs = std::filesystem;
    EXPECT_EQ(std::distance(fs::directory_iterator(StoreDir()), fs::directory_iterator()), 1);
}

}  // namespace
