// The error numbers the system gives for real file failures read as the
// causes the user is shown.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/Exception.h"

namespace {

// Takes the first n characters GetTempPathW wrote, which leave out the terminating null; the
// folder ends in a backslash, so the name follows it directly.
std::wstring TempName(const wchar_t* name) {
    wchar_t dir[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, dir);
    return std::wstring(dir, n) + name;
}

// The cause of an open's failure; none when the file opens.
int CauseOfOpen(const std::wstring& path, DWORD dwShare, DWORD dwCreation) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, dwShare, nullptr, dwCreation,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        return CFileException::none;
    }
    // GetLastError is read straight after the failed CreateFileW, before CloseHandle or any other
    // call can replace it.
    return CFileException::OsErrorToCause(static_cast<LONG>(GetLastError()));
}

}  // namespace

TEST(OsErrorToCause, ReadsTheSystemsFileErrors) {
    const std::wstring file = TempName(L"zandowa-oserror.dat");
    // Clears what an earlier run may have left; the result is ignored because it fails when the
    // file is absent.
    DeleteFileW(file.c_str());
    EXPECT_EQ(CauseOfOpen(file, 0, OPEN_EXISTING), CFileException::fileNotFound);
    EXPECT_EQ(CauseOfOpen(TempName(L"zandowa-no-such-folder\\x.dat"), 0, OPEN_EXISTING), CFileException::badPath);

    HANDLE h =
        CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // The handle above was opened with share mode 0, so a second open is refused whatever sharing
    // it asks for.
    EXPECT_EQ(CauseOfOpen(file, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING), CFileException::sharingViolation);
    // A position of -1 from the start is before the file, so the call fails and sets the error
    // read next.
    EXPECT_EQ(SetFilePointer(h, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(CFileException::OsErrorToCause(static_cast<LONG>(GetLastError())), CFileException::badSeek);
    CloseHandle(h);

    // CREATE_NEW fails because the file now exists; that error is expected to read as
    // accessDenied.
    EXPECT_EQ(CauseOfOpen(file, 0, CREATE_NEW), CFileException::accessDenied);
    EXPECT_TRUE(DeleteFileW(file.c_str()));
    EXPECT_EQ(CFileException::OsErrorToCause(ERROR_SUCCESS), CFileException::none);
}
