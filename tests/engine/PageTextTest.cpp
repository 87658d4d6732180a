// The text a reader sees on a page: one table of pages, each read whole and
// fed in small pieces, which must give the same lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/PageText.h"
#include "platform/base/Text.h"
#include "tests/support/CaseName.h"

namespace {

// `lines` are the expected text lines in UTF-8. `charset` is what GetCharset reports after Close.
struct PageCase {
    const char* name;
    std::string page;
    std::vector<std::string> lines;  // UTF-8
    const char* charset;             // as read; nullptr where the page needs none (ASCII)
};

// A failing case is named, not dumped as bytes.
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

// Low byte first for each UTF-16 code unit. A surrogate pair stays two units, so 𠮷 takes four
// bytes.
std::string Utf16Le(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

// High byte first for each code unit.
std::string Utf16Be(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) {
        out += static_cast<char>(c >> 8);
        out += static_cast<char>(c & 0xFF);
    }
    return out;
}

// Converts the UTF-16 lines so they compare against the UTF-8 literals in the tables.
std::vector<std::string> AsUtf8(const std::vector<std::u16string>& lines) {
    std::vector<std::string> out;
    for (const auto& line : lines) out.push_back(*text::Utf16ToUtf8(line, "<lone surrogate>"));
    return out;
}

// Code page 932 and EUC-JP forms of the words the pages use.
const std::string kSjisNihongo = "\x93\xFA\x96\x7B\x8C\xEA";  // 日本語
const std::string kSjisTitle = "\x91\xE8";                    // 題
const std::string kEucNihongo = "\xC6\xFC\xCB\xDC\xB8\xEC";   // 日本語

}  // namespace

// No work folder: CPageText works only on the bytes it is fed.
class PageTextTable : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageTextTable, ReadsTheLinesWholeAndInPieces) {
    const PageCase& c = GetParam();
    // PageTextLines takes the whole page in one call.
    EXPECT_EQ(AsUtf8(PageTextLines(c.page)), c.lines);
    // Pieces of 1 and 3 bytes split multibyte characters, tags, references and CR LF pairs across
    // Write calls. Pieces of 700 split the first 1024 bytes between two writes.
    for (size_t piece : {size_t(1), size_t(3), size_t(700)}) {
        std::vector<std::u16string> lines;
        CPageText page([&lines](std::u16string&& line) { lines.push_back(std::move(line)); });
        // substr clamps the last piece to the bytes that are left.
        for (size_t at = 0; at < c.page.size(); at += piece) page.Write(std::string_view(c.page).substr(at, piece));
        // A last line with no end of line reaches the sink only at Close, as
        // GivesLinesAsTheyComplete shows.
        page.Close();
        EXPECT_EQ(AsUtf8(lines), c.lines) << "in pieces of " << piece;
        // A nullptr charset in the table means GetCharset must report an empty string.
        EXPECT_STREQ(page.GetCharset(), c.charset ? c.charset : "") << "in pieces of " << piece;
    }
}

