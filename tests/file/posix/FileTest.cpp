// What only a POSIX system shows: a file size limit fills the disk, a
// missing folder is a missing file, and the lock keeps out only openers
// that ask for it.
#include "tests/file/FileTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testfiles::FileSizeLimit;

TEST_F(FileTest, MissingFolderIsNotFound) {
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open("no/such/dir", kBinaryCreate, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(std::string(error.m_strFileName), InDir("no/such/dir"));
}

TEST_F(FileTest, FullDiskNamesTheFile) {
    const std::string text(100, 'x');
    FileSizeLimit limit(10);
    {
        CStdioFile stream;
        ASSERT_TRUE(stream.Open("stream.txt", kTextCreate));
        stream.WriteString(text.c_str());  // still in the buffer
        try {
            stream.Close();
            FAIL() << "no exception";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::diskFull);
            EXPECT_EQ(std::string(e.m_strFileName), Dir() + "/stream.txt");
        }
    }
    {
        CFile file;
        ASSERT_TRUE(file.Open("plain.bin", kBinaryCreate));
        try {
            file.Write(text.data(), static_cast<UINT>(text.size()));
            FAIL() << "no exception";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::diskFull);
            EXPECT_EQ(std::string(e.m_strFileName), Dir() + "/plain.bin");
        }
    }
}

// The lock is advisory: others still read the old list while it is saved.
TEST_F(FileTest, ReplacedFileReadsAsBeforeUntilClose) {
    WriteBytes("list", "earlier");
    CFile file;
    ASSERT_TRUE(file.Open("list", kBinaryCreate | CFile::modeReplace));
    file.Write("later", 5);
    EXPECT_EQ(ReadBytes("list"), "earlier");
    file.Close();
    EXPECT_EQ(ReadBytes("list"), "later");
}

TEST_F(FileTest, FailedReplaceLeavesTheFileAsItWas) {
    WriteBytes("list", "earlier");
    {
        FileSizeLimit limit(3);
        CFile failing;
        ASSERT_TRUE(failing.Open("list", kBinaryCreate | CFile::modeReplace));
        try {
            failing.Write("too long", 8);
            FAIL() << "no exception";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::diskFull);
            EXPECT_EQ(std::string(e.m_strFileName), Dir() + "/list");
        }
    }
    EXPECT_EQ(ReadBytes("list"), "earlier");
    EXPECT_EQ(List(), std::vector<std::string>{"list"});
}

// Only '/' separates; what other systems read as drives, streams and devices
// are names like any other.
TEST_F(FileTest, NamesInTheFolderOnPosix) {
    ExpectNamesInFolder({{"a\\b", TRUE}, {"c:out", TRUE}, {"nul", TRUE}, {"CON.txt", TRUE}});
}

}  // namespace
