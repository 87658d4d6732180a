// The executable's own resource section, read back through the system's
// loaders (LoadImageW, LoadMenuW, LoadStringW, the version API), against the
// program's tables in res/ui. The tables come as the listing the generator
// writes beside the resource script (resources.txt, copied beside this
// program): a resource the section lacks, a text that lost a character on
// its way through the resource compiler, or an icon whose pixels or mask
// differ from its XPM image fails here.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "res/resource.h"

namespace {

using Fields = std::vector<std::string>;

// Undoes the listing's backslash escapes: \t and \n become tab and newline, and any other escaped
// character, a backslash included, stands for itself. A backslash at the very end is kept. For
// example, the six characters a\tb\\c give a, tab, b, backslash, c.
std::string Unescape(const std::string& field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 1 < field.size()) {
            char c = field[++i];
            out += c == 't' ? '\t' : c == 'n' ? '\n' : c;
        } else {
            out += field[i];
        }
    }
    return out;
}

// n is the count of characters GetModuleFileNameW wrote, without the terminating null, so the
// string holds just the path.
std::wstring ModulePath() {
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::wstring(path, n);
}

// The listing's records, each a line of tab-separated fields.
const std::vector<Fields>& Listing() {
    // Read once, on first use, and kept for the rest of the run; a listing that cannot be opened
    // gives no records, which ListingHoldsTheTables reports.
    static const std::vector<Fields> s_records = [] {
        std::wstring path = ModulePath();
        // Keeps everything up to and including the last slash or backslash, so the listing is
        // looked for beside the executable; with no separator, find_last_of gives npos, npos + 1
        // wraps to 0, and only the file name is left.
        path = path.substr(0, path.find_last_of(L"\\/") + 1) + L"resources.txt";
        std::ifstream in(path.c_str(), std::ios::binary);
        std::vector<Fields> records;
        std::string line;
        while (std::getline(in, line)) {
            Fields fields;
            std::istringstream split(line);
            std::string field;
            while (std::getline(split, field, '\t')) fields.push_back(Unescape(field));
            // Splitting with getline gives no empty field after a trailing tab, so one is added:
            // "a\tb\t" yields a, b and an empty third field. Empty fields between two tabs already
            // come through.
            if (!line.empty() && line.back() == '\t') fields.emplace_back();
            records.push_back(fields);
        }
        return records;
    }();
    return s_records;
}

// The records of one kind; each starts with the name of its kind.
std::vector<size_t> RecordsOf(const char* kind) {
    // Indices into Listing(), in file order; the records that belong to a resource follow its head
    // record, so callers read on from these indices.
    std::vector<size_t> at;
    for (size_t i = 0; i < Listing().size(); ++i)
        if (!Listing()[i].empty() && Listing()[i][0] == kind) at.push_back(i);
    return at;
}

// Converts in two passes: the first asks for the length, the second fills the string. With
// MB_ERR_INVALID_CHARS, invalid UTF-8 makes the first call return 0, and the result is empty.
std::wstring Wide(const std::string& utf8) {
    // Empty input returns early, since 0 is also what the conversion reports for failure.
    if (utf8.empty()) return std::wstring();
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(n, L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), &out[0], n);
    return out;
}

// The reverse of Wide, by the same two passes: length first, then the conversion into a string of
// that length.
std::string Utf8(const std::wstring& wide) {
    if (wide.empty()) return std::string();
    int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &out[0], n, nullptr, nullptr);
    return out;
}

// Decimal text to an id; std::stoul throws on a field with no digits, and gtest reports that as a
// failure of the running test.
UINT Id(const std::string& field) { return static_cast<UINT>(std::stoul(field)); }

// With a null name, GetModuleHandleW gives the module that started the process: this test program,
// whose own resources are read here.
HINSTANCE Self() { return GetModuleHandleW(nullptr); }

// The RT_ names are integer resources, spelt for the ANSI functions.
LPCWSTR Type(LPSTR rt) { return MAKEINTRESOURCEW(reinterpret_cast<ULONG_PTR>(rt)); }

