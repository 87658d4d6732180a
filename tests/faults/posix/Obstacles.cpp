// What only a POSIX system puts in the program's way: a limit on the size
// of a file, and permissions, which stop an ordinary user and not root: the
// program's part then runs as one.
#include "tests/faults/Obstacles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/faults/posix/RunAsNobody.h"
#include "tests/file/WorkDir.h"

namespace faults {

namespace {

// Gives the path the mode while the object lives, then the mode after.
std::shared_ptr<void> Mode(const std::string& path, mode_t mode, mode_t after) {
    EXPECT_EQ(::chmod(path.c_str(), mode), 0) << path;
    return std::shared_ptr<void>(nullptr, [path, after](void*) { ::chmod(path.c_str(), after); });
}

// A list file with the mode, in a folder an ordinary user may write: the
// file's own permissions are what stop it.
Lock ListWithMode(const char* name, mode_t mode, bool bUnreadable) {
    return {name, false, bUnreadable,
            [mode](const std::string& path) {
                EXPECT_EQ(::chmod(std::filesystem::path(path).parent_path().c_str(), 0777), 0);
                return Mode(path, mode, 0644);
            },
            RunAsNobody};
}

}  // namespace

std::vector<DiskFill> SystemFills() {
    return {{"FileSizeLimit", false, [](const std::string&, std::uintmax_t nRoom) {
                 return std::make_shared<testfiles::FileSizeLimit>(nRoom);
             }}};
}

std::vector<Lock> SystemFolderLocks() {
    return {{"FolderThisUserMayNotWrite", false, false, [](const std::string& path) { return Mode(path, 0555, 0700); },
             RunAsNobody}};
}

std::vector<Lock> SystemListLocks() {
    return {ListWithMode("ListThisUserMayNotRead", 0, true), ListWithMode("ListThisUserMayNotWrite", 0444, false)};
}

}  // namespace faults
