// Names a POSIX system keeps as they are: only '/' separates.
#include "tests/faults/NamesTest.h"

namespace names {

std::vector<NameCase> SystemNameCases() {
    return {
        {"characters other systems refuse", {"*?<>|\""}, {kSame}, {"*?<>|\".dat", "*?<>|\".htc"}},
        {"backslash", {"..\\out"}, {kSame}, {"..\\out.dat", "..\\out.htc"}},
        {"colon", {"c:out"}, {kSame}, {"c:out.dat", "c:out.htc"}},
        {"a device's name on another system", {"nul"}, {kSame}, {"nul.dat", "nul.htc"}},
    };
}

}  // namespace names
