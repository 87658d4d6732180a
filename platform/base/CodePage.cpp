#include "platform/base/CodePage.h"

#include <algorithm>
#include <iterator>

#include "platform/base/CharsetSystem.h"
#include "platform/base/Text.h"

namespace cp932 {
namespace {

// Text of 7-bit bytes reads the same in code page 932 and in UTF-8: the
// usual file name converts without the cost of a converter.
bool IsAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

// Through UTF-16, so that the system's conversion is the one to and from
// UTF-16 and broken UTF-8 is handled once, here.
std::string ToUtf8(const std::string& s) { return IsAscii(s) ? s : *text::Utf16ToUtf8(ToUtf16(s), "\xEF\xBF\xBD"); }

std::string FromUtf8(const std::string& s) { return IsAscii(s) ? s : FromUtf16(text::Utf8ToUtf16(s)); }

size_t FitBytes(const std::string& s, size_t maxBytes) {
    size_t i = 0;
    while (i < s.size()) {
        size_t len = IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
        if (i + len > maxBytes) break;
        i += len;
    }
    return i;
}

}  // namespace cp932

namespace charset {
namespace {

const Charset kUtf8{"utf-8", Form::kUtf8, "UTF-8", 65001};
const Charset kUtf16Le{"utf-16le", Form::kUtf16Le, "UTF-16LE", 1200};
const Charset kUtf16Be{"utf-16be", Form::kUtf16Be, "UTF-16BE", 1201};
const Charset kShiftJis{"shift_jis", Form::kSystem, "CP932", 932};
const Charset kEucJp{"euc-jp", Form::kSystem, "EUC-JP", 20932};
const Charset kIso2022Jp{"iso-2022-jp", Form::kIso2022Jp, nullptr, 0};
const Charset kWindows1252{"windows-1252", Form::kSystem, "CP1252", 1252};
const Charset kGbk{"gbk", Form::kSystem, "CP936", 936};
const Charset kBig5{"big5", Form::kSystem, "CP950", 950};
const Charset kEucKr{"euc-kr", Form::kSystem, "CP949", 949};

// The labels pages use, as the web's encoding standard lists them for these
// charsets: Latin-1 and ASCII are read as windows-1252 and EUC-KR as its
// Windows superset, as browsers read them. GB18030 is left out: Wine has no
// table of it, so it would read apart on the two systems.
const struct {
    const char* pszLabel;
    const Charset* pCharset;
} kLabels[] = {
    {"unicode-1-1-utf-8", &kUtf8},
    {"unicode11utf8", &kUtf8},
    {"unicode20utf8", &kUtf8},
    {"utf-8", &kUtf8},
    {"utf8", &kUtf8},
    {"x-unicode20utf8", &kUtf8},
    {"csunicode", &kUtf16Le},
    {"iso-10646-ucs-2", &kUtf16Le},
    {"ucs-2", &kUtf16Le},
    {"unicode", &kUtf16Le},
    {"unicodefeff", &kUtf16Le},
    {"utf-16", &kUtf16Le},
    {"utf-16le", &kUtf16Le},
    {"unicodefffe", &kUtf16Be},
    {"utf-16be", &kUtf16Be},
    {"csshiftjis", &kShiftJis},
    {"ms932", &kShiftJis},
    {"ms_kanji", &kShiftJis},
    {"shift-jis", &kShiftJis},
    {"shift_jis", &kShiftJis},
    {"sjis", &kShiftJis},
    {"windows-31j", &kShiftJis},
    {"x-sjis", &kShiftJis},
    {"cseucpkdfmtjapanese", &kEucJp},
    {"euc-jp", &kEucJp},
    {"x-euc-jp", &kEucJp},
    {"csiso2022jp", &kIso2022Jp},
    {"iso-2022-jp", &kIso2022Jp},
    {"ansi_x3.4-1968", &kWindows1252},
    {"ascii", &kWindows1252},
    {"cp1252", &kWindows1252},
    {"cp819", &kWindows1252},
    {"csisolatin1", &kWindows1252},
    {"ibm819", &kWindows1252},
    {"iso-8859-1", &kWindows1252},
    {"iso-ir-100", &kWindows1252},
    {"iso8859-1", &kWindows1252},
    {"iso88591", &kWindows1252},
    {"iso_8859-1", &kWindows1252},
    {"iso_8859-1:1987", &kWindows1252},
    {"l1", &kWindows1252},
    {"latin1", &kWindows1252},
    {"us-ascii", &kWindows1252},
    {"windows-1252", &kWindows1252},
    {"x-cp1252", &kWindows1252},
    {"chinese", &kGbk},
    {"csgb2312", &kGbk},
    {"csiso58gb231280", &kGbk},

    {"gb2312", &kGbk},
    {"gb_2312", &kGbk},
    {"gb_2312-80", &kGbk},
    {"gbk", &kGbk},
    {"iso-ir-58", &kGbk},
    {"x-gbk", &kGbk},
    {"big5", &kBig5},
    {"big5-hkscs", &kBig5},
    {"cn-big5", &kBig5},
    {"csbig5", &kBig5},
    {"x-x-big5", &kBig5},
    {"cseuckr", &kEucKr},
    {"csksc56011987", &kEucKr},
    {"euc-kr", &kEucKr},
    {"iso-ir-149", &kEucKr},
    {"korean", &kEucKr},
    {"ks_c_5601-1987", &kEucKr},
    {"ks_c_5601-1989", &kEucKr},
    {"ksc5601", &kEucKr},
    {"ksc_5601", &kEucKr},
    {"windows-949", &kEucKr},
};

const Charset* Find(std::string_view label) {
    label = text::Trim(label, " \t\n\f\r");
    for (const auto& l : kLabels)
        if (text::IEquals(label, l.pszLabel)) return l.pCharset;
    return nullptr;
}

// A byte no multi-byte character of these charsets holds (their later bytes
// are 0x21 and up): a piece may end after it. ESC is left out, as it begins
// the escape that shifts ISO-2022-JP's state.
bool IsCut(char c) { return static_cast<unsigned char>(c) <= 0x20 && c != 0x1B; }

// ISO-2022-JP as code page 932, whose table both systems have: JIS X
// 0208's rows and cells map onto its double bytes by arithmetic, and the
// katakana set onto its single bytes 0xA1..0xDF. JIS X 0201's Roman set is
// read as ASCII, as pages using it mean it. Six signs come out in code page
// 932's forms (the wave dash as U+FF5E, ...), as the program's own text has
// them. A byte that is no character becomes 0xFF, which code page 932 has
// none for either.
std::string Iso2022JpToCp932(std::string_view s, char& set) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (b == 0x1B) {
            const std::string_view esc = s.substr(i + 1, 2);
            if (esc == "(B" || esc == "(J" || esc == "(I" || esc == "$@" || esc == "$B") {
                set = esc[0] == '$' ? '$' : esc[1] == 'I' ? 'I' : 'B';
                i += 2;
            } else {
                out += '\xFF';
            }
        } else if (b >= 0x80) {
            out += '\xFF';
        } else if (b <= 0x20) {
            // A line ends in ASCII, whatever set was in use.
            if (b == '\n') set = 'B';
            out += static_cast<char>(b);
        } else if (set == 'I') {
            out += static_cast<char>(b <= 0x5F ? b + 0x80 : 0xFF);
        } else if (set == '$') {
            const unsigned char t = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0;
            if (t < 0x21 || t > 0x7E) {
                out += '\xFF';
                continue;
            }
            ++i;
            out += static_cast<char>((b + 1) / 2 + (b <= 0x5E ? 0x70 : 0xB0));
            out += static_cast<char>(t + ((b & 1) ? (t >= 0x60 ? 0x20 : 0x1F) : 0x7E));
        } else {
            out += static_cast<char>(b);
        }
    }
    return out;
}

bool IsHigh(char16_t u) { return u >= 0xD800 && u < 0xDC00; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u < 0xE000; }

}  // namespace

