// What only Windows shows: the "no sharing" open is the share mode 0, which
// every opener meets, not only copies of the program; a read-only file
// refuses writing to everybody; a missing folder is a bad path.
#include "tests/file/FileTest.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

// Another program's open of the file: wide name, the share mode it asks.
HANDLE OpenOutside(const wchar_t* name, DWORD nShare) {
    return ::CreateFileW(name, GENERIC_READ, nShare, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

const DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

TEST_F(FileTest, HeldFileRefusesEveryOtherOpener) {
    WriteBytes("f", "held");
    {
        CFile file;
        ASSERT_TRUE(file.Open("f", kBinaryRead));
        HANDLE other = OpenOutside(L"f", kShareAll);
        EXPECT_EQ(other, INVALID_HANDLE_VALUE);
        EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        if (other != INVALID_HANDLE_VALUE) ::CloseHandle(other);
    }
    // The other way round: a file another program has open, even one that
    // shares it with everybody, does not open without sharing.
    struct Case {
        const char* name;
        DWORD share;
    } const cases[] = {{"held alone", 0}, {"held shared", kShareAll}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HANDLE other = OpenOutside(L"f", c.share);
        ASSERT_NE(other, INVALID_HANDLE_VALUE);
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open("f", kBinaryRead, &error));
        EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
        EXPECT_FALSE(file.Open("f", kBinaryCreate | CFile::modeReplace));
        ::CloseHandle(other);
        EXPECT_EQ(ReadBytes("f"), "held");
    }
    EXPECT_EQ(List(), std::vector<std::string>{"f"});
}

TEST_F(FileTest, ReadOnlyFileIsNeitherWrittenNorReplaced) {
    WriteBytes("list", "earlier");
    ASSERT_TRUE(::SetFileAttributesW(L"list", FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(_access("list", 0), 0);
    EXPECT_EQ(_access("list", 4), 0);
    EXPECT_EQ(_access("list", 2), -1);
    // Wine keeps the mark as the file's write permission, which a root user
    // passes: there the system writes the file, as Windows never does.
    HANDLE probe = ::CreateFileW(L"list", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        ::CloseHandle(probe);
        ::SetFileAttributesW(L"list", FILE_ATTRIBUTE_NORMAL);
        GTEST_SKIP() << "this system lets the read-only file be written";
    }
    for (UINT flags : {kBinaryCreate, kBinaryCreate | static_cast<UINT>(CFile::modeReplace)}) {
        SCOPED_TRACE(flags);
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open("list", flags, &error));
        EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    }
    EXPECT_EQ(ReadBytes("list"), "earlier");
    EXPECT_EQ(List(), std::vector<std::string>{"list"});
    EXPECT_EQ(::GetFileAttributesW(L"list") & FILE_ATTRIBUTE_READONLY, static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    ::SetFileAttributesW(L"list", FILE_ATTRIBUTE_NORMAL);
}

TEST_F(FileTest, MissingFolderIsABadPath) {
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open("no\\such\\dir", kBinaryCreate, &error));
    EXPECT_EQ(error.m_cause, CFileException::badPath);
    EXPECT_EQ(std::string(error.m_strFileName), InDir("no\\such\\dir"));
}

TEST_F(FileTest, NamesInTheFolderOnWindows) {
    ExpectNamesInFolder({
        {"a\\b", FALSE},
        {"..\\out", FALSE},
        {"\x95\x5C\\x", FALSE},  // 表 then a separator
        {"c:out", FALSE},
        {"a:stream", FALSE},
        {"nul", FALSE},
        {"NUL.htc", FALSE},
        {"Con .dat", FALSE},
        {"aux", FALSE},
        {"prn.x.y", FALSE},
        {"com1.dat", FALSE},
        {"LPT9", FALSE},
        {"com0", TRUE},
        {"com10", TRUE},
        {"nullable.dat", TRUE},
        {"console", TRUE},
    });
}

}  // namespace
