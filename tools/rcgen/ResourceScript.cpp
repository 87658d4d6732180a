/*
 * Turns the layer's resource tables into two texts: a resource compiler script and a tab-separated
 * listing of the same tables. The script holds icons by file name, then dialogs, menus, a string
 * table and version information. Its text goes through WideLiteral, which decodes UTF-8 to UTF-16
 * and escapes every code unit outside printable ASCII. The listing writes dialogs, icons with
 * their XPM lines, menus, strings and the version, and each parent line gives the count of the
 * child lines that follow it. The two manifest functions add the manifest to each form.
 */
#include "tools/rcgen/ResourceScript.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace {

// Styles, flags and character sets are written as lowercase hexadecimal with a 0x prefix.
std::string Hex(unsigned long v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%lx", v);
    return buf;
}

std::u16string Utf16(const char* utf8) {
    std::u16string out;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    while (*s) {
        unsigned c = *s++;
        // The lead byte sets how many continuation bytes follow: 0xxxxxxx none, 110xxxxx one,
        // 1110xxxx two, 11110xxx three. Any other lead byte, a stray continuation byte included,
        // throws.
        int more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (more < 0) throw std::runtime_error(std::string("text is not UTF-8: ") + utf8);
        // Keeps the lead byte's payload bits: 0x1F for one continuation byte, 0x0F for two, 0x07
        // for three.
        c &= more ? 0x3F >> more : 0x7F;
        for (int i = 0; i < more; ++i, ++s) {
            // A sequence cut short by the terminating NUL fails this test too, so decoding never
            // reads past the end.
            if ((*s & 0xC0) != 0x80) throw std::runtime_error(std::string("text is not UTF-8: ") + utf8);
            c = c << 6 | (*s & 0x3F);
        }
        // Code points above the BMP become a surrogate pair: U+1F600 leaves 0xF600, giving 0xD83D
        // and then 0xDE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 | c >> 10);
            out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

// One field of a listing line: tabs, line ends and backslashes escaped.
std::string Field(const std::string& text) {
    std::string out;
    for (const char* p = text.c_str(); *p; ++p) {
        // A real backslash is doubled, so a written backslash-t can only come from a tab, and a
        // reader can undo the escaping without ambiguity.
        switch (*p) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += *p;
        }
    }
    return out;
}

// The lines of an XPM image: its colours and rows after the header.
int XpmLines(const IconImage& image) {
    std::istringstream header(image.xpm[0]);
    int width = 0, height = 0, ncolours = 0;
    // Width is read but not checked. With a header of 16 16 3 1 the image has 1 + 3 + 16 = 20
    // lines.
    header >> width >> height >> ncolours;
    if (header.fail() || height < 1 || ncolours < 1)
        throw std::runtime_error(std::string("XPM header \"") + image.xpm[0] + "\"");
    return 1 + ncolours + height;
}

// Maps each control kind to the window class name that the generic CONTROL statement needs.
const char* ClassName(DlgItemClass cls) {
    switch (cls) {
        case DlgItemClass::Button:
            return "Button";
        case DlgItemClass::Edit:
            return "Edit";
        case DlgItemClass::Static:
            return "Static";
        case DlgItemClass::ListView:
            return "SysListView32";
        case DlgItemClass::UpDown:
            return "msctls_updown32";
    }
    // Reached only for a value outside the enumerators listed above.
    throw std::runtime_error("a control of an unknown class");
}

// STYLE is always written. EXSTYLE appears only when it is nonzero, CAPTION only when a caption is
// set, and FONT only when there is a face name.
void WriteDialog(std::ostringstream& rc, const DialogTemplate& d) {
    rc << "\n"
       << d.id << (d.extended ? " DIALOGEX " : " DIALOG ") << d.x << ", " << d.y << ", " << d.cx << ", " << d.cy
       << "\nSTYLE " << Hex(d.style) << "\n";
    if (d.exStyle) rc << "EXSTYLE " << Hex(d.exStyle) << "\n";
    if (d.caption) rc << "CAPTION " << WideLiteral(d.caption) << "\n";
    if (d.faceName) {
        rc << "FONT " << d.pointSize << ", " << WideLiteral(d.faceName);
        // Only the extended template stores weight, italic and character set.
        if (d.extended) rc << ", " << d.weight << ", " << int{d.italic} << ", " << Hex(d.charset);
        rc << "\n";
    }
    rc << "BEGIN\n";
    for (int i = 0; i < d.count; ++i) {
        const DialogItem& item = d.items[i];
        // An icon static names its icon by number in place of a text.
        std::string text = item.iconId ? std::to_string(item.iconId) : WideLiteral(item.text ? item.text : "");
        // Every item is written as a generic CONTROL with its class name, so this one form serves
        // every class.
        rc << "  CONTROL " << text << ", " << item.id << ", \"" << ClassName(item.cls) << "\", " << Hex(item.style)
           << ", " << item.x << ", " << item.y << ", " << item.cx << ", " << item.cy << "\n";
    }
    rc << "END\n";
}

}  // namespace