// A byte order mark wins over any meta. Otherwise only a meta found in the first 1024 bytes
// counts, and not one inside a comment or an attribute value. A meta naming an unknown charset is
// skipped for a later one, and aliases such as x-sjis report as shift_jis. Without a meta, text
// that reads as UTF-8 is utf-8 and anything else is code page 932, reported as shift_jis. Pure
// ASCII reports nothing. In the first case the title's text never appears among the lines.
INSTANTIATE_TEST_SUITE_P(
    Charsets, PageTextTable,
    ::testing::Values(
        PageCase{"shift_jis named by meta charset",
                 "<html><head><meta charset=\"Shift_JIS\"><title>" + kSjisTitle + "</title></head><body><p>" +
                     kSjisNihongo + "</p></body></html>",
                 {"日本語"},
                 "shift_jis"},
        PageCase{"shift_jis named by http-equiv",
                 "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=x-sjis\">\n<p>" + kSjisNihongo,
                 {"日本語"},
                 "shift_jis"},
        PageCase{"euc-jp named by meta", "<META CHARSET=euc-jp><p>" + kEucNihongo + "</p>", {"日本語"}, "euc-jp"},
        PageCase{"content without http-equiv names nothing",
                 "<meta content=\"text/html; charset=euc-jp\"><p>日本語</p>",
                 {"日本語"},
                 "utf-8"},
        PageCase{
            "meta inside a comment names nothing", "<!-- <meta charset=euc-jp> --><p>日本語</p>", {"日本語"}, "utf-8"},
        PageCase{"meta quoted in another tag names nothing",
                 "<a title='<meta charset=euc-jp>'>日本語</a>",
                 {"日本語"},
                 "utf-8"},
        PageCase{"meta past the first 1024 bytes names nothing",
                 "<p>" + std::string(1100, ' ') + "<meta charset=euc-jp><p>日本語",
                 {"日本語"},
                 "utf-8"},
        PageCase{"meta naming an unknown charset is passed over",
                 "<meta charset=klingon><meta charset=euc-jp><p>" + kEucNihongo,
                 {"日本語"},
                 "euc-jp"},
        PageCase{"utf-8 without meta, characters code page 932 lacks", "<p>日本語 ✓ 𠮷</p>", {"日本語 ✓ 𠮷"}, "utf-8"},
        // U+FFFD is a character of its own, not a sign of bytes that are
        // not UTF-8; beside such bytes it is code page 932 all the same.
        PageCase{"utf-8 with U+FFFD in its text", "<p>\xEF\xBF\xBD 日本語</p>", {"\xEF\xBF\xBD 日本語"}, "utf-8"},
        PageCase{
            "U+FFFD's bytes after a cut sequence: code page 932", "<p>\xE6\xEF\xBF\xBD</p>", {"跣ｿｽ"}, "shift_jis"},
        PageCase{"utf-8 after more than 1024 bytes of ascii",
                 "<p>" + std::string(2000, 'a') + "</p><p>✓</p>",
                 {std::string(2000, 'a'), "✓"},
                 "utf-8"},
        // The 1024 bytes judged end inside the second character.
        PageCase{"utf-8 cut by the end of the bytes judged",
                 "<p>日" + std::string(1019, 'a') + "日</p>",
                 {"日" + std::string(1019, 'a') + "日"},
                 "utf-8"},
        PageCase{"utf-8 byte order mark over a meta",
                 "\xEF\xBB\xBF<meta charset=shift_jis><p>✓ 日本</p>",
                 {"✓ 日本"},
                 "utf-8"},
        PageCase{
            "utf-16le byte order mark", "\xFF\xFE" + Utf16Le(u"<p>日本</p>\n<p>𠮷</p>"), {"日本", "𠮷"}, "utf-16le"},
        PageCase{
            "utf-16be byte order mark", "\xFE\xFF" + Utf16Be(u"<p>日本</p>\n<p>𠮷</p>"), {"日本", "𠮷"}, "utf-16be"},
        PageCase{"neither meta nor utf-8: code page 932",
                 "<p>" + kSjisNihongo + "</p><p>\xB1\xB2</p>",
                 {"日本語", "ｱｲ"},
                 "shift_jis"},
        PageCase{"ascii needs no charset", "<p>plain</p>", {"plain"}, nullptr}),
    testsupport::CaseName<PageCase>);

