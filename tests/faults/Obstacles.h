// What the fault tests put in the program's way: a disk that fills up, and
// a folder or a list file it cannot write or open. A real file system
// mounted for the test (tests/file/with-mounts.sh) and a file held open by
// another program every system has: Obstacles.cpp gives them. A file size
// limit and permissions that stop an ordinary user only POSIX systems have:
// their folder gives them (SystemFills, SystemLocks).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace faults {

// Runs the program's part and gives its exit code: 124 when it threw or
// crashed, 125 when it could not be run as asked.
using Runner = std::function<int(const std::function<int()>&)>;
int RunHere(const std::function<int()>& fn);

// Makes writes fail as on a full disk, but for room bytes, while what it
// gives lives. The test moves onto the small disk first where it says so,
// and gives the disk's root.
struct DiskFill {
    const char* name;  // a test name's last part
    bool bSmallDisk;
    std::function<std::shared_ptr<void>(const std::string& root, std::uintmax_t nRoom)> fill;
};
std::vector<DiskFill> DiskFills();
std::vector<DiskFill> SystemFills();

// Keeps the program from writing a folder or file, and from reading it
// where bUnreadable says so, while what lock gives for its path lives. Where
// bReadOnlyMount says so the test arranges its files on the writable view
// of the read-only mount, then sees them through the read-only one. run runs
// the program's part: as an ordinary user where permissions must count,
// since they do not stop root.
struct Lock {
    const char* name;  // a test name's last part
    bool bReadOnlyMount;
    bool bUnreadable;
    std::function<std::shared_ptr<void>(const std::string& path)> lock;
    Runner run;
};
std::vector<Lock> FolderLocks();
std::vector<Lock> ListLocks();
std::vector<Lock> SystemFolderLocks();
std::vector<Lock> SystemListLocks();

// True when no file can be made in the working folder because its file
// system is read-only: root gets past permissions, never past that.
bool ReadOnlyFileSystemHere();

inline void PrintTo(const DiskFill& fill, std::ostream* os) { *os << fill.name; }
inline void PrintTo(const Lock& lock, std::ostream* os) { *os << lock.name; }

// A test name's last part for a case of these tables.
struct CaseName {
    template <class T>
    std::string operator()(const T& info) const {
        return info.param.name;
    }
};

}  // namespace faults
