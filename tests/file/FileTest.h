// What the file tests of both systems share.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/file/File.h"
#include "tests/file/WorkDir.h"

const UINT kTextCreate = CFile::typeText | CFile::modeCreate | CFile::modeWrite;      // 20481
const UINT kBinaryCreate = CFile::typeBinary | CFile::modeCreate | CFile::modeWrite;  // 36865
const UINT kBinaryRead = CFile::typeBinary | CFile::modeRead;                         // 0x8000

class FileTest : public testfiles::WorkDirTest {};

// A name in code page 932, and whether the system reads it as a file of the
// working directory itself.
struct NameInFolderCase {
    const char* name;
    BOOL bInFolder;
};

inline void ExpectNamesInFolder(const std::vector<NameInFolderCase>& cases) {
    for (const auto& c : cases) EXPECT_EQ(AfxIsNameInFolder(c.name), c.bInFolder) << c.name;
}