TEST(ExeResourcesTest, ListingHoldsTheTables) {
    // Without the listing every other test would compare nothing.
    EXPECT_FALSE(RecordsOf("dialog").empty());
    EXPECT_FALSE(RecordsOf("icon").empty());
    EXPECT_FALSE(RecordsOf("menu").empty());
    EXPECT_FALSE(RecordsOf("string").empty());
    // The version block and the manifest exist once each, so their kinds must have exactly one
    // record.
    EXPECT_EQ(1u, RecordsOf("version").size());
    EXPECT_EQ(1u, RecordsOf("manifest").size());
}

// The loader reads the process's manifest as resource 1 of type RT_MANIFEST;
// its effects are ManifestTest's.
TEST(ExeResourcesTest, ManifestIsTheProgramsOwn) {
    ASSERT_EQ(1u, RecordsOf("manifest").size());
    const Fields& record = Listing()[RecordsOf("manifest")[0]];
    // A manifest record is kind, id and the manifest's text, which Unescape has already turned
    // back into its raw bytes.
    ASSERT_EQ(3u, record.size());
    HRSRC hRes = FindResourceW(Self(), MAKEINTRESOURCEW(Id(record[1])), Type(RT_MANIFEST));
    ASSERT_NE(nullptr, hRes);
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(Self(), hRes)));
    ASSERT_NE(nullptr, bytes);
    // Compares the whole resource byte for byte, over the length SizeofResource reports.
    EXPECT_EQ(record[2], std::string(bytes, SizeofResource(Self(), hRes)));
}

TEST(ExeResourcesTest, EveryResourceIsJapanese) {
    // Each resource is looked up with this language given, so a resource compiled under another
    // language is not found.
    const WORD japanese = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
    struct Case {
        const char* kind;
        LPCWSTR type;
    };
    for (const Case& c :
         {Case{"icon", Type(RT_GROUP_ICON)}, Case{"menu", Type(RT_MENU)}, Case{"dialog", Type(RT_DIALOG)}}) {
        for (size_t at : RecordsOf(c.kind)) {
            UINT id = Id(Listing()[at][1]);
            EXPECT_NE(nullptr, FindResourceExW(Self(), c.type, MAKEINTRESOURCEW(id), japanese)) << c.kind << " " << id;
        }
    }
    for (size_t at : RecordsOf("string")) {
        // A string id n lives in RT_STRING block n / 16 + 1: id 40 is in block 3, as its ninth
        // entry.
        UINT id = Id(Listing()[at][1]);
        // Strings are kept in blocks of 16.
        EXPECT_NE(nullptr, FindResourceExW(Self(), Type(RT_STRING), MAKEINTRESOURCEW(id / 16 + 1), japanese)) << id;
    }
    EXPECT_NE(nullptr, FindResourceExW(Self(), Type(RT_VERSION), MAKEINTRESOURCEW(1), japanese));
}

TEST(ExeResourcesTest, StringsAreTheTablesTexts) {
    for (size_t at : RecordsOf("string")) {
        const Fields& r = Listing()[at];
        SCOPED_TRACE("string " + r[1]);
        wchar_t buf[1024] = {};
        // LoadStringW copies at most 1023 characters and a null, and returns the count without the
        // null.
        int n = LoadStringW(Self(), Id(r[1]), buf, 1024);
        EXPECT_EQ(r[2], Utf8(std::wstring(buf, n)));
        // Also checks the count LoadStringW returns against the listing text's length in UTF-16
        // units.
        EXPECT_EQ(Wide(r[2]).size(), static_cast<size_t>(n));
    }
}

// GetMenuStringW returns the characters copied without the null; 0 gives an empty string.
std::wstring MenuText(HMENU menu, UINT position) {
    wchar_t buf[256] = {};
    int n = GetMenuStringW(menu, position, buf, 256, MF_BYPOSITION);
    return std::wstring(buf, n);
}

