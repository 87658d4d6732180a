// Names Windows reads its own way: both slashes separate, a colon names a
// drive or a stream, a device's name is the device whatever follows it, and
// some characters are refused; names that differ only in the case of their
// letters are one name.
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
        // The file system folds case: these are the list file's own name.
        {"list file's name in capitals", {"PELKIN"}, {kError}, {}},
        {"list file's name capitalised", {"Pelkin"}, {kError}, {}},
        {"list file's name in mixed case", {"pElKiN"}, {kError}, {}},
        // One file name spelt twice: the first entry keeps it.
        {"one name in two cases", {"Same", "same"}, {kSame, kError}, {"Same.dat", "Same.htc"}},
        // As the system's upper-case table has it, full-width letters too.
        {"one full-width name in two cases",
         {"ｓａｍｅ", "ＳＡＭＥ"},
         {kSame, kError},
         {"ｓａｍｅ.dat", "ｓａｍｅ.htc"}},
    };
}

}  // namespace names
