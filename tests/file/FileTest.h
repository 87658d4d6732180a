// What the file tests of both systems share.
#pragma once

#include "platform/file/File.h"
#include "tests/file/WorkDir.h"

const UINT kTextCreate = CFile::typeText | CFile::modeCreate | CFile::modeWrite;      // 20481
const UINT kBinaryCreate = CFile::typeBinary | CFile::modeCreate | CFile::modeWrite;  // 36865
const UINT kBinaryRead = CFile::typeBinary | CFile::modeRead;                         // 0x8000

class FileTest : public testfiles::WorkDirTest {};
