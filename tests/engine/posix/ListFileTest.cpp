// What only a POSIX system shows of the list file: a file size limit fills
// the disk, and a folder's permissions keep an ordinary user out.
#include "tests/engine/ListFileTest.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/file/File.h"

namespace {

using listfile::Field;
using listfile::kHeader;
using listfile::Record;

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
