/*
 * Checks the regstore layer directly: Parse turns file text into a Store or gives nothing when it
 * rejects the text, SetValue and CreateKey change a Store, FindValue and KeyExists look into one,
 * and Format writes it back. Most tests send a value through Format and then Parse and compare
 * type and bytes, checking writer and reader against each other and against fixed regedit-style
 * lines. Tables list the forms Parse must accept and must reject. Lines the reader does not model
 * must survive a save where they stood, and a fuzz loop checks that whatever parses settles after
 * one trip.
 */
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "platform/registry/Registry.h"
#include "platform/registry/regfile/RegStore.h"

using regstore::Store;
using regstore::Value;

namespace {

const std::vector<std::string> kConfig = {"Zandowa", "config"};
// The header and the config section line that value lines are appended to; it has no section for
// the parent Zandowa.
const std::string kHead = "Windows Registry Editor Version 5.00\n\n[HKEY_CLASSES_ROOT\\Zandowa\\config]\n";

std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
}

// SetValue on an empty Store must add the missing sections; the expected text in ValueForms shows
// the parent Zandowa gets one too.
Store OneValue(const Value& v) {
    Store store;
    regstore::SetValue(store, regstore::kClassesRoot, kConfig, v);
    return store;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

struct ValueCase {
    const char* label;
    Value value;
    const char* line;  // how the value stands in the file
};

class ValueForms : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueForms, AreWrittenAsRegeditDoesAndReadBackByteForByte) {
    const ValueCase& c = GetParam();
    std::string text = regstore::Format(OneValue(c.value));
    // The full file: the header and its blank line, an empty section for Zandowa, then the config
    // section with the one value line and a closing blank line.
    EXPECT_EQ(text, kHead.substr(0, kHead.find('[')) + "[HKEY_CLASSES_ROOT\\Zandowa]\n\n" +
                        kHead.substr(kHead.find('[')) + c.line + "\n\n");

    std::optional<Store> back = regstore::Parse(text);
    ASSERT_TRUE(back);
    const Value* v = regstore::FindValue(*back, regstore::kClassesRoot, kConfig, c.value.name);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->type, c.value.type);
    EXPECT_EQ(v->data, c.value.data);
}

// A four-byte REG_DWORD is written as eight hex digits, most significant first, so bytes
// 3c,00,00,00 give 0000003c. A dword of another length, text without a final NUL, with an inner
// NUL or a line break, or outside code page 932, and the expand and multi-string cases fall back
// to hex(n) with the type number in hex, so 0x20 gives hex(20). REG_BINARY is plain hex:, and the
// empty name is written as @.
INSTANTIATE_TEST_SUITE_P(
    Types, ValueForms,
    ::testing::Values(
        ValueCase{"Dword", {"sec", REG_DWORD, Bytes({0x3c, 0, 0, 0})}, "\"sec\"=dword:0000003c"},
        ValueCase{"DwordHighBit", {"sec", REG_DWORD, Bytes({0, 0, 0, 0x80})}, "\"sec\"=dword:80000000"},
        ValueCase{"DwordOfTwoBytes", {"d", REG_DWORD, Bytes({1, 2})}, "\"d\"=hex(4):01,02"},
        ValueCase{"Text", {"s", REG_SZ, std::string("\x83\x65\x83\x58\x83\x67\xB1", 7) + '\0'}, "\"s\"=\"テストｱ\""},
        ValueCase{
            "TextWithQuoteAndBackslash", {"s", REG_SZ, std::string("a\"b\\c", 5) + '\0'}, "\"s\"=\"a\\\"b\\\\c\""},
        ValueCase{"EmptyText", {"s", REG_SZ, std::string(1, '\0')}, "\"s\"=\"\""},
        ValueCase{"TextWithoutNul", {"s", REG_SZ, "ab"}, "\"s\"=hex(1):61,62"},
        ValueCase{"TextWithInnerNul", {"s", REG_SZ, Bytes({'a', 0, 'b', 0})}, "\"s\"=hex(1):61,00,62,00"},
        ValueCase{"TextWithLineBreak", {"s", REG_SZ, Bytes({'a', '\n', 0})}, "\"s\"=hex(1):61,0a,00"},
        ValueCase{"TextNotCodePage932", {"s", REG_SZ, Bytes({0x81, 0})}, "\"s\"=hex(1):81,00"},
        ValueCase{"ExpandText", {"e", REG_EXPAND_SZ, Bytes({'%', 'X', '%', 0})}, "\"e\"=hex(2):25,58,25,00"},
        ValueCase{"Binary", {"b", REG_BINARY, Bytes({0, 0xff})}, "\"b\"=hex:00,ff"},
        ValueCase{"EmptyBinary", {"b", REG_BINARY, ""}, "\"b\"=hex:"},
        ValueCase{"MultiText", {"m", REG_MULTI_SZ, Bytes({'a', 0, 'b', 0, 0})}, "\"m\"=hex(7):61,00,62,00,00"},
        ValueCase{"None", {"n", REG_NONE, Bytes({7})}, "\"n\"=hex(0):07"},
        ValueCase{"TypeByNumber", {"t", 0x20, Bytes({1})}, "\"t\"=hex(20):01"},
        ValueCase{"HighestType", {"t", 0xffffffffu, ""}, "\"t\"=hex(ffffffff):"},
        ValueCase{"DefaultValue", {"", REG_SZ, std::string("x") + '\0'}, "@=\"x\""},
        ValueCase{
            "NameWithQuoteAndBackslash", {"q\"\\", REG_DWORD, Bytes({1, 0, 0, 0})}, "\"q\\\"\\\\\"=dword:00000001"},
        ValueCase{"JapaneseName", {"\xE7\xA7\x92", REG_DWORD, Bytes({1, 0, 0, 0})}, "\"秒\"=dword:00000001"}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.label); });

