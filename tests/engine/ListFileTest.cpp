#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/file/File.h"
#include "tests/engine/FakeHost.h"
#include "tests/file/WorkDir.h"

namespace {

// A text field of 1024 bytes: the text, its NUL, then whatever else was in
// the field. A text of 1024 bytes leaves no room for the NUL.
std::string Field(const std::string& text, const std::string& junk = "") {
    std::string field = text;
    if (field.size() < 1024) field += '\0' + junk;
    field.resize(1024, '\0');
    return field;
}

std::string Le32(uint32_t n) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>(n >> (8 * i));
    return s;
}

std::string Record(uint32_t header, const std::string& url, const std::string& name, uint32_t flag) {
    return Le32(header) + url + name + Le32(flag);
}

const uint32_t kHeader = 0x0041C95C;

class ListFileTest : public testfiles::WorkDirTest {
protected:
    CFakeHost m_host;
};

struct LoadCase {
    const char* name;
    std::string file;
    std::vector<std::string> calls;
    std::vector<BOOL> flags;
    std::string saved;  // the file SaveList writes back
};

TEST_F(ListFileTest, LoadsRecordsAndSavesThemBack) {
    const std::string jp = cp932::FromUtf8("日本語の名前");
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFakeHost host;
        WriteBytes("pelkin.dat", c.file);
        host.LoadList();
        EXPECT_EQ(host.m_calls, c.calls);
        ASSERT_EQ(host.GetEntries().GetSize(), static_cast<int>(c.flags.size()));
        for (size_t i = 0; i < c.flags.size(); ++i) {
            EXPECT_EQ(host.Entry(static_cast<int>(i))->m_bUpdated, c.flags[i]);
            EXPECT_EQ(host.Entry(static_cast<int>(i))->m_szUrl[1023], '\0');
            EXPECT_EQ(host.Entry(static_cast<int>(i))->m_szName[1023], '\0');
        }
        host.SaveList();
        EXPECT_EQ(ReadBytes("pelkin.dat"), c.saved);
        EXPECT_EQ(List(), std::vector<std::string>{"pelkin.dat"});
    }
}

TEST_F(ListFileTest, SavedRecordLayout) {
    CWatchEntry* pEntry = m_host.Add("name", "http://x/");
    pEntry->m_bUpdated = TRUE;
    m_host.SaveList();
    const std::string file = ReadBytes("pelkin.dat");
    ASSERT_EQ(file.size(), 2056u);
    EXPECT_EQ(file.substr(0, 4), std::string("\x5C\xC9\x41\x00", 4));
    EXPECT_EQ(file.substr(4, 10), std::string("http://x/\0", 10));
    EXPECT_EQ(file.substr(1028, 5), std::string("name\0", 5));
    EXPECT_EQ(file.substr(2052), std::string("\1\0\0\0", 4));
}

TEST_F(ListFileTest, NoListGivesEmptyFile) {
    m_host.SaveList();
    EXPECT_TRUE(Exists("pelkin.dat"));
    EXPECT_EQ(ReadBytes("pelkin.dat"), "");
}

TEST_F(ListFileTest, MissingOrHeldListLoadsNothing) {
    m_host.LoadList();
    EXPECT_TRUE(m_host.m_calls.empty());

    WriteBytes("pelkin.dat", Record(kHeader, Field("u"), Field("n"), 0));
    CFile holder;
    ASSERT_TRUE(holder.Open("pelkin.dat", CFile::typeBinary | CFile::modeRead));
    m_host.LoadList();
    EXPECT_TRUE(m_host.m_calls.empty());
    EXPECT_EQ(m_host.GetEntries().GetSize(), 0);
}

TEST_F(ListFileTest, FailedSaveKeepsEarlierListWhole) {
    const std::string earlier = Record(kHeader, Field("http://old/"), Field("old"), 0);
    WriteBytes("pelkin.dat", earlier);
    for (const char* name : {"a", "b", "c"}) m_host.Add(name, "http://new/");
    {
        testfiles::FileSizeLimit limit(3000);  // room for one record, not two
        try {
            m_host.SaveList();
            FAIL() << "no exception";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::diskFull);
            EXPECT_EQ(std::string(e.m_strFileName), Dir() + "/pelkin.dat");
        }
    }
    EXPECT_EQ(ReadBytes("pelkin.dat"), earlier);
    EXPECT_EQ(List(), std::vector<std::string>{"pelkin.dat"});
}

TEST_F(ListFileTest, UnwritableFolderIsSilent) {
    const std::string earlier = Record(kHeader, Field("http://old/"), Field("old"), 0);
    WriteBytes("pelkin.dat", earlier);
    ASSERT_EQ(::chmod(".", 0555), 0);

    // Root writes into any folder: the save runs as an ordinary user.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        try {
            CFakeHost host;
            host.Add("new", "http://new/");
            host.SaveList();
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: SaveList reported the failure; 3: no ordinary user";
    EXPECT_EQ(ReadBytes("pelkin.dat"), earlier);
    EXPECT_EQ(List(), std::vector<std::string>{"pelkin.dat"});
}

}  // namespace
