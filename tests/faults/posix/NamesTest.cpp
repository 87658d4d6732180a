// Names a POSIX system keeps as they are: only '/' separates, and names
// that differ in the case of a letter are different names.
#include "tests/faults/NamesTest.h"

namespace names {

std::vector<NameCase> SystemNameCases() {
    return {
        {"characters other systems refuse", {"*?<>|\""}, {kSame}, {"*?<>|\".dat", "*?<>|\".htc"}},
        {"backslash", {"..\\out"}, {kSame}, {"..\\out.dat", "..\\out.htc"}},
        {"colon", {"c:out"}, {kSame}, {"c:out.dat", "c:out.htc"}},
        {"a device's name on another system", {"nul"}, {kSame}, {"nul.dat", "nul.htc"}},
        {"list file's name in capitals", {"PELKIN"}, {kSame}, {"PELKIN.dat", "PELKIN.htc"}},
        {"list file's name capitalised", {"Pelkin"}, {kSame}, {"Pelkin.dat", "Pelkin.htc"}},
        {"list file's name in mixed case", {"pElKiN"}, {kSame}, {"pElKiN.dat", "pElKiN.htc"}},
        {"one name in two cases", {"Same", "same"}, {kSame, kSame}, {"Same.dat", "Same.htc", "same.dat", "same.htc"}},
        {"one full-width name in two cases",
         {"ｓａｍｅ", "ＳＡＭＥ"},
         {kSame, kSame},
         {"ｓａｍｅ.dat", "ｓａｍｅ.htc", "ＳＡＭＥ.dat", "ＳＡＭＥ.htc"}},
    };
}

}  // namespace names
