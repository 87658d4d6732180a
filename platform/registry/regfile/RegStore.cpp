/*
 * Turns regedit export text into a Store and back, and edits keys and values in it. Parse drops a
 * UTF-16LE or UTF-8 byte order mark, splits the text into lines and requires the header. It then
 * groups lines: those before any section go to the prelude, headers naming a known root start
 * known sections, and value lines in known sections become Values; any other line is kept as read.
 * Format writes the header, the prelude and each section, rebuilding every value line from its
 * Value. The lookup and edit functions match sections by root index and case-insensitive path, and
 * one key may have several sections.
 */
#include "platform/registry/regfile/RegStore.h"

#include <cstdio>

#include "platform/base/CodePage.h"
#include "platform/base/Text.h"

namespace regstore {

// The order must match the Root enum, since both Format and ParseKeyPath index this array by root.
const char* const kRootNames[kRootCount] = {
    "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS", "HKEY_CURRENT_CONFIG",
};

namespace {

const char kHeader[] = "Windows Registry Editor Version 5.00";
// These are the registry type numbers of REG_SZ, REG_BINARY and REG_DWORD, the three forms the
// format writes without hex(n).
const DWORD kTypeSz = 1, kTypeBinary = 3, kTypeDword = 4;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& s) { return std::string(text::Trim(s)); }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = text::AsciiLower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// 1 to 8 hex digits, the whole of s.
std::optional<DWORD> ParseHexNumber(const std::string& s) {
    // At most 8 digits, so the result fits in a DWORD. For example, "1a" gives 26.
    if (s.empty() || s.size() > 8) return std::nullopt;
    DWORD n = 0;
    for (char c : s) {
        int d = HexDigit(c);
        if (d < 0) return std::nullopt;
        n = (n << 4) | static_cast<DWORD>(d);
    }
    return n;
}

// "01,ab,2" as written after hex: once the continuation lines are joined.
std::optional<std::string> ParseHexBytes(const std::string& s) {
    std::string out;
    // Data of only blanks, as in "hex:", is an empty value, not a damaged one.
    if (Trim(s).empty()) return out;
    size_t pos = 0;
    while (true) {
        size_t comma = s.find(',', pos);
        std::string item = Trim(s.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos));
        // Each item is one or two digits. An empty item, from "01,,02" or a trailing comma, makes
        // the data damaged; "01,ab,2" gives the bytes 01 ab 02.
        if (item.empty() || item.size() > 2) return std::nullopt;
        std::optional<DWORD> b = ParseHexNumber(item);
        if (!b) return std::nullopt;
        out += static_cast<char>(*b);
        if (comma == std::string::npos) return out;
        pos = comma + 1;
    }
}

// A quoted text starting at s[pos] == '"'; on success pos is past the closing
// quote. Only \\ and \" are escapes; a backslash before anything else stands
// for itself, as hand-edited files tend to have them.
std::optional<std::string> ParseQuoted(const std::string& s, size_t& pos) {
    std::string out;
    for (size_t i = pos + 1; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            pos = i + 1;
            return out;
        }
        // In "a\\qb", the backslash before q is not an escape, so both characters are kept.
        if (c == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"')) c = s[++i];
        out += c;
    }
    // With no closing quote, the text is not a quoted string.
    return std::nullopt;
}

// This is the inverse of ParseQuoted: it escapes only backslash and the double quote.
std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::optional<std::string> Utf16LeToUtf8(const std::string& bytes) {
    // An odd byte count cannot be UTF-16, so the file counts as damaged.
    if (bytes.size() % 2) return std::nullopt;
    std::u16string units(bytes.size() / 2, u'\0');
    // Little-endian: each unit is its low byte first.
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return text::Utf16ToUtf8(units);
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    // A final line without a newline is still kept. A trailing newline adds no empty line, because
    // the loop stops when pos reaches the size. Stripping CR lets CRLF files parse.
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        size_t end = nl == std::string::npos ? text.size() : nl;
        std::string line = text.substr(pos, end - pos);
        while (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        pos = end + 1;
    }
    return lines;
}

