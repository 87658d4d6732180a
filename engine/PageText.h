// The text a reader sees on a page: the page's bytes decoded in its charset,
// the markup taken away, as lines of UTF-16.
//
// The charset is the one of a byte-order mark, else the one a <meta> names
// in the first 1024 bytes, else UTF-8 when the bytes from the first one past
// ASCII on are UTF-8 (judged on the 1024 bytes from there), else code page
// 932. Elements a reader does not see (script, style, the title, which the
// browser shows outside the page, iframe, noembed, noframes, template) give
// no text; a noscript's content does, as pages are read here without running
// their scripts. Block elements and <br> end lines; white space runs become
// one space, except in pre, listing and textarea, which keep their lines.
// Every line is trimmed and an empty one dropped, so that CR, LF, CR LF and
// CR CR LF (a snapshot's CR LF) all just end lines. A page with no markup in
// its first 64 KB of text is plain text: its lines as they are.
//
// The page is fed in pieces of any size and gives its lines as they are
// complete: a page's cost in memory is its longest line, not its length
// (but for its first 64 KB of text while no markup has shown in them).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CPageText {
public:
    using LineSink = std::function<void(std::u16string&& strLine)>;

    explicit CPageText(LineSink sink);
    ~CPageText();
    CPageText(const CPageText&) = delete;
    CPageText& operator=(const CPageText&) = delete;

    // The page's next bytes; lines they complete go to the sink.
    void Write(std::string_view bytes);
    // The end of the page: the last line goes to the sink.
    void Close();

    // The charset the page was read in ("utf-8", "shift_jis", ...), once it
    // is known; "" before, and for a page of ASCII alone, which needs none.
    const char* GetCharset() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

// The lines of a whole page at once.
std::vector<std::u16string> PageTextLines(std::string_view bytes);