TEST(RegStoreFormat, WrapsLongHexWithinEightyColumnsAndReadsItBack) {
    Value v{"long", REG_BINARY, std::string()};
    for (int i = 0; i < 200; ++i) v.data += static_cast<char>(i);
    std::string text = regstore::Format(OneValue(v));
    std::vector<std::string> lines = Lines(text);
    // 200 bytes take about 600 characters as hex, so the value must wrap: every line stays within
    // 80 columns and more than two end in a continuation backslash.
    size_t continued = 0;
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 80u) << line;
        if (!line.empty() && line.back() == '\\') ++continued;
    }
    EXPECT_GT(continued, 2u);
    std::optional<Store> back = regstore::Parse(text);
    ASSERT_TRUE(back);
    const Value* read = regstore::FindValue(*back, regstore::kClassesRoot, kConfig, "long");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->data, v.data);
}

struct ReadCase {
    const char* label;
    std::string file;
    const char* name;
    DWORD type;
    std::string data;
};

class AcceptedFiles : public ::testing::TestWithParam<ReadCase> {};

TEST_P(AcceptedFiles, YieldTheValue) {
    const ReadCase& c = GetParam();
    std::optional<Store> store = regstore::Parse(c.file);
    ASSERT_TRUE(store);
    const Value* v = regstore::FindValue(*store, regstore::kClassesRoot, kConfig, c.name);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->type, c.type);
    EXPECT_EQ(v->data, c.data);
}

// Makes UTF-16LE text with its byte-order mark by following each byte with a zero byte, which is
// right only for ASCII input.
std::string Utf16Le(const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (char c : ascii) out += std::string{c, '\0'};
    return out;
}

// Accepted: CRLF line ends, a UTF-16LE or UTF-8 byte-order mark, a dword of fewer digits (1 reads
// as 01,00,00,00), upper-case hex and root, key and value names in other cases (0000ABCD reads as
// cd,ab,00,00), continued hex lines, no final line end, a backslash that escapes nothing, a
// repeated section where the later value wins, and text outside code page 932, which reads as ?.
INSTANTIATE_TEST_SUITE_P(
    Forms, AcceptedFiles,
    ::testing::Values(
        ReadCase{"CrLf",
                 "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CLASSES_ROOT\\Zandowa\\config]\r\n"
                 "\"sec\"=dword:0000003c\r\n",
                 "sec", REG_DWORD, Bytes({0x3c, 0, 0, 0})},
        ReadCase{"Utf16WithBom",
                 Utf16Le("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CLASSES_ROOT\\Zandowa\\config]\r\n"
                         "\"sec\"=dword:0000001e\r\n"),
                 "sec", REG_DWORD, Bytes({0x1e, 0, 0, 0})},
        ReadCase{"Utf8WithBom", "\xEF\xBB\xBF" + kHead + "\"sec\"=dword:1\n", "sec", REG_DWORD, Bytes({1, 0, 0, 0})},
        ReadCase{"UpperCaseHexAndKeyInOtherCase",
                 "Windows Registry Editor Version 5.00\n[hkey_classes_root\\ZANDOWA\\Config]\n\"SEC\"=dword:0000ABCD\n",
                 "sec", REG_DWORD, Bytes({0xcd, 0xab, 0, 0})},
        ReadCase{"ContinuedHex", kHead + "\"b\"=hex:01,02,\\\n  03,\\\n  04\n", "b", REG_BINARY, Bytes({1, 2, 3, 4})},
        ReadCase{"NoFinalLineEnd", kHead + "\"s\"=\"x\"", "s", REG_SZ, std::string("x") + '\0'},
        ReadCase{"StrayBackslashInText", kHead + "\"s\"=\"C:\\dir\"\n", "s", REG_SZ, std::string("C:\\dir") + '\0'},
        ReadCase{"LastOfTwoWins", kHead + "\"sec\"=dword:1\n\n[HKEY_CLASSES_ROOT\\Zandowa\\config]\n\"sec\"=dword:2\n",
                 "sec", REG_DWORD, Bytes({2, 0, 0, 0})},
        ReadCase{"TextNotInCodePage932", kHead + "\"s\"=\"\xF0\x9F\x98\x80\"\n", "s", REG_SZ, std::string("?") + '\0'}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.label); });

