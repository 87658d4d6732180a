#include "tests/file/FileTest.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "platform/base/CodePage.h"
#include "platform/file/File.h"

namespace {

struct StreamCase {
    const char* name;
    UINT flags;
    std::string text;  // passed to WriteString, so cut at its first NUL
    std::string stored;
};

TEST_F(FileTest, StreamStoresTextUpToNulWithLfAsCrLf) {
    std::string longText;
    for (int i = 0; i < 3000; ++i) longText += "ab\n";
    std::string longStored;
    for (int i = 0; i < 3000; ++i) longStored += "ab\r\n";
    // Megabytes, through buffers that grow as they fill: lines of every
    // length from 0 to 96, so that LFs fall at every place of a buffer's end.
    std::string pageText;
    for (int i = 0; pageText.size() < 6 * 1024 * 1024; ++i)
        pageText += std::string(static_cast<size_t>(i % 97), static_cast<char>('a' + i % 26)) + "\n";
    std::string nulLate = pageText;
    nulLate[300 * 1024 + 5] = '\0';  // past the first piece the text is measured in
    auto stored = [](const std::string& text) {
        std::string bytes;
        for (char c : text) {
            if (c == '\0') break;
            if (c == '\n') bytes += '\r';
            bytes += c;
        }
        return bytes;
    };

    const StreamCase cases[] = {
        {"lf", kTextCreate, "a\nb\n", "a\r\nb\r\n"},
        {"cr kept", kTextCreate, "a\r\nb\rc", "a\r\r\nb\rc"},
        {"nul ends", kTextCreate, std::string("ab\0c\nd", 6), "ab"},
        {"nul first", kTextCreate, std::string("\0x", 2), ""},
        {"double-byte", kTextCreate, "\x95\x5c\n\x82\xa0", "\x95\x5c\r\n\x82\xa0"},
        {"binary stream", kBinaryCreate, "a\nb", "a\nb"},
        {"long", kTextCreate, longText, longStored},
        {"megabytes", kTextCreate, pageText, stored(pageText)},
        {"nul far in", kTextCreate, nulLate, stored(nulLate)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CStdioFile file;
        ASSERT_TRUE(file.Open("s.txt", c.flags));
        file.WriteString(c.text.c_str());
        file.Close();
        const std::string got = ReadBytes("s.txt");
        EXPECT_TRUE(got == c.stored) << (got.size() < 100 ? got : "(" + std::to_string(got.size()) + " bytes)");
    }

    // A small text first, then a large one: the buffer made for the first
    // grows for the second.
    CStdioFile file;
    ASSERT_TRUE(file.Open("s.txt", kTextCreate));
    file.WriteString("x\n");
    file.WriteString(pageText.c_str());
    file.Close();
    EXPECT_TRUE(ReadBytes("s.txt") == "x\r\n" + stored(pageText));
}

TEST_F(FileTest, CreateEmptiesAnExistingFile) {
    WriteBytes("f", "old text");
    CStdioFile file;
    ASSERT_TRUE(file.Open("f", kTextCreate));
    file.WriteString("new");
    file.Close();
    EXPECT_EQ(ReadBytes("f"), "new");
}

TEST_F(FileTest, NoSharingWhileOpen) {
    WriteBytes("f", "held");
    CFile first;
    ASSERT_TRUE(first.Open("f", kBinaryRead));

    CFile second;
    CFileException error;
    EXPECT_FALSE(second.Open("f", kBinaryRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    // A creating open that fails must not have emptied the holder's file.
    CStdioFile writer;
    EXPECT_FALSE(writer.Open("f", kTextCreate));

    first.Close();
    EXPECT_EQ(ReadBytes("f"), "held");
    EXPECT_TRUE(second.Open("f", kBinaryRead));
}

TEST_F(FileTest, DestructorReleasesTheFile) {
    WriteBytes("f", "x");
    {
        CFile first;
        ASSERT_TRUE(first.Open("f", kBinaryRead));
    }
    CFile second;
    EXPECT_TRUE(second.Open("f", kBinaryRead));
}

TEST_F(FileTest, ReadAndLength) {
    WriteBytes("f", "hello");
    CFile file;
    ASSERT_TRUE(file.Open("f", kBinaryRead));
    EXPECT_EQ(file.GetLength(), 5u);
    char buf[8] = {};
    EXPECT_EQ(file.Read(buf, sizeof buf), 5u);
    EXPECT_EQ(std::string(buf), "hello");
    EXPECT_EQ(file.Read(buf, sizeof buf), 0u);
}

TEST_F(FileTest, OpenFailuresReturnFalse) {
    std::filesystem::create_directory("folder");
    struct Case {
        const char* name;
        UINT flags;
        int cause;
    } const cases[] = {
        {"missing", kBinaryRead, CFileException::fileNotFound},
        {"folder", kBinaryRead, CFileException::accessDenied},
        {"folder", kBinaryCreate, CFileException::accessDenied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(c.name, c.flags, &error));
        EXPECT_EQ(error.m_cause, c.cause);
        EXPECT_EQ(std::string(error.m_strFileName), InDir(c.name));
    }
}

TEST_F(FileTest, RenameNeverReplaces) {
    WriteBytes("old", "1");
    WriteBytes("new", "2");
    try {
        CFile::Rename("old", "new");
        FAIL() << "rename replaced an existing file";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::accessDenied);
        EXPECT_TRUE(e.m_strFileName.IsEmpty());
    }
    EXPECT_EQ(ReadBytes("old"), "1");
    EXPECT_EQ(ReadBytes("new"), "2");

    CFile::Rename("old", "other");
    EXPECT_FALSE(Exists("old"));
    EXPECT_EQ(ReadBytes("other"), "1");
}

TEST_F(FileTest, RemoveOfMissingFileThrowsNotFound) {
    try {
        CFile::Remove("missing");
        FAIL() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_TRUE(e.m_strFileName.IsEmpty());
    }
    WriteBytes("present", "");
    CFile::Remove("present");
    EXPECT_FALSE(Exists("present"));
}

// List() reads the folder back as UTF-8, whatever form the system keeps names in.
TEST_F(FileTest, DoubleByteNamesReachTheDiskIntact) {
    // 0x5C is the trail byte of "表": it must not be taken for a separator.
    const std::string name = cp932::FromUtf8("表示テスト.dat");
    const std::string renamed = cp932::FromUtf8("更新.htc");
    ASSERT_EQ(name.substr(0, 2), "\x95\x5c");

    CStdioFile file;
    ASSERT_TRUE(file.Open(name.c_str(), kTextCreate));
    file.WriteString("x");
    file.Close();
    EXPECT_EQ(List(), std::vector<std::string>{"表示テスト.dat"});
    EXPECT_EQ(_access(name.c_str(), 0), 0);

    CFile::Rename(name.c_str(), renamed.c_str());
    EXPECT_EQ(List(), std::vector<std::string>{"更新.htc"});
    EXPECT_EQ(_access(name.c_str(), 0), -1);
    CFile::Remove(renamed.c_str());
    EXPECT_TRUE(List().empty());
}

TEST_F(FileTest, ReplaceTakesEffectOnlyOnClose) {
    WriteBytes("list", "earlier");
    const UINT flags = kBinaryCreate | CFile::modeReplace;
    {
        CFile abandoned;
        ASSERT_TRUE(abandoned.Open("list", flags));
        abandoned.Write("half", 4);
    }
    EXPECT_EQ(ReadBytes("list"), "earlier");
    EXPECT_EQ(List(), std::vector<std::string>{"list"});

    CFile file;
    ASSERT_TRUE(file.Open("list", flags));
    file.Write("later", 5);
    // Its size is read without opening it, which the save may not allow.
    EXPECT_EQ(std::filesystem::file_size("list"), 7u);
    file.Close();
    EXPECT_EQ(ReadBytes("list"), "later");
    EXPECT_EQ(List(), std::vector<std::string>{"list"});
}

TEST_F(FileTest, ReplaceOfAMissingFileCreatesIt) {
    CFile file;
    ASSERT_TRUE(file.Open("list", kBinaryCreate | CFile::modeReplace));
    file.Write("first", 5);
    EXPECT_FALSE(Exists("list"));
    file.Close();
    EXPECT_EQ(ReadBytes("list"), "first");
    EXPECT_EQ(List(), std::vector<std::string>{"list"});
}

TEST_F(FileTest, ReplaceRespectsAHolderOfTheFile) {
    WriteBytes("list", "held");
    CFile holder;
    ASSERT_TRUE(holder.Open("list", kBinaryRead));
    CFile file;
    EXPECT_FALSE(file.Open("list", kBinaryCreate | CFile::modeReplace));
    EXPECT_EQ(List(), std::vector<std::string>{"list"});
}

// The time a file was last written, as the clock of the system tells it
// (checked against the clock around the write, to the second), and its size;
// a rename keeps the time.
TEST_F(FileTest, StatusGivesTheTimeOfTheLastWriteAndTheSize) {
    const std::string name = cp932::FromUtf8("表.htc");
    CFileStatus status;
    EXPECT_FALSE(CFile::GetStatus(name.c_str(), status));
    const std::time_t before = std::time(nullptr);
    WriteBytes("表.htc", "12345");
    const std::time_t after = std::time(nullptr);
    ASSERT_TRUE(CFile::GetStatus(name.c_str(), status));
    EXPECT_EQ(status.m_size, 5u);
    EXPECT_GE(status.m_mtime, before - 1);
    EXPECT_LE(status.m_mtime, after + 1);

    const std::time_t written = status.m_mtime;
    CFile::Rename(name.c_str(), cp932::FromUtf8("表.old").c_str());
    ASSERT_TRUE(CFile::GetStatus(cp932::FromUtf8("表.old").c_str(), status));
    EXPECT_EQ(status.m_mtime, written);
}

TEST_F(FileTest, AccessTellsExistence) {
    WriteBytes("here", "");
    EXPECT_EQ(_access("here", 0), 0);
    EXPECT_EQ(_access("gone", 0), -1);
}

TEST_F(FileTest, NamesInTheFolderOnEverySystem) {
    ExpectNamesInFolder({
        {"pelkin.dat", TRUE},
        {"\x95\x5C.htc", TRUE},  // 表: 0x5C is the second byte
        {" a b .dat", TRUE},
        {"-rf", TRUE},
        {"a/b", FALSE},
        {"../out", FALSE},
        {"/tmp/out", FALSE},
    });
}

// The system's own file system is the judge: a file made under the first
// name is found under the second exactly when the two compare as one name.
// Kana whose second byte is an ASCII letter's (ア 0x83 0x41, ヂ 0x83 0x61)
// show a fold that reads a character's bytes as letters.
TEST_F(FileTest, FileNamesCompareAsTheFileSystemDoes) {
    const char* const pairs[][2] = {
        {"pelkin.dat", "pelkin.dat"},
        {"pelkin.dat", "PELKIN.dat"},
        {"pelkin.dat", "Pelkin.dat"},
        {"pelkin.dat", "pElKiN.dat"},
        {"pelkin.dat", "ｐｅｌｋｉｎ.dat"},
        {"pelkin.dat", "pelkin.htc"},
        {"pelkin.dat", "pelkin.da"},
        {"ｐｅｌｋｉｎ.dat", "ＰＥＬＫＩＮ.dat"},
        {"α.dat", "Α.dat"},
        {"ア.dat", "ヂ.dat"},
        {"ｱ.dat", "ア.dat"},
        {"表.dat", "表.DAT"},
        {"ぁ.dat", "あ.dat"},
    };
    for (const auto& pair : pairs) {
        const std::string name = cp932::FromUtf8(pair[0]);
        const std::string other = cp932::FromUtf8(pair[1]);
        SCOPED_TRACE(std::string(pair[0]) + " / " + pair[1]);
        WriteBytes(pair[0], "");
        const bool bSameFile = _access(other.c_str(), 0) == 0;
        EXPECT_EQ(AfxCompareFileNames(name.c_str(), other.c_str()) == 0, bSameFile);
        EXPECT_EQ(AfxCompareFileNames(other.c_str(), name.c_str()) == 0, bSameFile);
        std::filesystem::remove(std::filesystem::u8path(pair[0]));
    }
}

}  // namespace