// The inside of a section header; false for a root we do not know or an
// empty component, which make the section an unknown one.
bool ParseKeyPath(const std::string& inner, int& root, std::vector<std::string>& path) {
    std::vector<std::string> parts;
    size_t pos = 0;
    while (true) {
        size_t bs = inner.find('\\', pos);
        // Splitting always yields at least one part, so parts[0] exists.
        // "HKEY_CURRENT_USER\\Software" gives root 1 and path {"Software"}.
        parts.push_back(inner.substr(pos, bs == std::string::npos ? std::string::npos : bs - pos));
        if (bs == std::string::npos) break;
        pos = bs + 1;
    }
    root = -1;
    for (int r = 0; r < kRootCount; ++r)
        if (SameName(parts[0], kRootNames[r])) root = r;
    if (root < 0) return false;
    // An empty component after the root, such as from a trailing backslash, makes the section
    // unknown.
    for (size_t i = 1; i < parts.size(); ++i)
        if (parts[i].empty()) return false;
    path.assign(parts.begin() + 1, parts.end());
    return true;
}

enum class LineKind { kValue, kVerbatim, kDamaged };

// A line of a known section that starts with '"' or '@'. Hex data may go on
// over the following lines, each one but the last ending in a backslash;
// `next` is moved past the lines used.
LineKind ParseValueLine(const std::string& first, const std::vector<std::string>& lines, size_t& next, Value& value) {
    size_t pos = 0;
    // The caller passes a trimmed, non-empty line, so first[0] exists.
    if (first[0] == '@') {
        value.name.clear();
        pos = 1;
    } else {
        std::optional<std::string> name = ParseQuoted(first, pos);
        // A name without a closing quote is not a value line, so the line is kept as read rather
        // than treated as damaged.
        if (!name) return LineKind::kVerbatim;
        value.name = *name;
    }
    while (pos < first.size() && IsBlank(first[pos])) ++pos;
    if (pos >= first.size() || first[pos] != '=') return LineKind::kVerbatim;
    std::string data = Trim(first.substr(pos + 1));

    if (!data.empty() && data[0] == '"') {
        size_t end = 0;
        std::optional<std::string> text = ParseQuoted(data, end);
        // Text after the closing quote makes the line damaged.
        if (!text || end != data.size()) return LineKind::kDamaged;
        value.type = kTypeSz;
        // The text is stored as the program's bytes: code page 932 with one closing NUL.
        // FitsQuoted checks for that shape when writing.
        value.data = cp932::FromUtf8(*text) + std::string(1, '\0');
        return LineKind::kValue;
    }
    if (text::IStartsWith(data, "dword:")) {
        std::optional<DWORD> n = ParseHexNumber(data.substr(6));
        if (!n) return LineKind::kDamaged;
        value.type = kTypeDword;
        value.data.clear();
        // Stored little-endian, so "dword:00000102" becomes the bytes 02 01 00 00.
        for (int i = 0; i < 4; ++i) value.data += static_cast<char>((*n >> (8 * i)) & 0xFF);
        return LineKind::kValue;
    }
    std::string bytes;
    if (text::IStartsWith(data, "hex:")) {
        value.type = kTypeBinary;
        bytes = data.substr(4);
    } else if (text::IStartsWith(data, "hex(")) {
        size_t close = data.find(')');
        std::optional<DWORD> type;
        if (close != std::string::npos) type = ParseHexNumber(data.substr(4, close - 4));
        // "hex(2):41,00" gives type 2. A missing ')', bad digits or no ':' after it makes the line
        // damaged.
        if (!type || close + 1 >= data.size() || data[close + 1] != ':') return LineKind::kDamaged;
        value.type = *type;
        bytes = data.substr(close + 2);
    } else {
        // An unrecognised data form is kept verbatim.
        return LineKind::kVerbatim;
    }
    // "hex:01,\\" followed by "  02" joins to "01,02". If the file ends while a backslash still
    // asks for more, the line is damaged.
    while (!bytes.empty() && bytes.back() == '\\') {
        bytes.pop_back();
        if (next >= lines.size()) return LineKind::kDamaged;
        bytes += Trim(lines[next++]);
    }
    std::optional<std::string> parsed = ParseHexBytes(bytes);
    if (!parsed) return LineKind::kDamaged;
    value.data = *parsed;
    return LineKind::kValue;
}

std::string HexByte(unsigned char b) {
    char buf[3];
    std::snprintf(buf, sizeof buf, "%02x", b);
    return buf;
}

