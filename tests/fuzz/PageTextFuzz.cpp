// The text a reader sees (engine/PageText.h) of any bytes:
//   - fed in pieces gives the same lines as fed whole: the piece sizes come
//     from the page's own bytes, so that every split the fuzzer can reach is
//     tried, and each piece lies in memory of its exact size, so that a read
//     past a piece is caught, not just one past the input;
//   - read again from its own lines it gives those lines back (below, why
//     they are written back the way they are);
//   - the comparison under each of the four rule settings finds the page
//     equal to itself, through blocks whose ends fall anywhere.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CompareRules.h"
#include "engine/PageText.h"
#include "platform/base/Text.h"
#include "tests/fuzz/FuzzReader.h"

namespace {

using Lines = std::vector<std::u16string>;

Lines InPieces(std::string_view page) {
    Lines lines;
    CPageText text([&lines](std::u16string&& strLine) { lines.push_back(std::move(strLine)); });
    size_t pos = 0;
    while (pos < page.size()) {
        // Up to 18 bytes at once; an empty write now and then, which must
        // change nothing.
        size_t n = static_cast<unsigned char>(page[pos]) % 19;
        if (n == 0) {
            text.Write(std::string_view());
            n = 1;
        }
        n = std::min(n, page.size() - pos);
        const std::unique_ptr<char[]> piece(new char[n]);
        std::memcpy(piece.get(), page.data() + pos, n);
        text.Write(std::string_view(piece.get(), n));
        pos += n;
    }
    text.Close();
    return lines;
}

// The lines are what a reader reads, not markup: a '&' or '<' in them stands
// for itself, and often came from "&amp;" or "&lt;" in the page. Written
// back raw, "&lt;b&gt;" read as "<b>" would turn into a tag and vanish, which
// is no fault of the extraction; a CR, which only a reference ("&#13;")
// brings into a line, would end the line. So they are written as a page
// would write that text: '&', '<' and CR escaped, in UTF-8, one line a line
// in a pre, where a line end ends a line as it does for a reader (outside one
// it would be white space, and all lines would run into one).
std::string WrittenBack(const Lines& lines) {
    std::u16string page = u"<pre>\n";
    for (const std::u16string& line : lines) {
        for (char16_t c : line) {
            if (c == u'&')
                page += u"&amp;";
            else if (c == u'<')
                page += u"&lt;";
            else if (c == u'\r')
                page += u"&#13;";
            else
                page += c;
        }
        page += u'\n';
    }
    page += u"</pre>\n";
    // A lone surrogate in the lines is a fault of the extraction: no charset
    // decodes to one.
    const std::optional<std::string> utf8 = text::Utf16ToUtf8(page);
    if (!utf8) std::abort();
    return *utf8;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view page(reinterpret_cast<const char*>(data), size);
    const Lines whole = PageTextLines(page);
    if (InPieces(page) != whole) std::abort();
    if (PageTextLines(WrittenBack(whole)) != whole) std::abort();

    const std::vector<char> bytes(page.begin(), page.end());
    const size_t nBlock = 2 + size % 13;
    for (int nRules = 0; nRules < 4; ++nRules) {
        CCompareRules rules;
        rules.bText = (nRules & 1) != 0;
        rules.bDigits = (nRules & 2) != 0;
        if (!SnapshotTextsEqual(ReadFrom(bytes), ReadFrom(bytes), rules, nBlock)) std::abort();
    }
    return 0;
}