TEST(ExeResourcesTest, MenusHoldTheTablesPopupsAndItems) {
    for (size_t at : RecordsOf("menu")) {
        const Fields& m = Listing()[at];
        SCOPED_TRACE("menu " + m[1]);
        HMENU menu = LoadMenuW(Self(), MAKEINTRESOURCEW(Id(m[1])));
        ASSERT_NE(nullptr, menu);
        // A menu record is kind, id and popup count. Each popup record follows it (kind, text,
        // item count) with its own item records right after, so next walks the listing in that
        // nesting.
        int popups = std::stoi(m[2]);
        ASSERT_EQ(popups, GetMenuItemCount(menu));
        size_t next = at + 1;
        for (int p = 0; p < popups; ++p) {
            // next moves past each popup and item record it reads, so the listing's order must
            // match the menu's.
            const Fields& pr = Listing()[next++];
            ASSERT_EQ("popup", pr[0]);
            EXPECT_EQ(pr[1], Utf8(MenuText(menu, p)));
            HMENU sub = GetSubMenu(menu, p);
            ASSERT_NE(nullptr, sub) << "popup " << p;
            int items = std::stoi(pr[2]);
            ASSERT_EQ(items, GetMenuItemCount(sub));
            for (int i = 0; i < items; ++i) {
                const Fields& ir = Listing()[next++];
                SCOPED_TRACE("position " + std::to_string(i));
                UINT state = GetMenuState(sub, i, MF_BYPOSITION);
                // A separator record is only checked for MF_SEPARATOR; it has no id or text to
                // compare.
                if (ir[0] == "separator") {
                    EXPECT_TRUE(state & MF_SEPARATOR);
                    continue;
                }
                // A plain item must be enabled, unchecked and not a submenu; its record gives
                // kind, id and text.
                EXPECT_FALSE(state & (MF_SEPARATOR | MF_POPUP | MF_GRAYED | MF_CHECKED));
                EXPECT_EQ(Id(ir[1]), GetMenuItemID(sub, i));
                EXPECT_EQ(ir[2], Utf8(MenuText(sub, i)));
            }
        }
        // LoadMenuW creates a menu that the caller owns and must destroy.
        DestroyMenu(menu);
    }
}

// ---- Dialog templates, read from their bytes as the dialog manager reads them ----

// The listing gives a control's class as the layer's DlgItemClass in order.
const char* const kClassNames[] = {"button", "edit", "static", "syslistview32", "msctls_updown32"};

// Reads a dialog template's fields in order from a byte pointer. Each call moves past what it
// reads, so the calls must follow the template's layout exactly.
class TemplateReader {
public:
    explicit TemplateReader(const BYTE* base) : m_base(base) {}
    WORD Word() { return Take<WORD>(); }
    DWORD Dword() { return Take<DWORD>(); }
    short Short() { return Take<short>(); }
    BYTE Byte() { return Take<BYTE>(); }
    // A name or a number: "#n" for the number n, "" for none.
    std::wstring NameOrNumber() {
        WORD first = Word();
        // 0xFFFF introduces an ordinal: the next word is the number, so 0xFFFF 0x0080 gives #128.
        // A first word of 0 is an empty name, as the loop below ends at once.
        if (first == 0xFFFF) return L"#" + std::to_wstring(Word());
        std::wstring text;
        for (WORD c = first; c; c = Word()) text += static_cast<wchar_t>(c);
        return text;
    }
    std::wstring Text() {
        std::wstring text;
        for (WORD c = Word(); c; c = Word()) text += static_cast<wchar_t>(c);
        return text;
    }
    // Rounds the offset from base up to a multiple of 4: 13 becomes 16, and 16 stays 16.
    void AlignToDword() { m_at = (m_at + 3) & ~size_t{3}; }

private:
    template <typename T>
    T Take() {
        T v;
        // memcpy because fields sit at any even offset, where reading through a cast pointer could
        // be misaligned.
        std::memcpy(&v, m_base + m_at, sizeof v);
        m_at += sizeof v;
        return v;
    }
    const BYTE* m_base;
    size_t m_at = 0;
};

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The atoms of the system's own classes in a template.
std::string ClassOf(const std::wstring& name) {
    static const std::map<std::wstring, std::string> s_atoms = {
        {L"#128", "button"}, {L"#129", "edit"}, {L"#130", "static"}};
    auto it = s_atoms.find(name);
    return it != s_atoms.end() ? it->second : Lower(Utf8(name));
}

