// Windows puts nothing more in the program's way here: it has no limit on
// a file's size, and under Wine a file's permissions are the Linux ones,
// which the program, run by root, gets past.
#include "tests/faults/Obstacles.h"

namespace faults {

std::vector<DiskFill> SystemFills() { return {}; }
std::vector<Lock> SystemFolderLocks() { return {}; }
std::vector<Lock> SystemListLocks() { return {}; }

}  // namespace faults
