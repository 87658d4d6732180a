// When two snapshots of a page count as the same page. Byte for byte by
// default; the user may let the markup, or the digits, not count, for pages
// that carry a session token, a counter or the time they were served.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/Mbs.h"
#include "platform/base/Types.h"

struct CCompareRules {
    // Only the text a reader sees counts (engine/PageText.h): its lines
    // joined by one space, every run of white space in them one space.
    BOOL bText = FALSE;
    // Every run of digits, ASCII or full-width (code page 932's 0x82 0x4F to
    // 0x58, U+FF10 to U+FF19 in the text), counts as any other run.
    BOOL bDigits = FALSE;

    BOOL IsByteForByte() const { return !bText && !bDigits; }
};

// A line of the reader's text as it counts under the rules: with bText its
// runs of white space one space and none at its ends, with bDigits each run
// of digits one mark that no text gives. The difference window compares its
// lines so, to mark only the changes that counted.
std::u16string CountedLine(std::u16string_view strLine, const CCompareRules& rules);

// TRUE when the texts the readers give count as equal under the rules. With
// both rules off this is MbsTextsEqual. Without bText the raw bytes count,
// up to the first NUL as MbsTextsEqual reads them, a lead byte directly
// before the end not counted. Both texts are read side by side in blocks
// and only as far as they agree, so a page costs a block and a line of
// memory, not its length. Blocks are nBlock bytes (2 to MBS_TEXT_BLOCK).
// What a reader throws passes through.
BOOL SnapshotTextsEqual(const MbsReader& read1, const MbsReader& read2, const CCompareRules& rules,
                        size_t nBlock = MBS_TEXT_BLOCK);
