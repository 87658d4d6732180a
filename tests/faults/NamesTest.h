// Names as a user may type them, and what becomes of each entry's snapshot
// files: NamesTest.cpp holds the names every system reads alike, the
// system's folder those only it reads its own way.
#pragma once

#include <string>
#include <vector>

namespace names {

const std::string kError = "エラー";
const std::string kSame = "未更新";
const std::string kChanged = "更新有り";

struct NameCase {
    const char* label;
    std::vector<std::string> names;     // UTF-8; entry i fetches page /i
    std::vector<std::string> statuses;  // the rows afterwards
    std::vector<std::string> files;     // besides the list file, UTF-8
};

std::vector<NameCase> SystemNameCases();

}  // namespace names