TEST(ExeResourcesTest, DialogTemplatesAreTheTables) {
    std::vector<size_t> dialogs = RecordsOf("dialog");
    ASSERT_FALSE(dialogs.empty());
    for (size_t at : dialogs) {
        const Fields& d = Listing()[at];
        // A dialog record has 16 fields: kind, id, extended flag, style, exStyle, x, y, cx, cy,
        // caption, font face, points, weight, italic, character set and control count. Its control
        // records follow it.
        ASSERT_EQ(16u, d.size());
        SCOPED_TRACE("dialog " + d[1]);
        HRSRC found = FindResourceW(Self(), MAKEINTRESOURCEW(Id(d[1])), Type(RT_DIALOG));
        ASSERT_NE(nullptr, found);
        TemplateReader t(static_cast<const BYTE*>(LockResource(LoadResource(Self(), found))));
        const bool extended = d[2] == "1";
        DWORD style = 0, exStyle = 0;
        // DLGTEMPLATEEX starts with version 1 and signature 0xFFFF and puts exStyle before style;
        // the older DLGTEMPLATE starts with style, then exStyle.
        if (extended) {
            EXPECT_EQ(1, t.Word()) << "version";
            EXPECT_EQ(0xFFFF, t.Word()) << "signature";
            EXPECT_EQ(0u, t.Dword()) << "help id";
            exStyle = t.Dword();
            style = t.Dword();
        } else {
            style = t.Dword();
            exStyle = t.Dword();
        }
        EXPECT_EQ(std::stoul(d[3]), style);
        EXPECT_EQ(std::stoul(d[4]), exStyle);
        // The control count bounds both the item loop below and the control records read after the
        // dialog record.
        int count = t.Word();
        ASSERT_EQ(std::stoi(d[15]), count);
        EXPECT_EQ(std::stoi(d[5]), t.Short());
        EXPECT_EQ(std::stoi(d[6]), t.Short());
        EXPECT_EQ(std::stoi(d[7]), t.Short());
        EXPECT_EQ(std::stoi(d[8]), t.Short());
        EXPECT_EQ(L"", t.NameOrNumber()) << "no menu";
        EXPECT_EQ(L"", t.NameOrNumber()) << "no class of its own";
        EXPECT_EQ(d[9], Utf8(t.Text()));
        // The font fields are present only with DS_SETFONT; without it, the reads below would take
        // the items' bytes for font data.
        ASSERT_TRUE(style & DS_SETFONT);
        EXPECT_EQ(std::stoi(d[11]), t.Word()) << "points";
        // Only the extended form holds weight, italic and character set between the point size and
        // the face name.
        if (extended) {
            EXPECT_EQ(std::stoi(d[12]), t.Word()) << "weight";
            EXPECT_EQ(std::stoi(d[13]), t.Byte()) << "italic";
            EXPECT_EQ(std::stoi(d[14]), t.Byte()) << "character set";
        }
        EXPECT_EQ(d[10], Utf8(t.Text()));

        for (int i = 0; i < count; ++i) {
            // Control records follow the dialog record directly, in template order: kind, class
            // index, id, text, icon id, x, y, cx, cy, style.
            const Fields& c = Listing()[at + 1 + i];
            ASSERT_EQ("control", c[0]);
            ASSERT_EQ(10u, c.size());
            SCOPED_TRACE("control " + std::to_string(i));
            // Each item template starts on a DWORD boundary, while the strings before it can leave
            // the offset at any even place.
            t.AlignToDword();
            DWORD itemStyle = 0, itemExStyle = 0;
            // Extended items lead with a help id and put exStyle before style, as the header does.
            if (extended) {
                EXPECT_EQ(0u, t.Dword()) << "help id";
                itemExStyle = t.Dword();
                itemStyle = t.Dword();
            } else {
                itemStyle = t.Dword();
                itemExStyle = t.Dword();
            }
            EXPECT_EQ(std::stoul(c[9]), itemStyle);
            EXPECT_EQ(0u, itemExStyle);
            EXPECT_EQ(std::stoi(c[5]), t.Short());
            EXPECT_EQ(std::stoi(c[6]), t.Short());
            EXPECT_EQ(std::stoi(c[7]), t.Short());
            EXPECT_EQ(std::stoi(c[8]), t.Short());
            // The id is a DWORD in an extended item and a WORD in the old form. The WORD is read
            // as short, so that -1 (IDC_STATIC) compares as -1.
            int id = extended ? static_cast<int>(t.Dword()) : static_cast<short>(t.Word());
            EXPECT_EQ(std::stoi(c[2]), id);
            // c[1] indexes kClassNames; a predefined class comes as an ordinal such as #128, which
            // ClassOf maps to its name.
            EXPECT_EQ(kClassNames[std::stoi(c[1])], ClassOf(t.NameOrNumber()));
            std::wstring text = t.NameOrNumber();
            // A nonzero icon id in the record means the control's text is that icon's ordinal;
            // otherwise the text is compared as UTF-8.
            if (c[4] != "0")
                EXPECT_EQ(L"#" + Wide(c[4]), text) << "an icon static names its icon";
            else
                EXPECT_EQ(c[3], Utf8(text));
            // A word giving the size of creation data ends each item. It must be 0, so the next
            // item starts at the next alignment.
            EXPECT_EQ(0, t.Word()) << "no creation data";
        }
    }
}

