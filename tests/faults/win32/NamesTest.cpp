// Names Windows reads its own way: both slashes separate, a colon names a
// drive or a stream, a device's name is the device whatever follows it, and
// some characters are refused.
#include "tests/faults/NamesTest.h"

namespace names {

std::vector<NameCase> SystemNameCases() {
    return {
        {"characters the system refuses", {"*?<>|\""}, {kError}, {}},
        {"parent folder through a backslash", {"..\\out"}, {kError}, {}},
        {"back into the folder through its parent", {"..\\work\\x"}, {kError}, {}},
        {"drive", {"c:out"}, {kError}, {}},
        {"stream", {"a:b"}, {kError}, {}},
        {"device", {"nul"}, {kError}, {}},
        {"device in capitals, with spaces", {"CON "}, {kError}, {}},
        {"numbered device", {"com1"}, {kError}, {}},
        {"a device's name inside a longer one", {"nullable"}, {kSame}, {"nullable.dat", "nullable.htc"}},
        // 0x5C is a trail byte here, not a separator.
        {"backslash's byte inside a character", {"表"}, {kSame}, {"表.dat", "表.htc"}},
    };
}

}  // namespace names