Decoder::Decoder(std::string_view label) : m_pCharset(Find(label)) {
    if (m_pCharset && m_pCharset->form == Form::kSystem && !SystemDecodes(*m_pCharset)) m_pCharset = nullptr;
}

const char* Decoder::Name() const { return m_pCharset ? m_pCharset->pszName : ""; }

void Decoder::Decode(std::string_view bytes, std::u16string& out) {
    if (!m_pCharset) return;
    if (m_pCharset->form == Form::kUtf16Le || m_pCharset->form == Form::kUtf16Be) return DecodeUtf16(bytes, false, out);
    const auto cut = std::find_if(bytes.rbegin(), bytes.rend(), IsCut);
    if (cut == bytes.rend()) {
        m_pending.append(bytes);
        return;
    }
    const size_t n = static_cast<size_t>(std::distance(cut, bytes.rend()));
    if (m_pending.empty()) {
        DecodePiece(bytes.substr(0, n), out);
    } else {
        m_pending.append(bytes.substr(0, n));
        DecodePiece(m_pending, out);
    }
    m_pending.assign(bytes.substr(n));
}

void Decoder::Finish(std::u16string& out) {
    if (!m_pCharset) return;
    if (m_pCharset->form == Form::kUtf16Le || m_pCharset->form == Form::kUtf16Be) return DecodeUtf16({}, true, out);
    DecodePiece(m_pending, out);
    m_pending.clear();
}