// ---- Icons ----

#pragma pack(push, 2)
struct GroupIconEntry {
    // One entry of an RT_GROUP_ICON directory, packed to 2 so its 14 bytes match the resource. Its
    // last field is the id of the RT_ICON image holding the pixels.
    BYTE width, height, colourCount, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
// Directory header: reserved, type and entry count. entries is declared with one element but runs
// on for count entries.
struct GroupIconHeader {
    WORD reserved, type, count;
    GroupIconEntry entries[1];
};
#pragma pack(pop)

// One image of an icon record: its side in pixels and its XPM lines, header first, as the listing
// gives them.
struct XpmImage {
    int size = 0;
    std::vector<std::string> lines;
};

struct IconRecord {
    UINT id = 0;
    std::vector<XpmImage> images;
};

// An icon record is kind, id and image count. Each image record (kind, size, line count) is
// followed by that many line records, whose second field is one XPM line.
std::vector<IconRecord> Icons() {
    std::vector<IconRecord> icons;
    for (size_t at : RecordsOf("icon")) {
        IconRecord icon;
        icon.id = Id(Listing()[at][1]);
        size_t next = at + 1;
        for (int i = 0; i < std::stoi(Listing()[at][2]); ++i) {
            const Fields& image = Listing()[next++];
            XpmImage xpm;
            xpm.size = std::stoi(image[1]);
            for (int l = 0; l < std::stoi(image[2]); ++l) xpm.lines.push_back(Listing()[next++][1]);
            icon.images.push_back(xpm);
        }
        icons.push_back(icon);
    }
    return icons;
}

// An image's pixels from the top left, each 0xRRGGBB or -1 for transparency,
// read from the XPM lines independently of the generator.
std::vector<int64_t> XpmPixels(const XpmImage& xpm) {
    std::istringstream header(xpm.lines.at(0));
    int width = 0, height = 0, ncolours = 0, cpp = 0;
    header >> width >> height >> ncolours >> cpp;
    std::map<std::string, int64_t> colours;
    for (int i = 0; i < ncolours; ++i) {
        const std::string& line = xpm.lines.at(1 + i);
        // The colour value is everything after " c ". For "a c #FF0000" with cpp 1, the key is a
        // and the colour 0xFF0000; None becomes -1.
        size_t c = line.find(" c ", cpp - 1);
        std::string value = line.substr(c + 3);
        colours[line.substr(0, cpp)] = value == "None" ? -1 : std::stoll(value.substr(1), nullptr, 16);
    }
    std::vector<int64_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(colours.at(xpm.lines.at(1 + ncolours + y).substr(x * cpp, cpp)));
    return pixels;
}

std::string Hex(int64_t v) {
    std::ostringstream out;
    out << std::hex << v;
    return out.str();
}

// A bitmap's pixels from the top left as 0xRRGGBB.
std::vector<uint32_t> BitmapPixels(HBITMAP bitmap, int size) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size;
    // A negative height asks GetDIBits for a top-down image, so index y * size + x is row y from
    // the top, as in XpmPixels.
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    // At 32 bits, each pixel arrives as a little-endian DWORD that reads as 0x00RRGGBB in its low
    // three bytes.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> pixels(size * size);
    HDC dc = GetDC(nullptr);
    // GetDIBits returns the number of lines copied; fewer than size means the bitmap was not read
    // whole.
    int lines = GetDIBits(dc, bitmap, 0, size, pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(size, lines);
    // Drops the top byte, so only the colour is compared.
    for (uint32_t& p : pixels) p &= 0xFFFFFF;
    return pixels;
}

// An icon group as a module holds it: for each entry of its directory, the
// size the entry says (a byte a side, 0 standing for 256), its depth, and the
// size of the RT_ICON image it names, read from the image's own header (a
// BITMAPINFOHEADER whose height counts the mask too, or a PNG's IHDR).
struct IconEntry {
    // listed and bitCount come from the directory entry; real is the side read from the image's
    // own header, 0 if the image is not found.
    int listed = 0, bitCount = 0, real = 0;
};

std::vector<IconEntry> IconDirectory(HMODULE module, UINT id) {
    std::vector<IconEntry> entries;
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), Type(RT_GROUP_ICON));
    EXPECT_NE(nullptr, found) << "icon group " << id;
    if (!found) return entries;
    auto* group = static_cast<const GroupIconHeader*>(LockResource(LoadResource(module, found)));
    EXPECT_EQ(1, group->type);
    for (WORD i = 0; i < group->count; ++i) {
        const GroupIconEntry& e = group->entries[i];
        EXPECT_EQ(e.width, e.height);
        // A width byte of 0 stands for 256, the one size a byte cannot hold.
        IconEntry entry{e.width ? e.width : 256, e.bitCount, 0};
        HRSRC image = FindResourceW(module, MAKEINTRESOURCEW(e.id), Type(RT_ICON));
        EXPECT_NE(nullptr, image) << "image " << e.id;
        if (image) {
            auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, image)));
            // Reads a big-endian 32-bit number, the byte order PNG uses.
            auto be = [bytes](int at) {
                return bytes[at] << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
            };
            // A PNG starts with an 8-byte signature, then the IHDR chunk's length and type, so the
            // width is at byte 16 and the height at byte 20.
            if (std::memcmp(bytes, "\x89PNG", 4) == 0) {
                EXPECT_EQ(be(16), be(20));
                entry.real = be(16);
            } else {
                auto* bi = reinterpret_cast<const BITMAPINFOHEADER*>(bytes);
                // An icon's BITMAPINFOHEADER counts the colour bitmap and the AND mask stacked, so
                // its height is twice its width: 32 wide gives 64 high.
                EXPECT_EQ(2 * bi->biWidth, bi->biHeight) << "colours and mask";
                entry.real = bi->biWidth;
            }
        }
        entries.push_back(entry);
    }
    return entries;
}

