// The difference between two versions of a page as its reader sees them.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Types.h"

struct CDiffLine {
    enum Kind { kSame, kRemoved, kAdded, kSkipped };  // kSkipped: unchanged lines left out here
    Kind nKind;
    int nOldLine;            // 1-based line of the previous version's text, 0 for none
    int nNewLine;            // likewise in the current one
    std::u16string strText;  // the line as a reader sees it (empty for kSkipped)
};

struct CPageDiff {
    enum Result { kOk, kNoPrevious, kUnreadable, kTooLarge };
    Result nResult = kOk;
    std::vector<CDiffLine> lines;  // kOk: removed and added lines with nContext unchanged lines
                                   // around each change; empty when the texts are the same
};

CPageDiff DiffPages(LPCTSTR lpszOldFile, LPCTSTR lpszNewFile, int nContext = 3);
