// What changed on a page between two of its snapshots, line by line, as a
// reader sees the page (engine/PageText.h): the previous version "N.old",
// the baseline a change replaced, and the current one "N.htc".
#pragma once

#include <string>
#include <vector>

#include "engine/CompareRules.h"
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
    std::vector<CDiffLine> lines;  // kOk: removed/added lines with nContext unchanged lines
                                   // around each change; empty when the texts are the same
};

// The most work a difference may take: the lines between the first and the
// last that differ, in both versions together, times one more than the lines
// of the shorter of those runs that have no partner in the other. The
// difference costs about that many steps; at this bound it stays well within
// a second, and a page of some megabytes with a few changes is far below it,
// wherever they are. Pages rewritten from top to bottom reach it.
const long long kDiffWorkLimit = 40000000;

// The difference between the previous version (lpszOldFile) and the current
// one (lpszNewFile). kNoPrevious when the previous version does not exist,
// kUnreadable when the current one does not, or either exists but does not
// open (a folder, a file another open holds), kTooLarge past
// kDiffWorkLimit. A read that fails once the file is open raises the
// framework's CFileException, as CFile::Read does, so that the message box
// of the layer names the file and the cause. A kSkipped line carries the
// numbers of the first line it leaves out. Lines that are equal under the
// rules (engine/CompareRules.h) count as unchanged and show as the current
// version has them; without rules a line is unchanged only when its text is.
CPageDiff DiffPages(LPCTSTR lpszOldFile, LPCTSTR lpszNewFile, int nContext = 3,
                    const CCompareRules& rules = CCompareRules());