TEST(ExeResourcesTest, IconsHaveTheTablesImagesInSixteenColours) {
    for (const IconRecord& icon : Icons()) {
        SCOPED_TRACE("icon " + std::to_string(icon.id));
        std::vector<IconEntry> entries = IconDirectory(Self(), icon.id);
        ASSERT_EQ(icon.images.size(), entries.size()) << "one image a size, no other";
        for (size_t i = 0; i < icon.images.size(); ++i) {
            EXPECT_EQ(icon.images[i].size, entries[i].listed);
            EXPECT_EQ(icon.images[i].size, entries[i].real);
            // 4 bits per pixel: 16-colour images.
            EXPECT_EQ(4, entries[i].bitCount);
        }
    }
}

#ifdef ZANDOWA_PELKIN_EXE
// The program's file as Explorer, the taskbar and the tray read it: every
// icon has a picture of each size they ask for at 100 to 200 %, and the
// program's icon Explorer's 256, each image the size its entry says.
TEST(ExeResourcesTest, ProgramFileHasEverySizeOfEachIcon) {
    // Wine's Z: drive maps the Unix root, so the build's absolute path becomes a Windows path once
    // its slashes are turned.
    std::string path = "Z:" ZANDOWA_PELKIN_EXE;
    for (char& c : path)
        if (c == '/') c = '\\';
    // Loaded as data only: its resources are read without the program being run or its imports
    // resolved.
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(nullptr, module) << path << ": error " << GetLastError();
    const std::vector<int> app = {256, 64, 48, 40, 32, 24, 20, 16};
    const std::vector<int> tray = {64, 48, 40, 32, 24, 22, 20, 16};
    for (UINT id : {IDI_APP, IDI_TRAY_NORMAL, IDI_TRAY_ERROR, IDI_TRAY_UPDATED}) {
        SCOPED_TRACE("icon " + std::to_string(id));
        std::vector<int> listed, real;
        for (const IconEntry& entry : IconDirectory(module, id)) {
            listed.push_back(entry.listed);
            real.push_back(entry.real);
        }
        EXPECT_EQ(id == IDI_APP ? app : tray, listed);
        // Each entry's listed size must match the size in the image's own header.
        EXPECT_EQ(listed, real);
    }
    FreeLibrary(module);
}
#endif

