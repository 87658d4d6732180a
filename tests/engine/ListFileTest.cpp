/*
 * Tests loading and saving the list file through CFakeHost in a folder of the test's own. Each
 * file is built from Record and Field bytes and written as pelkin.dat, then read by LoadList. The
 * test checks the host's row calls, each entry's m_bUpdated and the NUL kept at byte 1023 of both
 * texts. SaveList then writes the file back, and the bytes are compared whole. A record is 2056
 * bytes: a 4-byte header word, a 1024-byte URL, a 1024-byte name and a 4-byte flag.
 */
#include "tests/engine/ListFileTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/file/File.h"

namespace {

using listfile::Field;
using listfile::kHeader;
using listfile::Record;

// One file to load: `calls` are the host's row calls in order, `flags` each entry's m_bUpdated in
// list order, and its size is the number of entries expected.
struct LoadCase {
    const char* name;
    std::string file;
    std::vector<std::string> calls;
    std::vector<BOOL> flags;
    std::string saved;  // the file SaveList writes back
};

TEST_F(ListFileTest, LoadsRecordsAndSavesThemBack) {
    // The file holds names in code page 932, while the expected row calls are written in UTF-8.
    const std::string jp = cp932::FromUtf8("日本語の名前");
    // A 1024-byte field with no NUL loads as its first 1023 bytes, since byte 1023 becomes the
    // NUL.
    const std::string longUrl(1023, 'u');
    const std::vector<LoadCase> cases = {
        {"two records, any header word, junk after the NULs",
         Record(0xDEADBEEF, Field("http://a/", "junk"), Field(jp), 0) +
             Record(kHeader, Field("http://b/"), Field("b", "zz\1"), 1),
         {"row 日本語の名前 | http://a/ | 未更新", "row b | http://b/ | 未更新"},
         {0, 1},
         Record(kHeader, Field("http://a/"), Field(jp), 0) + Record(kHeader, Field("http://b/"), Field("b"), 1)},
        {"short trailing record reads as zero, not as the record before",
         Record(kHeader, Field("http://first/"), Field("first"), 1) +
             Record(kHeader, Field("http://second/"), Field("second"), 1).substr(0, 14),
         {"row first | http://first/ | 未更新", "row  | http://sec | 未更新"},
         {1, 0},
         Record(kHeader, Field("http://first/"), Field("first"), 1) +
             Record(kHeader, Field("http://sec"), Field(""), 0)},
        {"fields without a NUL end at their last byte",
         Record(kHeader, std::string(1024, 'u'), std::string(1024, 'n'), 0),
         {"row " + std::string(1023, 'n') + " | " + longUrl + " | 未更新"},
         {0},
         Record(kHeader, Field(longUrl), Field(std::string(1023, 'n')), 0)},
        {"empty", "", {}, {}, ""},
    };
    // Each case gets a fresh host, so entries from one case never reach the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFakeHost host;
        WriteBytes("pelkin.dat", c.file);
        host.LoadList();
        EXPECT_EQ(host.m_calls, c.calls);
        ASSERT_EQ(host.GetEntries().GetSize(), static_cast<int>(c.flags.size()));
        for (size_t i = 0; i < c.flags.size(); ++i) {
            EXPECT_EQ(host.Entry(static_cast<int>(i))->m_bUpdated, c.flags[i]);
            // Byte 1023 must be NUL even where the field in the file had no NUL, as in the third
            // case.
            EXPECT_EQ(host.Entry(static_cast<int>(i))->m_szUrl[1023], '\0');
            EXPECT_EQ(host.Entry(static_cast<int>(i))->m_szName[1023], '\0');
        }
        host.SaveList();
        // The saved file writes kHeader for every record whatever word was read, zero-fills past
        // each NUL so junk is dropped, and pads a short record to full length.
        EXPECT_EQ(ReadBytes("pelkin.dat"), c.saved);
        // Saving leaves pelkin.dat as the only file in the folder.
        EXPECT_EQ(List(), std::vector<std::string>{"pelkin.dat"});
    }
}

