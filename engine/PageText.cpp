#include "engine/PageText.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/base/CodePage.h"
#include "platform/base/Text.h"

namespace {

// How far into a page its <meta> may name the charset, and how far past the
// first byte beyond ASCII the bytes are judged for UTF-8.
const size_t kPrescanBytes = 1024;
// Text without any markup this long is a plain-text page.
const size_t kPlainChars = 64 * 1024;
// A tag or reference name past this length is none we know.
const size_t kMaxName = 32;

const char* const kUtf8 = "utf-8";
const char* const kFallback = "shift_jis";

bool IsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
bool IsSpace(char16_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
bool IsAlpha(char16_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char16_t c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char16_t c) { return IsAlpha(c) || IsDigit(c); }
int HexValue(char16_t c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
// Names are compared in ASCII: another character matches none.
char Lower(char16_t c) { return c < 0x80 ? text::AsciiLower(static_cast<char>(c)) : '?'; }

// --- The charset a page's first bytes name (the HTML standard's prescan) ---

// One attribute of a tag from position i: FALSE at the tag's end ('>' is
// passed) or the bytes' end. Names and values come lowered.
bool GetAttribute(std::string_view s, size_t& i, std::string& name, std::string& value) {
    while (i < s.size() && (IsAsciiSpace(s[i]) || s[i] == '/')) ++i;
    if (i >= s.size()) return false;
    if (s[i] == '>') {
        ++i;
        return false;
    }
    name.clear();
    value.clear();
    for (;; ++i) {
        if (i >= s.size()) return false;
        const char c = s[i];
        if (c == '=' && !name.empty()) break;
        if (IsAsciiSpace(c)) {
            while (i < s.size() && IsAsciiSpace(s[i])) ++i;
            if (i >= s.size() || s[i] != '=') return i < s.size();
            break;
        }
        if (c == '/' || c == '>') return true;
        name += text::AsciiLower(c);
    }
    ++i;  // past '='
    while (i < s.size() && IsAsciiSpace(s[i])) ++i;
    if (i >= s.size()) return false;
    if (s[i] == '"' || s[i] == '\'') {
        const size_t end = s.find(s[i], i + 1);
        if (end == std::string_view::npos) return false;
        for (size_t k = i + 1; k < end; ++k) value += text::AsciiLower(s[k]);
        i = end + 1;
        return true;
    }
    for (; i < s.size() && !IsAsciiSpace(s[i]) && s[i] != '>'; ++i) value += text::AsciiLower(s[i]);
    return i < s.size();
}

// The charset in a Content-Type's value: "text/html; charset=shift_jis".
std::string CharsetFromContent(std::string_view s) {
    size_t i = 0;
    for (;;) {
        i = s.find("charset", i);
        if (i == std::string_view::npos) return {};
        i += 7;
        while (i < s.size() && IsAsciiSpace(s[i])) ++i;
        if (i < s.size() && s[i] == '=') break;
    }
    ++i;
    while (i < s.size() && IsAsciiSpace(s[i])) ++i;
    if (i >= s.size()) return {};
    if (s[i] == '"' || s[i] == '\'') {
        const size_t end = s.find(s[i], i + 1);
        return end == std::string_view::npos ? std::string() : std::string(s.substr(i + 1, end - i - 1));
    }
    const size_t end = std::min(s.find(';', i), s.find_first_of(" \t\n\f\r", i));
    return std::string(s.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
}

// The label of a charset the system decodes that a <meta> in the bytes
// names; "" for none. Comments and other tags' attribute values are passed
// over, so that a <meta> quoted in them names nothing.
std::string PrescanCharset(std::string_view s) {
    std::string name, value;
    size_t i = 0;
    while (i < s.size()) {
        const std::string_view rest = s.substr(i);
        if (rest.substr(0, 4) == "<!--") {
            const size_t end = s.find("-->", i + 2);
            if (end == std::string_view::npos) return {};
            i = end + 3;
        } else if (text::IStartsWith(rest, "<meta") && rest.size() > 5 && (IsAsciiSpace(rest[5]) || rest[5] == '/')) {
            i += 6;
            bool bPragma = false;
            std::optional<bool> needPragma;
            std::string strCharset;
            std::vector<std::string> seen;
            while (GetAttribute(s, i, name, value)) {
                if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
                seen.push_back(name);
                if (name == "http-equiv") {
                    bPragma = bPragma || value == "content-type";
                } else if (name == "content" && strCharset.empty()) {
                    strCharset = CharsetFromContent(value);
                    if (!strCharset.empty()) needPragma = true;
                } else if (name == "charset") {
                    strCharset = value;
                    needPragma = false;
                }
            }
            if (!needPragma || (*needPragma && !bPragma)) continue;
            // A page that names UTF-16 is read by ASCII-compatible rules to
            // get this far: it is not UTF-16.
            if (text::IStartsWith(text::Trim(strCharset, " \t\n\f\r"), "utf-16")) strCharset = kUtf8;
            if (charset::Decoder(strCharset).IsKnown()) return strCharset;
        } else if (rest.size() > 2 && rest[0] == '<' &&
                   (IsAlpha(static_cast<unsigned char>(rest[1])) ||
                    (rest[1] == '/' && IsAlpha(static_cast<unsigned char>(rest[2]))))) {
            i = s.find_first_of(" \t\n\f\r>", i);
            if (i == std::string_view::npos) return {};
            while (GetAttribute(s, i, name, value)) {
            }
        } else if (rest.size() > 1 && rest[0] == '<' && (rest[1] == '!' || rest[1] == '/' || rest[1] == '?')) {
            const size_t end = s.find('>', i);
            if (end == std::string_view::npos) return {};
            i = end + 1;
        } else {
            ++i;
        }
    }
    return {};
}

// Bytes that are UTF-8 throughout. The converter gives U+FFFD for each part
// that is not, but also for U+FFFD itself (EF BF BD), a character a page may
// well hold. EF continues no sequence, so those three bytes are always read
// as that character, whatever comes before: the count of U+FFFD tells.
bool AllUtf8(std::string_view s) {
    const std::u16string u = text::Utf8ToUtf16(s);
    const std::string_view kReplacement = "\xEF\xBF\xBD";
    size_t nReplacements = 0;
    for (size_t at = s.find(kReplacement); at != std::string_view::npos; at = s.find(kReplacement, at + 3))
        ++nReplacements;
    return static_cast<size_t>(std::count(u.begin(), u.end(), u'\uFFFD')) == nReplacements;
}

// TRUE when the bytes are UTF-8; a sequence cut by their end is allowed
// where more bytes may follow.
bool IsUtf8(std::string_view s, bool bEnd) {
    if (AllUtf8(s)) return true;
    if (bEnd) return false;
    // Only the last sequence may be unfinished: up to three bytes from a
    // lead byte on.
    size_t lead = s.size();
    while (lead > 0 && s.size() - lead < 3 && (static_cast<unsigned char>(s[lead - 1]) & 0xC0) == 0x80) --lead;
    if (lead == 0 || static_cast<unsigned char>(s[lead - 1]) < 0xC0) return false;
    return AllUtf8(s.substr(0, lead - 1));
}

// --- Character references ---

struct NamedReference {
    const char* pszName;
    char16_t ch;
    bool bLegacy;  // also read without its ';', as old pages write it
};

const NamedReference kNamed[] = {
    {"amp", u'&', true},          {"AMP", u'&', true},         {"lt", u'<', true},
    {"LT", u'<', true},           {"gt", u'>', true},          {"GT", u'>', true},
    {"quot", u'"', true},         {"QUOT", u'"', true},        {"apos", u'\'', false},
    {"nbsp", u'\u00A0', true},    {"copy", u'\u00A9', true},   {"COPY", u'\u00A9', true},
    {"reg", u'\u00AE', true},     {"REG", u'\u00AE', true},    {"yen", u'\u00A5', true},
    {"laquo", u'\u00AB', true},   {"raquo", u'\u00BB', true},  {"middot", u'\u00B7', true},
    {"times", u'\u00D7', true},   {"divide", u'\u00F7', true}, {"deg", u'\u00B0', true},
    {"plusmn", u'\u00B1', true},  {"para", u'\u00B6', true},   {"sect", u'\u00A7', true},
    {"cent", u'\u00A2', true},    {"pound", u'\u00A3', true},  {"shy", u'\u00AD', true},
    {"not", u'\u00AC', true},     {"micro", u'\u00B5', true},  {"frac12", u'\u00BD', true},
    {"sup2", u'\u00B2', true},    {"iexcl", u'\u00A1', true},  {"iquest", u'\u00BF', true},
    {"acute", u'\u00B4', true},   {"uml", u'\u00A8', true},    {"euro", u'\u20AC', false},
    {"hellip", u'\u2026', false}, {"mdash", u'\u2014', false}, {"ndash", u'\u2013', false},
    {"trade", u'\u2122', false},  {"lsquo", u'\u2018', false}, {"rsquo", u'\u2019', false},
    {"ldquo", u'\u201C', false},  {"rdquo", u'\u201D', false}, {"bull", u'\u2022', false},
    {"dagger", u'\u2020', false}, {"prime", u'\u2032', false}, {"larr", u'\u2190', false},
    {"rarr", u'\u2192', false},   {"uarr", u'\u2191', false},  {"darr", u'\u2193', false},
    {"hearts", u'\u2665', false}, {"ensp", u'\u2002', false},  {"emsp", u'\u2003', false},
    {"thinsp", u'\u2009', false}, {"zwnj", u'\u200C', false},  {"zwj", u'\u200D', false},
    {"check", u'\u2713', false},  {"star", u'\u2606', false},
};

const NamedReference* FindNamed(std::string_view name, bool bLegacyOnly) {
    for (const auto& r : kNamed)
        if (name == r.pszName && (r.bLegacy || !bLegacyOnly)) return &r;
    return nullptr;
}

// Numbers 0x80..0x9F name the characters windows-1252 has there, as pages
// written in it meant them.
const char16_t kC1[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                          0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                          0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

// --- Elements ---

// What an element does to the text, by its name.
enum ElementFlags : unsigned {
    kLine = 1,        // begins and ends a line of its own
    kCell = 2,        // stands apart from the text before it
    kKeepLines = 4,   // keeps the lines of its text
    kHidden = 8,      // its content is not shown
    kRawText = 16,    // its text is no markup, up to its end tag
    kRawShown = 32,   // ...and is shown
    kRawRefs = 64,    // ...with its references read
    kToTheEnd = 128,  // everything after it is text
};

struct Element {
    std::string_view name;  // its length known without measuring, as every tag looks it up
    unsigned nFlags;
};

// Sorted by name.
const Element kElements[] = {
    {"address", kLine},
    {"article", kLine},
    {"aside", kLine},
    {"blockquote", kLine},
    {"body", kLine},
    {"br", kLine},
    {"caption", kLine},
    {"center", kLine},
    {"dd", kLine},
    {"details", kLine},
    {"dialog", kLine},
    {"dir", kLine},
    {"div", kLine},
    {"dl", kLine},
    {"dt", kLine},
    {"fieldset", kLine},
    {"figcaption", kLine},
    {"figure", kLine},
    {"footer", kLine},
    {"form", kLine},
    {"h1", kLine},
    {"h2", kLine},
    {"h3", kLine},
    {"h4", kLine},
    {"h5", kLine},
    {"h6", kLine},
    {"header", kLine},
    {"hgroup", kLine},
    {"hr", kLine},
    {"html", kLine},
    {"iframe", kRawText},
    {"legend", kLine},
    {"li", kLine},
    {"listing", kLine | kKeepLines},
    {"main", kLine},
    {"menu", kLine},
    {"nav", kLine},
    {"noembed", kRawText},
    {"noframes", kRawText},
    {"ol", kLine},
    {"option", kLine},
    {"p", kLine},
    {"plaintext", kLine | kKeepLines | kToTheEnd},
    {"pre", kLine | kKeepLines},
    {"script", kRawText},
    {"section", kLine},
    {"style", kRawText},
    {"summary", kLine},
    {"table", kLine},
    {"tbody", kLine},
    {"td", kCell},
    {"template", kHidden},
    {"textarea", kLine | kKeepLines | kRawText | kRawShown | kRawRefs},
    {"tfoot", kLine},
    {"th", kCell},
    {"thead", kLine},
    {"title", kRawText | kRawRefs},
    {"tr", kLine},
    {"ul", kLine},
    {"xmp", kLine | kKeepLines | kRawText | kRawShown},
};

unsigned FlagsOf(const std::string& name) {
    const auto it = std::lower_bound(std::begin(kElements), std::end(kElements), name,
                                     [](const Element& e, const std::string& n) { return e.name < n; });
    return it != std::end(kElements) && it->name == name ? it->nFlags : 0;
}

}  // namespace

struct CPageText::Impl {
    explicit Impl(LineSink sink) : m_sink(std::move(sink)) {}

    // --- Bytes: the charset ---

    enum class Stage { kHead, kAscii, kJudging, kDecoding };

    void Write(std::string_view bytes) {
        while (!bytes.empty()) {
            switch (m_stage) {
                case Stage::kHead:
                case Stage::kJudging: {
                    const size_t n = std::min(bytes.size(), kPrescanBytes - std::min(kPrescanBytes, m_held.size()));
                    m_held.append(bytes.substr(0, n));
                    bytes.remove_prefix(n);
                    if (m_held.size() >= kPrescanBytes) Decide(false);
                    break;
                }
                case Stage::kAscii: {
                    const auto high = std::find_if(bytes.begin(), bytes.end(),
                                                   [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
                    const size_t n = static_cast<size_t>(high - bytes.begin());
                    PutAll(reinterpret_cast<const unsigned char*>(bytes.data()), n);
                    bytes.remove_prefix(n);
                    if (!bytes.empty()) m_stage = Stage::kJudging;
                    break;
                }
                case Stage::kDecoding:
                    m_pDecoder->Decode(bytes, m_decoded);
                    PutDecoded();
                    bytes = {};
                    break;
            }
        }
    }

    void Close() {
        if (m_stage == Stage::kHead || m_stage == Stage::kJudging) Decide(true);
        if (m_pDecoder) {
            m_pDecoder->Finish(m_decoded);
            PutDecoded();
        }
        EndOfText();
    }

    // What the held bytes say of the charset; those bytes are then decoded.
    void Decide(bool bEnd) {
        std::string held = std::exchange(m_held, std::string());
        std::string_view bytes = held;
        std::string label;
        if (m_stage == Stage::kHead) {
            static const struct {
                const char* pszBom;
                const char* pszLabel;
            } kBoms[] = {{"\xEF\xBB\xBF", "utf-8"}, {"\xFF\xFE", "utf-16le"}, {"\xFE\xFF", "utf-16be"}};
            for (const auto& b : kBoms) {
                if (bytes.substr(0, std::strlen(b.pszBom)) == b.pszBom) {
                    label = b.pszLabel;
                    bytes.remove_prefix(std::strlen(b.pszBom));
                    break;
                }
            }
            if (label.empty()) label = PrescanCharset(bytes);
            if (label.empty()) {
                m_stage = Stage::kAscii;
                Write(bytes);
                if (m_stage != Stage::kJudging || !bEnd) return;
                held = std::exchange(m_held, std::string());
                bytes = held;
            }
        }
        if (label.empty()) label = IsUtf8(bytes, bEnd) ? kUtf8 : kFallback;
        m_pDecoder = std::make_unique<charset::Decoder>(label);
        m_stage = Stage::kDecoding;
        Write(bytes);
    }

    void PutDecoded() {
        PutAll(m_decoded.data(), m_decoded.size());
        m_decoded.clear();
    }

    // Most of a page is plain text between tags; that goes straight into the
    // line, a run at a time, and everything else through Put one character
    // at a time. The comparison rules extract two whole pages for every page
    // that changed, and this is where they spend their time.
    template <class Char>
    void PutAll(const Char* p, size_t n) {
        size_t i = 0;
        while (i < n) {
            i += PutTextRun(p + i, n - i);
            if (i < n) Put(static_cast<char16_t>(p[i++]));
        }
    }

    // What Put would do with the leading characters that are text of the
    // line in the data state, done without it; how many those were.
    template <class Char>
    size_t PutTextRun(const Char* p, size_t n) {
        if (m_state != kData || !m_bMarkup || m_bPlain || m_bAfterCr || m_nHidden > 0 || m_nPre > 0) return 0;
        size_t nRun = 0;
        while (nRun < n && p[nRun] != '<' && p[nRun] != '&' && p[nRun] != '\r' && p[nRun] != 0) ++nRun;
        if (nRun == 0) return 0;
        // Written through a pointer into room made beforehand: every
        // character written stands for one of the run, a space for the white
        // space before it, but for the one space the line may already owe.
        const size_t nLine = m_strLine.size();
        m_strLine.resize(nLine + nRun + 1);
        char16_t* const pStart = &m_strLine[0];
        char16_t* pOut = pStart + nLine;
        bool bSpace = m_bSpace;
        for (size_t i = 0; i < nRun; ++i) {
            const char16_t c = static_cast<char16_t>(p[i]);
            if (c <= ' ' && IsSpace(c)) {
                bSpace = pOut != pStart;
                continue;
            }
            if (bSpace) *pOut++ = u' ';
            bSpace = false;
            *pOut++ = c;
        }
        m_strLine.resize(static_cast<size_t>(pOut - pStart));
        m_bSpace = bSpace;
        return nRun;
    }

    // --- Characters: line ends, then markup or plain text ---

    void Put(char16_t c) {
        // CR LF and a lone CR are each one LF, as the HTML standard reads them.
        const bool bAfterCr = std::exchange(m_bAfterCr, c == '\r');
        if (c == '\r')
            c = '\n';
        else if (c == '\n' && bAfterCr)
            return;

        if (m_bPlain) return PutPlain(c);
        if (!m_bMarkup) {
            m_raw += c;
            if (m_raw.size() > kPlainChars) return BecomePlain();
        }
        Tokenize(c);
    }

    void EndOfText() {
        if (!m_bPlain && !m_bMarkup) BecomePlain();
        if (m_bPlain) {
            EndLine();
            return;
        }
        if (m_state == kCharRef || m_state == kNamedRef || m_state == kNumericRef || m_state == kHexStart ||
            m_state == kDecimal || m_state == kHex)
            EndReference(false);
        else if (m_state == kRawLt)
            EmitRaw(u"<");
        else if (m_state == kRawEnd)
            EmitRaw(m_strRawBuf);
        else if (m_state == kTagOpen)
            Text(u'<');
        EndLine();
    }

    // No markup: the held text is read again as plain text.
    void BecomePlain() {
        m_bPlain = true;
        m_strLine.clear();
        m_bSpace = false;
        m_held.clear();
        m_heldLines.clear();
        const std::u16string raw = std::exchange(m_raw, std::u16string());
        for (char16_t c : raw) PutPlain(c);
    }

    void PutPlain(char16_t c) {
        if (c == '\n')
            EndLine();
        else if (c != 0)
            m_strLine += c;
    }

    // The first markup makes the text so far a page's: its lines go out.
    void SawMarkup() {
        if (m_bMarkup) return;
        m_bMarkup = true;
        m_raw.clear();
        m_raw.shrink_to_fit();
        for (auto& line : m_heldLines) m_sink(std::move(line));
        m_heldLines.clear();
    }

    // --- Lines ---

    // A NUL is no character a reader sees: the data state drops it, and so
    // do plain text, raw text and plaintext, so that no line holds one
    // whichever way its text came.
    void Text(char16_t c) {
        if (m_nHidden > 0 || c == 0) return;
        if (m_nPre > 0) {
            if (c == '\n')
                EndLine();
            else
                m_strLine += c;
            return;
        }
        if (IsSpace(c)) {
            m_bSpace = !m_strLine.empty();
            return;
        }
        if (m_bSpace) m_strLine += u' ';
        m_bSpace = false;
        m_strLine += c;
    }

    void Text(std::u16string_view s) {
        for (char16_t c : s) Text(c);
    }

    void EndLine() {
        m_bSpace = false;
        const size_t end = m_strLine.find_last_not_of(u" \t\f\n");
        const size_t begin = m_strLine.find_first_not_of(u" \t\f\n");
        if (end == std::u16string::npos) {
            m_strLine.clear();
            return;
        }
        std::u16string line = m_strLine.substr(begin, end + 1 - begin);
        m_strLine.clear();
        if (m_bPlain || m_bMarkup)
            m_sink(std::move(line));
        else
            m_heldLines.push_back(std::move(line));
    }

    // --- Tags ---

    void StartTag() {
        SawMarkup();
        const unsigned nFlags = FlagsOf(m_strTag);
        if (nFlags & kLine) EndLine();
        if (nFlags & kCell) m_bSpace = !m_strLine.empty();
        if (nFlags & kHidden) ++m_nHidden;
        if (nFlags & kKeepLines) ++m_nPre;
        m_state = kData;
        if (nFlags & kRawText) {
            m_strRawEnd = m_strTag;
            m_bRawKept = (nFlags & kRawShown) != 0;
            m_bRawRefs = (nFlags & kRawRefs) != 0;
            m_state = kRaw;
        }
        if (nFlags & kToTheEnd) m_state = kPlaintext;
    }

    void EndTag() {
        SawMarkup();
        const unsigned nFlags = FlagsOf(m_strTag);
        if (nFlags & kLine) EndLine();
        if ((nFlags & kHidden) && m_nHidden > 0) --m_nHidden;
        if ((nFlags & kKeepLines) && m_nPre > 0) --m_nPre;
        m_state = kData;
    }

    void EmitTag() { m_bEndTag ? EndTag() : StartTag(); }

    void EmitRaw(std::u16string_view s) {
        if (m_bRawKept) Text(s);
    }

    // --- References ---

    void Emit(char32_t c) {
        if (c < 0x10000) {
            EmitChar(static_cast<char16_t>(c));
        } else {
            EmitChar(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            EmitChar(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    }

    // Text of the state a reference returns to.
    void EmitChar(char16_t c) {
        if (m_returnState == kRaw)
            EmitRaw(std::u16string_view(&c, 1));
        else
            Text(c);
    }

    void EmitAscii(std::string_view s) {
        for (char c : s) EmitChar(static_cast<char16_t>(c));
    }

    // The reference read so far ends; bSemicolon when a ';' ended it.
    void EndReference(bool bSemicolon) {
        switch (m_state) {
            case kCharRef:
                EmitChar(u'&');
                break;
            case kNumericRef:
            case kHexStart:
                EmitChar(u'&');
                EmitAscii(m_strRef);
                if (bSemicolon) EmitChar(u';');
                break;
            case kDecimal:
            case kHex: {
                char32_t c = m_nRef;
                if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
                    c = 0xFFFD;
                else if (c >= 0x80 && c <= 0x9F)
                    c = kC1[c - 0x80];
                Emit(c);
                break;
            }
            case kNamedRef: {
                const NamedReference* pRef = bSemicolon ? FindNamed(m_strRef, false) : nullptr;
                if (pRef) {
                    Emit(pRef->ch);
                    break;
                }
                // The longest name an old page writes without ';' that begins
                // the text, and the rest as it is: "&notit;" is "¬it;".
                size_t len = m_strRef.size();
                while (len > 0 && !(pRef = FindNamed(std::string_view(m_strRef).substr(0, len), true))) --len;
                if (pRef)
                    Emit(pRef->ch);
                else
                    EmitChar(u'&');
                EmitAscii(std::string_view(m_strRef).substr(len));
                if (bSemicolon) EmitChar(u';');
                break;
            }
            default:
                break;
        }
        m_state = m_returnState;
    }

    // --- The tokenizer: the HTML standard's states for what the text needs ---

    enum State {
        kData,
        kTagOpen,
        kEndTagOpen,
        kTagName,
        kBeforeAttrName,
        kAttrName,
        kAfterAttrName,
        kBeforeAttrValue,
        kAttrValueQuoted,
        kAttrValueUnquoted,
        kMarkupDeclaration,
        kMarkupDash,
        kCommentStart,
        kCommentStartDash,
        kComment,
        kCommentEndDash,
        kCommentEnd,
        kCommentEndBang,
        kBogusComment,
        kRaw,
        kRawLt,
        kRawEnd,
        kPlaintext,
        kCharRef,
        kNamedRef,
        kNumericRef,
        kHexStart,
        kDecimal,
        kHex,
    };

    void BeginTag(bool bEnd, char16_t c) {
        SawMarkup();
        m_bEndTag = bEnd;
        m_strTag.clear();
        m_state = kTagName;
        Tokenize(c);
    }

    void Tokenize(char16_t c) {
        switch (m_state) {
            case kData:
                if (c == '<')
                    m_state = kTagOpen;
                else if (c == '&')
                    BeginReference(kData);
                else if (c != 0)
                    Text(c);
                return;
            case kTagOpen:
                if (c == '!') {
                    SawMarkup();
                    m_state = kMarkupDeclaration;
                } else if (c == '/') {
                    m_state = kEndTagOpen;
                } else if (IsAlpha(c)) {
                    BeginTag(false, c);
                } else if (c == '?') {
                    SawMarkup();
                    m_state = kBogusComment;
                } else {
                    Text(u'<');
                    m_state = kData;
                    Tokenize(c);
                }
                return;
            case kEndTagOpen:
                if (IsAlpha(c))
                    BeginTag(true, c);
                else if (c == '>')
                    m_state = kData;
                else
                    m_state = kBogusComment;
                return;
            case kTagName:
                if (IsSpace(c) || c == '/')
                    m_state = kBeforeAttrName;
                else if (c == '>')
                    EmitTag();
                else if (m_strTag.size() <= kMaxName)
                    m_strTag += Lower(c);
                return;
            case kBeforeAttrName:
                if (c == '>')
                    EmitTag();
                else if (!IsSpace(c) && c != '/')
                    m_state = kAttrName;
                return;
            case kAttrName:
                if (IsSpace(c))
                    m_state = kAfterAttrName;
                else if (c == '/')
                    m_state = kBeforeAttrName;
                else if (c == '=')
                    m_state = kBeforeAttrValue;
                else if (c == '>')
                    EmitTag();
                return;
            case kAfterAttrName:
                if (c == '=')
                    m_state = kBeforeAttrValue;
                else if (c == '>')
                    EmitTag();
                else if (c == '/')
                    m_state = kBeforeAttrName;
                else if (!IsSpace(c))
                    m_state = kAttrName;
                return;
            case kBeforeAttrValue:
                if (c == '"' || c == '\'') {
                    m_quote = c;
                    m_state = kAttrValueQuoted;
                } else if (c == '>') {
                    EmitTag();
                } else if (!IsSpace(c)) {
                    m_state = kAttrValueUnquoted;
                }
                return;
            case kAttrValueQuoted:
                if (c == m_quote) m_state = kBeforeAttrName;
                return;
            case kAttrValueUnquoted:
                if (IsSpace(c))
                    m_state = kBeforeAttrName;
                else if (c == '>')
                    EmitTag();
                return;
            case kMarkupDeclaration:
                // "<!-" may begin a comment; anything else (a doctype, CDATA
                // outside foreign content, "<!x") is bogus up to '>'.
                m_state = c == '-' ? kMarkupDash : kBogusComment;
                if (c == '>') EndComment();
                return;
            case kMarkupDash:
                m_state = c == '-' ? kCommentStart : kBogusComment;
                if (c == '>') EndComment();
                return;
            case kCommentStart:  // "<!-->" is a whole comment
                return CommentStep(c, kCommentStartDash);
            case kCommentStartDash:  // and so is "<!--->"
                return CommentStep(c, kCommentEnd);
            case kComment:
                if (c == '-') m_state = kCommentEndDash;
                return;
            case kCommentEndDash:
                m_state = c == '-' ? kCommentEnd : kComment;
                return;
            case kCommentEnd:
                if (c == '>')
                    EndComment();
                else if (c == '!')
                    m_state = kCommentEndBang;
                else if (c != '-')
                    m_state = kComment;
                return;
            case kCommentEndBang:
                return CommentStep(c, kCommentEndDash);
            case kBogusComment:
                if (c == '>') EndComment();
                return;
            case kRaw:
                if (c == '<')
                    m_state = kRawLt;
                else if (c == '&' && m_bRawRefs)
                    BeginReference(kRaw);
                else
                    EmitRaw(std::u16string_view(&c, 1));
                return;
            case kRawLt:
                if (c == '/') {
                    m_strRawBuf = u"</";
                    m_state = kRawEnd;
                } else {
                    EmitRaw(u"<");
                    m_state = kRaw;
                    Tokenize(c);
                }
                return;
            case kRawEnd: {
                const size_t matched = m_strRawBuf.size() - 2;
                if (matched < m_strRawEnd.size() && Lower(c) == m_strRawEnd[matched]) {
                    m_strRawBuf += c;
                } else if (matched == m_strRawEnd.size() && (IsSpace(c) || c == '/' || c == '>')) {
                    m_bEndTag = true;
                    m_strTag = m_strRawEnd;
                    m_state = kBeforeAttrName;
                    Tokenize(c);
                } else {
                    EmitRaw(m_strRawBuf);
                    m_state = kRaw;
                    Tokenize(c);
                }
                return;
            }
            case kPlaintext:
                Text(c);
                return;
            case kCharRef:
                if (c == '#') {
                    m_state = kNumericRef;
                    m_strRef = "#";
                } else if (IsAlnum(c)) {
                    m_state = kNamedRef;
                    m_strRef.assign(1, static_cast<char>(c));
                } else {
                    EndReference(false);
                    Tokenize(c);
                }
                return;
            case kNamedRef:
                if (IsAlnum(c) && m_strRef.size() < kMaxName) {
                    m_strRef += static_cast<char>(c);
                } else {
                    EndReference(c == ';');
                    if (c != ';') Tokenize(c);
                }
                return;
            case kNumericRef:
                if (c == 'x' || c == 'X') {
                    m_strRef += static_cast<char>(c);
                    m_state = kHexStart;
                } else if (IsDigit(c)) {
                    m_state = kDecimal;
                    Tokenize(c);
                } else {
                    EndReference(false);
                    Tokenize(c);
                }
                return;
            case kHexStart:
                if (HexValue(c) >= 0) {
                    m_state = kHex;
                    Tokenize(c);
                } else {
                    EndReference(false);
                    Tokenize(c);
                }
                return;
            case kDecimal:
            case kHex: {
                const int digit = m_state == kHex ? HexValue(c) : (IsDigit(c) ? c - '0' : -1);
                if (digit >= 0) {
                    // Past U+10FFFF every number is as bad as any other.
                    m_nRef = std::min<char32_t>(m_nRef * (m_state == kHex ? 16 : 10) + static_cast<char32_t>(digit),
                                                0x110000);
                } else {
                    EndReference(c == ';');
                    if (c != ';') Tokenize(c);
                }
                return;
            }
        }
    }

    void BeginReference(State returnState) {
        m_returnState = returnState;
        m_state = kCharRef;
        m_strRef.clear();
        m_nRef = 0;
    }

    // Where a comment may end: '-' leads on, '>' ends it, anything else is
    // its text.
    void CommentStep(char16_t c, State dash) {
        if (c == '-')
            m_state = dash;
        else if (c == '>')
            EndComment();
        else
            m_state = kComment;
    }

    void EndComment() {
        SawMarkup();
        m_state = kData;
    }

    LineSink m_sink;
    Stage m_stage = Stage::kHead;
    std::string m_held;  // bytes that wait for the charset to be known
    std::unique_ptr<charset::Decoder> m_pDecoder;
    std::u16string m_decoded;

    bool m_bAfterCr = false;
    bool m_bMarkup = false;  // markup seen: the page is HTML
    bool m_bPlain = false;   // none in the first text: it is plain text
    std::u16string m_raw;    // the text until either is known
    std::vector<std::u16string> m_heldLines;

    std::u16string m_strLine;
    bool m_bSpace = false;  // white space before the next character of the line
    int m_nPre = 0;         // inside elements that keep their lines
    int m_nHidden = 0;      // inside elements whose content is not shown

    State m_state = kData;
    State m_returnState = kData;
    bool m_bEndTag = false;
    std::string m_strTag;
    char16_t m_quote = 0;
    std::string m_strRawEnd;     // the end tag that ends raw text
    bool m_bRawKept = false;     // raw text shown
    bool m_bRawRefs = false;     // references in it read
    std::u16string m_strRawBuf;  // "</" and what of the name matched so far
    std::string m_strRef;
    char32_t m_nRef = 0;
};

CPageText::CPageText(LineSink sink) : m_pImpl(std::make_unique<Impl>(std::move(sink))) {}

CPageText::~CPageText() = default;

void CPageText::Write(std::string_view bytes) { m_pImpl->Write(bytes); }

void CPageText::Close() { m_pImpl->Close(); }

const char* CPageText::GetCharset() const { return m_pImpl->m_pDecoder ? m_pImpl->m_pDecoder->Name() : ""; }

std::vector<std::u16string> PageTextLines(std::string_view bytes) {
    std::vector<std::u16string> lines;
    CPageText page([&lines](std::u16string&& strLine) { lines.push_back(std::move(strLine)); });
    page.Write(bytes);
    page.Close();
    return lines;
}