// The quote is doubled, as resource scripts escape it, and the backslash is doubled. Printable
// ASCII stays as it is, and any other code unit becomes a four-digit escape: é becomes \x00e9, and
// a surrogate pair becomes two escapes.
std::string WideLiteral(const char* utf8) {
    std::string out = "L\"";
    for (char16_t u : Utf16(utf8)) {
        if (u == '"')
            out += "\"\"";
        else if (u == '\\')
            out += "\\\\";
        else if (u >= 0x20 && u < 0x7F)
            out += static_cast<char>(u);
        else {
            char buf[8];
            // The code unit is 16-bit, so the escape needs at most 7 bytes with its NUL.
            std::snprintf(buf, sizeof buf, "\\x%04x", static_cast<unsigned>(u));
            out += buf;
        }
    }
    return out + "\"";
}

// iconFile maps an icon id to the file name written into the ICON line, as it is. Sections come in
// the order icons, dialogs, menus, strings, version.
std::string ResourceScript(const AFX_RESOURCES& resources, const std::function<std::string(UINT)>& iconFile) {
    std::ostringstream rc;
    rc << "// Made at build time by rcgen from the program's resource tables (res/ui):\n"
          "// change those, not this file.\n"
          "LANGUAGE 0x11, 0x01\n\n";

    for (int i = 0; i < resources.icons.count; ++i) {
        const IconResource& icon = resources.icons.items[i];
        rc << icon.id << " ICON \"" << iconFile(icon.id) << "\"\n";
    }

    for (int i = 0; i < resources.dialogs.count; ++i) WriteDialog(rc, resources.dialogs.items[i]);

    for (int i = 0; i < resources.menus.count; ++i) {
        const MenuResource& menu = resources.menus.items[i];
        rc << "\n" << menu.id << " MENU\nBEGIN\n";
        for (int p = 0; p < menu.count; ++p) {
            const MenuPopupResource& popup = menu.popups[p];
            rc << "  POPUP " << WideLiteral(popup.text) << "\n  BEGIN\n";
            for (int k = 0; k < popup.count; ++k) {
                const MenuItemResource& item = popup.items[k];
                // A menu item with no text is a separator.
                if (item.text)
                    rc << "    MENUITEM " << WideLiteral(item.text) << ", " << item.id << "\n";
                else
                    rc << "    MENUITEM SEPARATOR\n";
            }
            rc << "  END\n";
        }
        rc << "END\n";
    }

    // With no strings, no STRINGTABLE block is written, since an empty block would be of no use.
    if (resources.strings.count) {
        rc << "\nSTRINGTABLE\nBEGIN\n";
        for (int i = 0; i < resources.strings.count; ++i) {
            rc << "  " << resources.strings.items[i].id << ", " << WideLiteral(resources.strings.items[i].text) << "\n";
        }
        rc << "END\n";
    }

    // The version block is written only when the table has one.
    if (const VersionInfo* v = resources.version) {
        rc << "\n" << VS_VERSION_INFO << " VERSIONINFO\n";
        rc << "FILEVERSION " << v->fileVersion[0] << ", " << v->fileVersion[1] << ", " << v->fileVersion[2] << ", "
           << v->fileVersion[3] << "\n";
        rc << "PRODUCTVERSION " << v->productVersion[0] << ", " << v->productVersion[1] << ", " << v->productVersion[2]
           << ", " << v->productVersion[3] << "\n";
        rc << "FILEFLAGSMASK " << Hex(v->fileFlagsMask) << "\nFILEFLAGS " << Hex(v->fileFlags) << "\nFILEOS "
           << Hex(v->fileOS) << "\nFILETYPE " << Hex(v->fileType) << "\nFILESUBTYPE " << Hex(v->fileSubtype) << "\n";
        // One StringFileInfo block named by blockName holds every value. VarFileInfo carries the
        // single language and code page pair.
        rc << "BEGIN\n  BLOCK \"StringFileInfo\"\n  BEGIN\n    BLOCK \"" << v->blockName << "\"\n    BEGIN\n";
        for (int i = 0; i < v->count; ++i) {
            rc << "      VALUE \"" << v->strings[i].key << "\", " << WideLiteral(v->strings[i].value) << "\n";
        }
        rc << "    END\n  END\n  BLOCK \"VarFileInfo\"\n  BEGIN\n    VALUE \"Translation\", "
           << Hex(v->translationLanguage) << ", " << v->translationCodePage << "\n  END\nEND\n";
    }
    return rc.str();
}