// One entry saves as 4 + 1024 + 1024 + 4 = 2056 bytes: the URL at offset 4, the name at 1028 and
// the flag at 2052.
TEST_F(ListFileTest, SavedRecordLayout) {
    CWatchEntry* pEntry = m_host.Add("name", "http://x/");
    pEntry->m_bUpdated = TRUE;
    m_host.SaveList();
    const std::string file = ReadBytes("pelkin.dat");
    ASSERT_EQ(file.size(), 2056u);
    // The header word comes low byte first, as Le32(kHeader) builds it.
    EXPECT_EQ(file.substr(0, 4), std::string("\x5C\xC9\x41\x00", 4));
    EXPECT_EQ(file.substr(4, 10), std::string("http://x/\0", 10));
    EXPECT_EQ(file.substr(1028, 5), std::string("name\0", 5));
    // TRUE is stored as the 32-bit value 1, low byte first.
    EXPECT_EQ(file.substr(2052), std::string("\1\0\0\0", 4));
}

// An empty list still creates the file, with zero bytes.
TEST_F(ListFileTest, NoListGivesEmptyFile) {
    m_host.SaveList();
    EXPECT_TRUE(Exists("pelkin.dat"));
    EXPECT_EQ(ReadBytes("pelkin.dat"), "");
}

TEST_F(ListFileTest, MissingOrHeldListLoadsNothing) {
    m_host.LoadList();
    EXPECT_TRUE(m_host.m_calls.empty());

    // The file now exists but is held open by another CFile, and LoadList adds no entry and makes
    // no call.
    WriteBytes("pelkin.dat", Record(kHeader, Field("u"), Field("n"), 0));
    CFile holder;
    ASSERT_TRUE(holder.Open("pelkin.dat", CFile::typeBinary | CFile::modeRead));
    m_host.LoadList();
    EXPECT_TRUE(m_host.m_calls.empty());
    EXPECT_EQ(m_host.GetEntries().GetSize(), 0);
}

// A file's bytes spelt out: zeros but where a span says otherwise.
struct Span {
    // Offset in the file where `bytes` are written.
    size_t at;
    std::string bytes;
};

// Starts from `size` zero bytes and overwrites each span in place, so the size stays fixed while
// spans lie inside it.
std::string Spelt(size_t size, const std::vector<Span>& spans) {
    std::string file(size, '\0');
    for (const Span& s : spans) file.replace(s.at, s.bytes.size(), s.bytes);
    return file;
}

// A list file written on one system is read on the other: the same bytes
// load as the same rows and save as the same bytes, with no line end, code
// page or byte order of the system's in them.
TEST_F(ListFileTest, SpeltOutFilesLoadAndSaveAlike) {
    // `calls` are the row calls expected. The file must save back to the very bytes it was spelt
    // from.
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> calls;
    } const cases[] = {
        {"one record, updated",
         Spelt(2056, {{0, "\x5C\xC9\x41\x00"}, {4, "http://127.0.0.1/a"}, {1028, "a"}, {2052, "\x01"}}),
         {"row a | http://127.0.0.1/a | 未更新"}},
        {"a name in code page 932, line ends in the texts",
         Spelt(2 * 2056, {{0, "\x5C\xC9\x41\x00"},
                          {4, "http://x/\r\n"},
                          {1028, "\x83\x6A\x83\x85\x81\x5B\x83\x58"},  // ニュース
                          {2056, "\x5C\xC9\x41\x00"},
                          {2060, "http://y/?q=\x95\x5C"},  // 表
                          {3084, "b\nc"},
                          {4108, "\x01"}}),
         {"row ニュース | http://x/\r\n | 未更新", "row b\nc | http://y/?q=表 | 未更新"}},
    };
    // A second record starts at 2056, so its URL, name and flag sit at 2060, 3084 and 4108. The
    // CR, LF and code page 932 bytes inside the texts come back unchanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFakeHost host;
        WriteBytes("pelkin.dat", c.file);
        host.LoadList();
        EXPECT_EQ(host.m_calls, c.calls);
        host.SaveList();
        EXPECT_EQ(ReadBytes("pelkin.dat"), c.file);
    }
}

}  // namespace