void Decoder::DecodeUtf16(std::string_view bytes, bool bEnd, std::u16string& out) {
    const bool bBig = m_pCharset->form == Form::kUtf16Be;
    auto put = [&](unsigned char b0, unsigned char b1) {
        const char16_t u = static_cast<char16_t>(bBig ? (b0 << 8) | b1 : (b1 << 8) | b0);
        if (m_high && IsLow(u)) {
            out += m_high;
            out += u;
            m_high = 0;
            return;
        }
        if (m_high) out += u'\uFFFD';
        m_high = 0;
        if (IsHigh(u))
            m_high = u;
        else
            out += IsLow(u) ? u'\uFFFD' : u;
    };
    size_t i = 0;
    if (!m_pending.empty() && !bytes.empty()) {
        put(static_cast<unsigned char>(m_pending[0]), static_cast<unsigned char>(bytes[0]));
        m_pending.clear();
        i = 1;
    }
    for (; i + 1 < bytes.size(); i += 2)
        put(static_cast<unsigned char>(bytes[i]), static_cast<unsigned char>(bytes[i + 1]));
    if (i < bytes.size()) m_pending.assign(1, bytes[i]);
    if (bEnd) {
        if (m_high) out += u'\uFFFD';
        if (!m_pending.empty()) out += u'\uFFFD';
        m_high = 0;
        m_pending.clear();
    }
}

void Decoder::DecodePiece(std::string_view piece, std::u16string& out) {
    if (piece.empty()) return;
    const size_t at = out.size();
    if (m_pCharset->form == Form::kUtf8) {
        out += text::Utf8ToUtf16(piece);
        return;
    }
    if (m_pCharset->form == Form::kSystem) {
        SystemDecode(*m_pCharset, piece.data(), piece.size(), out);
    } else {
        const std::string bytes = Iso2022JpToCp932(piece, m_cSet);
        SystemDecode(kShiftJis, bytes.data(), bytes.size(), out);
    }
    std::replace_if(
        out.begin() + static_cast<std::ptrdiff_t>(at), out.end(), [](char16_t u) { return u >= 0x80 && u <= 0x9F; },
        u'\uFFFD');
}

std::optional<std::u16string> ToUtf16(std::string_view label, std::string_view bytes) {
    Decoder decoder(label);
    if (!decoder.IsKnown()) return std::nullopt;
    std::u16string out;
    decoder.Decode(bytes, out);
    decoder.Finish(out);
    return out;
}

}  // namespace charset