// Text that reads back as the same bytes: one closing NUL, no other, code
// page 932 that survives the trip through UTF-8, and no line breaks.
bool FitsQuoted(const std::string& data, std::string& utf8) {
    // A quoted form is only possible when the data ends in NUL and has no other NUL.
    if (data.empty() || data.back() != '\0') return false;
    std::string text = data.substr(0, data.size() - 1);
    if (text.find('\0') != std::string::npos) return false;
    utf8 = cp932::ToUtf8(text);
    // Text that fails the round trip, or that contains a line break, falls through to the hex(1)
    // form.
    return cp932::FromUtf8(utf8) == text && utf8.find_first_of("\r\n") == std::string::npos;
}

std::string FormatValue(const Value& v) {
    std::string line = v.name.empty() ? "@=" : Quote(v.name) + "=";
    std::string utf8;
    if (v.type == kTypeSz && FitsQuoted(v.data, utf8)) return line + Quote(utf8);
    // Only exactly 4 bytes are written as dword; any other length of type 4 is written as hex(4).
    if (v.type == kTypeDword && v.data.size() == 4) {
        DWORD n = 0;
        // The 4 bytes are read back little-endian, the reverse of ParseValueLine.
        for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<unsigned char>(v.data[static_cast<size_t>(i)]);
        char buf[16];
        std::snprintf(buf, sizeof buf, "dword:%08x", static_cast<unsigned>(n));
        return line + buf;
    }
    if (v.type == kTypeBinary) {
        line += "hex:";
    } else {
        char buf[24];
        std::snprintf(buf, sizeof buf, "hex(%x):", static_cast<unsigned>(v.type));
        line += buf;
    }
    // Lines stay within 80 columns; a trailing backslash says the bytes go on.
    size_t col = line.size();
    for (size_t i = 0; i < v.data.size(); ++i) {
        std::string piece = HexByte(static_cast<unsigned char>(v.data[i]));
        if (i + 1 < v.data.size()) piece += ',';
        // The extra 1 keeps room for the trailing backslash. When a piece would pass column 80,
        // the line breaks and the next one starts at column 2 after two spaces.
        if (col + piece.size() + 1 > 80) {
            line += "\\\n  ";
            col = 2;
        }
        line += piece;
        col += piece.size();
    }
    return line;
}

// Both paths must have at least n components; the callers check this first.
bool SamePath(const std::vector<std::string>& a, const std::vector<std::string>& b, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (!SameName(a[i], b[i])) return false;
    return true;
}

bool IsKeySection(const Section& s, int root, const std::vector<std::string>& path) {
    // Only the key's own sections match, not sections below it.
    return s.bKnown && s.root == root && s.path.size() == path.size() && SamePath(s.path, path, path.size());
}

}  // namespace

bool SameName(const std::string& a, const std::string& b) { return text::IEquals(a, b); }

std::optional<Store> Parse(const std::string& file) {
    if (file.size() > kMaxFileBytes) return std::nullopt;
    std::string text;
    // The FF FE byte order mark means UTF-16LE, which is converted to UTF-8 before parsing.
    if (file.size() >= 2 && file[0] == '\xFF' && file[1] == '\xFE') {
        std::optional<std::string> utf8 = Utf16LeToUtf8(file.substr(2));
        if (!utf8) return std::nullopt;
        text = *utf8;
    } else if (file.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        text = file.substr(3);
    } else {
        text = file;
    }

    std::vector<std::string> lines = SplitLines(text);
    // Only the first line may be the header, and it is compared after trimming.
    if (lines.empty() || Trim(lines[0]) != kHeader) return std::nullopt;

    Store store;
    Section* section = nullptr;
    size_t next = 1;
    while (next < lines.size()) {
        const std::string& line = lines[next++];
        std::string s = Trim(line);
        if (s.empty()) continue;
        if (s[0] == '[' && s.back() == ']') {
            Section sec;
            sec.bKnown = ParseKeyPath(s.substr(1, s.size() - 2), sec.root, sec.path);
            // An unknown section keeps its header line exactly as read, so Format writes it back
            // unchanged.
            if (!sec.bKnown) {
                sec.header = line;
                sec.root = 0;
                sec.path.clear();
            }
            store.sections.push_back(std::move(sec));
            section = &store.sections.back();
            continue;
        }
        // Lines before any section header go to the prelude.
        if (!section) {
            store.prelude.push_back(line);
            continue;
        }
        Line entry;
        // Only known sections get value lines parsed; every line of an unknown section is kept
        // verbatim.
        if (section->bKnown && (s[0] == '"' || s[0] == '@')) {
            switch (ParseValueLine(s, lines, next, entry.value)) {
                case LineKind::kDamaged:
                    // One damaged value line makes the whole file count as damaged.
                    return std::nullopt;
                case LineKind::kValue:
                    entry.bValue = true;
                    break;
                case LineKind::kVerbatim:
                    break;
            }
        }
        if (!entry.bValue) entry.verbatim = line;
        section->lines.push_back(std::move(entry));
    }
    return store;
}