// Explorer shows a program file with the first icon group of its resources,
// in the order of their ids: that must be the application's icon.
TEST(ExeResourcesTest, ApplicationIconComesFirst) {
    std::vector<ULONG_PTR> groups;
    // EnumResourceNamesW follows the module's resource directory, where integer ids come in
    // ascending order; the callback gets each id as an integer resource.
    EnumResourceNamesW(
        Self(), Type(RT_GROUP_ICON),
        [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR list) -> BOOL {
            reinterpret_cast<std::vector<ULONG_PTR>*>(list)->push_back(reinterpret_cast<ULONG_PTR>(name));
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&groups));
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(static_cast<ULONG_PTR>(IDI_APP), groups[0]);
    // No icon group beyond those the listing names.
    EXPECT_EQ(Icons().size(), groups.size());
}

TEST(ExeResourcesTest, IconPixelsAndMaskAreTheXpmImages) {
    for (const IconRecord& icon : Icons()) {
        for (const XpmImage& xpm : icon.images) {
            SCOPED_TRACE("icon " + std::to_string(icon.id) + " at " + std::to_string(xpm.size));
            HICON h = static_cast<HICON>(
                LoadImageW(Self(), MAKEINTRESOURCEW(icon.id), IMAGE_ICON, xpm.size, xpm.size, LR_DEFAULTCOLOR));
            ASSERT_NE(nullptr, h);
            ICONINFO info = {};
            ASSERT_TRUE(GetIconInfo(h, &info));
            ASSERT_NE(nullptr, info.hbmColor);
            std::vector<int64_t> expected = XpmPixels(xpm);
            std::vector<uint32_t> colour = BitmapPixels(info.hbmColor, xpm.size);
            std::vector<uint32_t> mask = BitmapPixels(info.hbmMask, xpm.size);
            int wrong = 0;
            // Stops after five wrong pixels, so a wholly wrong image does not flood the log.
            for (int p = 0; p < xpm.size * xpm.size && wrong < 5; ++p) {
                bool transparent = expected[p] < 0;
                // A transparent pixel must be white in the mask and black in the colour bitmap; an
                // opaque one needs a black mask and the XPM colour.
                bool ok = transparent ? mask[p] == 0xFFFFFF && colour[p] == 0
                                      : mask[p] == 0 && colour[p] == static_cast<uint32_t>(expected[p]);
                if (!ok) {
                    ++wrong;
                    // p % size is the column and p / size the row: pixel 35 of a 16-pixel image is
                    // at 3,2.
                    ADD_FAILURE() << "pixel " << p % xpm.size << "," << p / xpm.size << ": expected "
                                  << (transparent ? std::string("transparency") : Hex(expected[p])) << ", colour "
                                  << Hex(colour[p]) << " mask " << Hex(mask[p]);
                }
            }
            // GetIconInfo gives the caller both bitmaps to delete; the icon is destroyed after
            // them.
            DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
            DestroyIcon(h);
        }
    }
}

// ---- The version block ----

// One node of a version block: its key and the nodes under it.
struct VersionNode {
    std::wstring key;
    std::vector<VersionNode> children;
};

// Walks one node of a version block: its byte length, value length and type words, a
// null-terminated UTF-16 key, padding to 4, the value, padding to 4, then its children up to the
// length. Only the keys are kept.
VersionNode ReadVersionNode(const BYTE* base, size_t at) {
    auto word = [&](size_t offset) {
        WORD w;
        std::memcpy(&w, base + offset, sizeof w);
        return w;
    };
    // The length word counts the node with all its children, so it bounds the loop over them.
    const size_t end = at + word(at);
    const WORD valueLength = word(at + 2), type = word(at + 4);
    VersionNode node;
    size_t p = at + 6;
    for (; word(p); p += 2) node.key += static_cast<wchar_t>(word(p));
    // Steps past the key's null and pads to a multiple of 4: a null at 36 gives (38 + 3) & ~3 =
    // 40.
    p = (p + 2 + 3) & ~size_t{3};
    // Type 1 marks text, whose value length counts UTF-16 characters, so it is doubled to bytes: a
    // 5-character text takes 10. A binary value's length is already in bytes.
    p = (p + (type == 1 ? 2 * valueLength : valueLength) + 3) & ~size_t{3};
    // A child needs at least its three header words; a length word of 0 ends the walk.
    while (p + 6 <= end && word(p)) {
        node.children.push_back(ReadVersionNode(base, p));
        // The next sibling starts after this child's length, rounded up to 4.
        p = (p + word(p) + 3) & ~size_t{3};
    }
    return node;
}