struct DamagedCase {
    const char* label;
    std::string file;
};

class DamagedFiles : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedFiles, DoNotParse) { EXPECT_FALSE(regstore::Parse(GetParam().file)); }

// Rejected: empty input, a missing or different header, a dword that is not hex or has more than
// eight digits or none, a three-digit hex byte, a trailing comma, a bad hex type or missing colon,
// a continuation with nothing after it, unterminated text or text with more after it, UTF-16 of
// odd length or with a lone surrogate, and a file past kMaxFileBytes even when the excess is a
// comment.
INSTANTIATE_TEST_SUITE_P(
    Forms, DamagedFiles,
    ::testing::Values(DamagedCase{"Empty", ""},
                      DamagedCase{"NoHeader", "[HKEY_CLASSES_ROOT\\Zandowa\\config]\n\"sec\"=dword:0000003c\n"},
                      DamagedCase{"OtherHeader", "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\Zandowa\\config]\n"},
                      DamagedCase{"DwordNotHex", kHead + "\"sec\"=dword:0000003g\n"},
                      DamagedCase{"DwordTooLong", kHead + "\"sec\"=dword:000000003c\n"},
                      DamagedCase{"DwordEmpty", kHead + "\"sec\"=dword:\n"},
                      DamagedCase{"HexByteTooLong", kHead + "\"b\"=hex:100\n"},
                      DamagedCase{"HexTrailingComma", kHead + "\"b\"=hex:01,\n"},
                      DamagedCase{"HexTypeNotHex", kHead + "\"b\"=hex(z):01\n"},
                      DamagedCase{"HexTypeWithoutColon", kHead + "\"b\"=hex(4)01\n"},
                      DamagedCase{"ContinuationAtEnd", kHead + "\"b\"=hex:01,\\\n"},
                      DamagedCase{"UnterminatedText", kHead + "\"s\"=\"abc\n"},
                      DamagedCase{"TextFollowedByMore", kHead + "\"s\"=\"abc\" x\n"},
                      DamagedCase{"Utf16OddLength", Utf16Le("Windows Registry Editor Version 5.00\r\n") + "x"},
                      DamagedCase{"Utf16LoneSurrogate",
                                  Utf16Le("Windows Registry Editor Version 5.00\r\n") + std::string("\x00\xD8", 2)},
                      DamagedCase{"TooLarge", kHead + ";" + std::string(regstore::kMaxFileBytes, 'x') + "\n"}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.label); });

TEST(RegStoreFormat, KeepsLinesItDoesNotUnderstandWhereTheyStood) {
    const std::string file =
        "Windows Registry Editor Version 5.00\r\n"
        "; written by hand\r\n"
        "\r\n"
        "[HKEY_CLASSES_ROOT\\Zandowa\\config]\r\n"
        "; the interval\r\n"
        "\"sec\"=dword:0000003c\r\n"
        "\"old\"=-\r\n"
        "\"q\"=qword:0000000000000001\r\n"
        "something else\r\n"
        "\r\n"
        "[HKEY_NOWHERE\\x]\r\n"
        "\"broken\"=dword:zz\r\n"
        "\r\n"
        "[-HKEY_CLASSES_ROOT\\Gone]\r\n";
    // A bad dword under the unknown root HKEY_NOWHERE is kept as text, though the same under a
    // known key rejects the file (DwordNotHex); deletion lines, qword and free text are kept too.
    // Format writes \n line ends, adds a blank line after the header, replaces sec in place and
    // puts new after the last line of its section.
    std::optional<Store> store = regstore::Parse(file);
    ASSERT_TRUE(store);
    regstore::SetValue(*store, regstore::kClassesRoot, kConfig, {"sec", REG_DWORD, Bytes({0x78, 0, 0, 0})});
    regstore::SetValue(*store, regstore::kClassesRoot, kConfig, {"new", REG_SZ, std::string("n") + '\0'});
    EXPECT_EQ(regstore::Format(*store),
              "Windows Registry Editor Version 5.00\n"
              "\n"
              "; written by hand\n"
              "\n"
              "[HKEY_CLASSES_ROOT\\Zandowa\\config]\n"
              "; the interval\n"
              "\"sec\"=dword:00000078\n"
              "\"old\"=-\n"
              "\"q\"=qword:0000000000000001\n"
              "something else\n"
              "\"new\"=\"n\"\n"
              "\n"
              "[HKEY_NOWHERE\\x]\n"
              "\"broken\"=dword:zz\n"
              "\n"
              "[-HKEY_CLASSES_ROOT\\Gone]\n"
              "\n");
}