// Each line starts with its kind, and its fields are separated by tabs. Text fields go through
// Field so that a value can never break a line or a field. Null texts become empty fields, so a
// null text and an empty text read back alike.
std::string ResourceListing(const AFX_RESOURCES& resources) {
    std::ostringstream out;
    for (int i = 0; i < resources.dialogs.count; ++i) {
        const DialogTemplate& d = resources.dialogs.items[i];
        out << "dialog\t" << d.id << "\t" << d.extended << "\t" << d.style << "\t" << d.exStyle << "\t" << d.x << "\t"
            << d.y << "\t" << d.cx << "\t" << d.cy << "\t" << Field(d.caption ? d.caption : "") << "\t"
            << Field(d.faceName ? d.faceName : "") << "\t" << d.pointSize << "\t" << d.weight << "\t" << int{d.italic}
            << "\t" << int{d.charset} << "\t" << d.count << "\n";
        for (int k = 0; k < d.count; ++k) {
            const DialogItem& item = d.items[k];
            out << "control\t" << static_cast<int>(item.cls) << "\t" << item.id << "\t"
                << Field(item.text ? item.text : "") << "\t" << item.iconId << "\t" << item.x << "\t" << item.y << "\t"
                << item.cx << "\t" << item.cy << "\t" << item.style << "\n";
        }
    }
    for (int i = 0; i < resources.icons.count; ++i) {
        const IconResource& icon = resources.icons.items[i];
        out << "icon\t" << icon.id << "\t" << icon.count << "\n";
        for (int k = 0; k < icon.count; ++k) {
            // An unreadable XPM header throws here, so the listing fails with it.
            int lines = XpmLines(icon.images[k]);
            out << "image\t" << icon.images[k].size << "\t" << lines << "\n";
            // Exactly as many xpm lines as the image line announces.
            for (int l = 0; l < lines; ++l) out << "xpm\t" << Field(icon.images[k].xpm[l]) << "\n";
        }
    }
    for (int i = 0; i < resources.menus.count; ++i) {
        const MenuResource& menu = resources.menus.items[i];
        out << "menu\t" << menu.id << "\t" << menu.count << "\n";
        for (int p = 0; p < menu.count; ++p) {
            const MenuPopupResource& popup = menu.popups[p];
            out << "popup\t" << Field(popup.text) << "\t" << popup.count << "\n";
            for (int k = 0; k < popup.count; ++k) {
                if (popup.items[k].text)
                    out << "item\t" << popup.items[k].id << "\t" << Field(popup.items[k].text) << "\n";
                else
                    out << "separator\n";
            }
        }
    }
    for (int i = 0; i < resources.strings.count; ++i) {
        out << "string\t" << resources.strings.items[i].id << "\t" << Field(resources.strings.items[i].text) << "\n";
    }
    if (const VersionInfo* v = resources.version) {
        out << "version";
        // Four file version words, then four product version words.
        for (WORD w : v->fileVersion) out << "\t" << w;
        for (WORD w : v->productVersion) out << "\t" << w;
        out << "\t" << v->fileFlagsMask << "\t" << v->fileFlags << "\t" << v->fileOS << "\t" << v->fileType << "\t"
            << v->fileSubtype << "\t" << v->blockName << "\t" << v->translationLanguage << "\t"
            << v->translationCodePage << "\t" << v->count << "\n";
        for (int i = 0; i < v->count; ++i) {
            out << "value\t" << Field(v->strings[i].key) << "\t" << Field(v->strings[i].value) << "\n";
        }
    }
    return out.str();
}

// RT_MANIFEST is 24 and CREATEPROCESS_MANIFEST_RESOURCE_ID 1: the resource
// compiler of the build machine need not know the names.
std::string ManifestScript(const std::string& file) { return "\nLANGUAGE 0, 0\n1 24 \"" + file + "\"\n"; }

// Field escapes line ends and tabs, so the whole manifest fits on one listing line.
std::string ManifestListing(const std::string& manifest) { return "manifest\t1\t" + Field(manifest) + "\n"; }