std::string Format(const Store& store) {
    std::string out = std::string(kHeader) + "\n\n";
    for (const std::string& line : store.prelude) out += line + "\n";
    if (!store.prelude.empty()) out += "\n";
    for (const Section& sec : store.sections) {
        if (sec.bKnown) {
            out += "[";
            // For a known section, root indexes kRootNames.
            out += kRootNames[sec.root];
            for (const std::string& part : sec.path) out += "\\" + part;
            out += "]\n";
        } else {
            out += sec.header + "\n";
        }
        // Value lines are rebuilt from their Value, so quoting and hex wrapping come out in this
        // writer's form.
        for (const Line& line : sec.lines) out += (line.bValue ? FormatValue(line.value) : line.verbatim) + "\n";
        out += "\n";
    }
    return out;
}

bool KeyExists(const Store& store, int root, const std::vector<std::string>& path) {
    for (const Section& s : store.sections)
        if (s.bKnown && s.root == root && s.path.size() >= path.size() && SamePath(s.path, path, path.size()))
            return true;
    // With no section matching, only the root itself, an empty path, exists.
    return path.empty();
}

BOOL CreateKey(Store& store, int root, const std::vector<std::string>& path) {
    // Existence is decided before any section is added. With only a section for A\B\C present,
    // CreateKey for A\B returns FALSE but still adds sections for A and A\B.
    BOOL bCreated = !KeyExists(store, root, path);
    for (size_t n = 1; n <= path.size(); ++n) {
        // Prefixes are taken shortest first, so parents' sections are appended before their
        // children's.
        std::vector<std::string> key(path.begin(), path.begin() + static_cast<long>(n));
        bool bHas = false;
        for (const Section& s : store.sections) bHas = bHas || IsKeySection(s, root, key);
        if (bHas) continue;
        Section sec;
        sec.bKnown = true;
        sec.root = root;
        sec.path = key;
        store.sections.push_back(std::move(sec));
    }
    return bCreated;
}

const Value* FindValue(const Store& store, int root, const std::vector<std::string>& path, const std::string& name) {
    // The search keeps overwriting found, so the last match in file order wins, even across
    // duplicate sections.
    const Value* found = nullptr;
    for (const Section& s : store.sections) {
        if (!IsKeySection(s, root, path)) continue;
        for (const Line& line : s.lines)
            if (line.bValue && SameName(line.value.name, name)) found = &line.value;
    }
    return found;
}

void SetValue(Store& store, int root, const std::vector<std::string>& path, const Value& value) {
    auto matches = [&](const Line& line) { return line.bValue && SameName(line.value.name, value.name); };
    // The last line of that name is the one that counts; it takes the new
    // value in place and earlier ones go, so the file holds one.
    size_t count = 0;
    for (const Section& s : store.sections)
        if (IsKeySection(s, root, path))
            for (const Line& line : s.lines) count += matches(line) ? 1 : 0;
    if (count > 0) {
        size_t seen = 0;
        for (Section& s : store.sections) {
            if (!IsKeySection(s, root, path)) continue;
            for (auto it = s.lines.begin(); it != s.lines.end();) {
                // With three matches, the first two are erased and the third takes the new value
                // in place.
                if (matches(*it) && ++seen < count) {
                    it = s.lines.erase(it);
                    continue;
                }
                if (matches(*it)) it->value = value;
                ++it;
            }
        }
        return;
    }
    Line line;
    line.bValue = true;
    line.value = value;
    // On pass 0, if no section exists, CreateKey adds them and pass 1 finds one. An empty path
    // gets no section from CreateKey, so both passes fall through.
    for (int pass = 0; pass < 2; ++pass) {
        for (Section& s : store.sections) {
            if (IsKeySection(s, root, path)) {
                s.lines.push_back(std::move(line));
                return;
            }
        }
        CreateKey(store, root, path);
    }
    // A value of the root key itself, whose section is not there yet.
    Section sec;
    sec.bKnown = true;
    sec.root = root;
    sec.lines.push_back(std::move(line));
    store.sections.push_back(std::move(sec));
}

}  // namespace regstore