TEST(ExeResourcesTest, VersionBlockIsTheTables) {
    ASSERT_EQ(1u, RecordsOf("version").size());
    const Fields& v = Listing()[RecordsOf("version")[0]];
    // The version record has 18 fields: kind, the file version in four parts, the product version
    // in four parts, flags mask, flags, OS, type, subtype, string block name, language, code page
    // and value count.
    ASSERT_EQ(18u, v.size());
    std::wstring path = ModulePath();
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    ASSERT_NE(0u, size);
    std::vector<BYTE> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    // The root query "\\" gives the VS_FIXEDFILEINFO.
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &len));
    ASSERT_EQ(sizeof(VS_FIXEDFILEINFO), len);
    EXPECT_EQ(0xFEEF04BDu, fixed->dwSignature);
    // Joins two listing fields into one DWORD, high word first: fields 1 and 2 holding 1 and 2
    // give 0x00010002.
    auto pair = [&](int at) { return static_cast<DWORD>(std::stoul(v[at]) << 16 | std::stoul(v[at + 1])); };
    EXPECT_EQ(pair(1), fixed->dwFileVersionMS);
    EXPECT_EQ(pair(3), fixed->dwFileVersionLS);
    EXPECT_EQ(pair(5), fixed->dwProductVersionMS);
    EXPECT_EQ(pair(7), fixed->dwProductVersionLS);
    // The build names its packages (the zip, the Debian package) after the
    // project's version: the file must say the same.
    std::string fileVersion =
        std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
        std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionLS));
    EXPECT_EQ(ZANDOWA_PROJECT_VERSION, fileVersion);
    EXPECT_EQ(std::stoul(v[9]), fixed->dwFileFlagsMask);
    EXPECT_EQ(std::stoul(v[10]), fixed->dwFileFlags);
    EXPECT_EQ(std::stoul(v[11]), fixed->dwFileOS);
    EXPECT_EQ(std::stoul(v[12]), fixed->dwFileType);
    EXPECT_EQ(std::stoul(v[13]), fixed->dwFileSubtype);

    WORD* translation = nullptr;
    ASSERT_TRUE(
        VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &len));
    // 4 bytes are one language word and one code page word.
    ASSERT_EQ(4u, len) << "one language and code page";
    EXPECT_EQ(std::stoul(v[15]), translation[0]);
    EXPECT_EQ(std::stoul(v[16]), translation[1]);

    std::vector<size_t> values = RecordsOf("value");
    EXPECT_EQ(std::stoul(v[17]), values.size());
    for (size_t at : values) {
        const Fields& r = Listing()[at];
        SCOPED_TRACE(r[1]);
        // Each value is queried under the string block the listing names, as
        // \StringFileInfo\<block>\<key>.
        std::wstring query = L"\\StringFileInfo\\" + Wide(v[14]) + L"\\" + Wide(r[1]);
        wchar_t* text = nullptr;
        ASSERT_TRUE(VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&text), &len));
        // A null text is read as an empty string.
        std::wstring value = text ? std::wstring(text) : std::wstring();
        EXPECT_EQ(r[2], Utf8(value));
    }

    // One string block, its strings in the table's order.
    VersionNode root = ReadVersionNode(block.data(), 0);
    EXPECT_EQ(L"VS_VERSION_INFO", root.key);
    std::vector<std::string> keys;
    for (const VersionNode& child : root.children) {
        // Only the StringFileInfo node is walked; the translation was checked above through
        // VarFileInfo.
        if (child.key != L"StringFileInfo") continue;
        ASSERT_EQ(1u, child.children.size());
        EXPECT_EQ(v[14], Utf8(child.children[0].key));
        for (const VersionNode& string : child.children[0].children) keys.push_back(Utf8(string.key));
    }
    std::vector<std::string> expected;
    for (size_t at : values) expected.push_back(Listing()[at][1]);
    // VerQueryValueW finds a key wherever it stands, so the order can only be checked through the
    // raw nodes.
    EXPECT_EQ(expected, keys);
}

}  // namespace