TEST(RegStoreKeys, ExistBelowRootAndThroughTheirSubkeys) {
    std::optional<Store> store = regstore::Parse(kHead);
    ASSERT_TRUE(store);
    // The root itself, given as no components, exists; zandowa exists with no section of its own
    // because the config section implies it; Zandow is only a prefix and does not match.
    EXPECT_TRUE(regstore::KeyExists(*store, regstore::kClassesRoot, {}));
    EXPECT_TRUE(regstore::KeyExists(*store, regstore::kClassesRoot, {"zandowa"}));
    EXPECT_TRUE(regstore::KeyExists(*store, regstore::kClassesRoot, kConfig));
    EXPECT_FALSE(regstore::KeyExists(*store, regstore::kClassesRoot, {"Zandowa", "config", "x"}));
    EXPECT_FALSE(regstore::KeyExists(*store, regstore::kClassesRoot, {"Zandow"}));
    EXPECT_FALSE(regstore::KeyExists(*store, regstore::kCurrentUser, kConfig));
    // The parent has no section of its own until the key is created again.
    EXPECT_FALSE(regstore::CreateKey(*store, regstore::kClassesRoot, kConfig));
    EXPECT_EQ(store->sections.size(), 2u);
    // CreateKey reports true only for a key not yet there, and adds exactly one section, none for
    // the parent it already implies.
    EXPECT_TRUE(regstore::CreateKey(*store, regstore::kClassesRoot, {"Zandowa", "other"}));
    EXPECT_EQ(store->sections.size(), 3u);
}

// Any bytes must parse or fail cleanly, and whatever parses must come back
// the same after one more trip through the writer.
TEST(RegStoreFuzz, MutatedFilesNeverCrashAndSettleAfterOneTrip) {
    const std::string seed = kHead +
                             "\"sec\"=dword:0000003c\n\"s\"=\"\xE3\x83\x86\\\"x\"\n@=hex(7):61,00,\\\n  00\n"
                             "; c\n[HKEY_X]\n[HKEY_CLASSES_ROOT]\n\"b\"=hex:01,ff\n";
    // A fixed seed repeats the same mutations every run, so the round number in a failure
    // reproduces it.
    std::mt19937 rng(12345);
    int parsed = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string file = seed;
        // One to four edits per round: overwrite a byte, insert one of the syntax bytes from the
        // literal below, erase up to eight bytes, or cut the file short.
        int edits = 1 + static_cast<int>(rng() % 4);
        // The emptiness check matters because rng() % file.size() would divide by zero once a cut
        // empties the file.
        for (int e = 0; e < edits && !file.empty(); ++e) {
            size_t pos = rng() % file.size();
            switch (rng() % 4) {
                case 0:
                    file[pos] = static_cast<char>(rng());
                    break;
                case 1:
                    file.insert(pos, 1, "\\\"[]\n\r,:@;("[rng() % 12]);
                    break;
                case 2:
                    file.erase(pos, 1 + rng() % 8);
                    break;
                default:
                    file.resize(pos);
                    break;
            }
        }
        // Every tenth round is replaced by up to 199 random bytes, possibly none, and rounds
        // divisible by 20 also get a UTF-16LE byte-order mark so the UTF-16 reader sees garbage
        // too.
        if (round % 10 == 0) {
            file.resize(rng() % 200);
            for (char& c : file) c = static_cast<char>(rng());
            if (round % 20 == 0) file = "\xFF\xFE" + file;
        }
        std::optional<Store> store = regstore::Parse(file);
        if (!store) continue;
        ++parsed;
        // The first Format may normalize what was parsed, but its output must parse and format to
        // itself exactly.
        std::string once = regstore::Format(*store);
        std::optional<Store> again = regstore::Parse(once);
        ASSERT_TRUE(again) << "round " << round;
        EXPECT_EQ(regstore::Format(*again), once) << "round " << round;
    }
    // Makes sure enough mutated files parse for the round-trip check to have been exercised.
    EXPECT_GT(parsed, 100);
}