// Script and style text is dropped up to its real end tag, even when "</p>" appears inside the
// script. The forms "<!-->", "<!--->" and "--!>" close a comment, and an unclosed one drops the
// rest of the page. Legacy names such as amp, lt, copy and not resolve without ';'. &#128; gives €
// as HTML maps it, and zero, surrogate or out-of-range numbers give U+FFFD. Cells in one table row
// join with a space, and block tags break lines.
INSTANTIATE_TEST_SUITE_P(
    Markup, PageTextTable,
    ::testing::Values(
        PageCase{"scripts and styles dropped",
                 "<p>a<script>if (x < y) document.write(\"</p><p>\" + '</scripts>');</SCRIPT >b</p>"
                 "<style type=\"text/css\">p { color: red }</style><p>c<script/>d</script>e</p>",
                 {"ab", "ce"},
                 nullptr},
        PageCase{"comments dropped",
                 "<p>a<!-- b -- > c -->d<!-->e<!--->f<!-- g --!>h</p><!-- never closed",
                 {"adefh"},
                 nullptr},
        PageCase{"doctype and bogus comments dropped",
                 "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\"><?xml version=\"1.0\"?><! x >a</ x>b</>c",
                 {"abc"},
                 nullptr},
        PageCase{"'>' inside attribute values",
                 "<a title=\"a > b\" href='x>y'>link</a> <img alt=\">\">text",
                 {"link text"},
                 nullptr},
        PageCase{"named references",
                 "<p>&amp; &lt;&gt; &quot;&apos; &copy;&reg;&yen; &hellip;&mdash;&ndash; "
                 "&laquo;x&raquo; &middot;&times;&nbsp;!</p>",
                 {"& <> \"' ©®¥ …—– «x» ·×\u00A0!"},
                 nullptr},
        PageCase{"old names without ';'",
                 "<p>&amp &lt3 &copy2026 &notit; &hellip x &unknown; & &;</p>",
                 {"& <3 ©2026 ¬it; &hellip x &unknown; & &;"},
                 nullptr},
        PageCase{"numeric references",
                 "<p>&#12354;&#x3042;&#X3042;&#x20BB7;&#128;&#65&#x41x</p>",
                 {"あああ𠮷€AAx"},
                 nullptr},
        PageCase{"invalid numbers",
                 "<p>&#0;&#xD800;&#x110000;&#99999999999;&#; &#x;</p>",
                 {"\uFFFD\uFFFD\uFFFD\uFFFD&#; &#x;"},
                 nullptr},
        PageCase{"line breaks and blocks",
                 "<div>a<br>b<br/>c</br>d</div><ul><li>e<li>f</ul><table><tr><td>g<td>h</tr>"
                 "<tr><th>i</th><td>j</td></tr></table>in<span>li</span>ne<h1>k</h1>l<hr>m",
                 {"a", "b", "c", "d", "e", "f", "g h", "i j", "inline", "k", "l", "m"},
                 nullptr},
        PageCase{"white space collapses",
                 "\n\n<p>  a \t\n  b   </p>\n<p> </p>\n<div>\n</div>c&#32;&#32;d",
                 {"a b", "c d"},
                 nullptr},
        PageCase{"pre keeps its lines",
                 "<p>x\ny</p><pre>\nline 1\n  line  2\n\nline 3</pre>after",
                 {"x y", "line 1", "line  2", "line 3", "after"},
                 nullptr},
        PageCase{"cr, cr cr lf and lf end lines",
                 "<pre>a\r\r\nb\rc\r\nd\ne</pre><p>f\r\r\ng</p>",
                 {"a", "b", "c", "d", "e", "f g"},
                 nullptr},
        PageCase{"textarea keeps its text with references",
                 "<textarea><b>&amp;</b>\nline</textarea>after",
                 {"<b>&</b>", "line", "after"},
                 nullptr},
        PageCase{"noscript shown, template hidden",
                 "<noscript><p>scripts off</p></noscript><template><p>t</p>"
                 "</template><p>shown</p>",
                 {"scripts off", "shown"},
                 nullptr},
        PageCase{"a lone '<' is text", "<p>a < b <3 c</p>", {"a < b <3 c"}, nullptr},
        PageCase{"a NUL is never text",
                 std::string("<p>a\0b</p><textarea>c\0d</textarea><plaintext>e\0f", 48),
                 {"ab", "cd", "ef"},
                 nullptr}),
    testsupport::CaseName<PageCase>);

// A page with no tag keeps its lines and the spaces inside them, trims each line's ends, drops
// blank lines and resolves no references. Text before a first tag is collapsed like any HTML text.
INSTANTIATE_TEST_SUITE_P(
    PlainText, PageTextTable,
    ::testing::Values(
        PageCase{"plain text keeps its lines",
                 "first line\r\r\n  second   line \r\r\n\r\r\na < b &amp; c\n",
                 {"first line", "second   line", "a < b &amp; c"},
                 nullptr},
        PageCase{"plain text in code page 932", kSjisNihongo + "\n" + kSjisTitle, {"日本語", "題"}, "shift_jis"},
        PageCase{"text before the first tag is the page's", "a\nb\n<p>c</p>", {"a b", "c"}, nullptr},
        PageCase{"a NUL in plain text is dropped", std::string("one\0two\nthree", 13), {"onetwo", "three"}, nullptr},
        PageCase{"empty page", "", {}, nullptr}),
    testsupport::CaseName<PageCase>);

// Markup past the first 64 KB of text is shown as it is: the page was taken
// for plain text before it.
TEST(PageText, LongPlainTextStaysPlain) {
    const std::string line(1000, 'x');
    std::string page;
    // 70 lines of 1001 bytes make 70070 bytes before the first tag, past 65536, so the whole page
    // stays plain text and comes out as 71 lines.
    for (int i = 0; i < 70; ++i) page += line + "\n";
    page += "<p>late</p>";
    const std::vector<std::u16string> lines = PageTextLines(page);
    ASSERT_EQ(lines.size(), 71u);
    EXPECT_EQ(lines.front(), text::Utf8ToUtf16(line));
    EXPECT_EQ(lines.back(), u"<p>late</p>");
}

// Lines reach the sink while the page is still being fed.
TEST(PageText, GivesLinesAsTheyComplete) {
    std::vector<std::u16string> lines;
    CPageText page([&lines](std::u16string&& line) { lines.push_back(std::move(line)); });
    // The 2000 spaces carry the bytes written past the first 1024, which the charset cases judge.
    // The two closed paragraphs must reach the sink before any Close.
    page.Write("<html><body><p>one</p><p>two</p>" + std::string(2000, ' '));
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"one", u"two"}));
    page.Write("<p>three");
    // "three" has no closing tag and no line end, so it arrives only at Close.
    page.Close();
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"one", u"two", u"three"}));
}
