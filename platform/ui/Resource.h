// The formats of a program's resources and their lookup by id: what a
// module's compiled resource section holds (dialog templates, menus, the
// string table, icons, the version block), with texts in UTF-8. The program
// hands its table to the layer once, before its first window
// (AfxSetResources); every load by id (dialogs, LoadMenu, LoadIcon,
// LoadString) looks there.
#pragma once

#include "platform/ui/Wnd.h"

// ---- Dialog templates: dialog units of the template's font; items in
// template order, which is their creation order and their tab order. ----

enum class DlgItemClass { Button, Edit, Static, ListView, UpDown };

struct DialogItem {
    DlgItemClass cls;
    int id;            // IDC_STATIC for statics
    const char* text;  // null for none
    UINT iconId;       // the icon of an SS_ICON static, else 0
    short x, y, cx, cy;
    DWORD style;
};

struct DialogTemplate {
    UINT id;
    bool extended;  // DLGTEMPLATEEX (weight, italic and charset are meaningful)
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;
    const char* caption;
    const char* faceName;
    WORD pointSize;
    WORD weight;
    BYTE italic;
    BYTE charset;
    const DialogItem* items;
    int count;
};

// ---- Menus ----

// One item of a popup: a command, or a separator (text null, id 0).
struct MenuItemResource {
    UINT id;
    const char* text;  // "&" before the mnemonic; "\t" before an accelerator's name
};

struct MenuPopupResource {
    const char* text;
    const MenuItemResource* items;
    int count;
};

struct MenuResource {
    UINT id;
    const MenuPopupResource* popups;
    int count;
};

// ---- Icons: each resource has one image per size (XPM lines). ----

struct IconImage {
    int size;
    const char* const* xpm;
};

struct IconResource {
    UINT id;
    const IconImage* images;
    int count;
};

// Which image stands for a size the resource has no image of.
enum class IconFit {
    // The smallest larger one, else the largest: shrunk to the size, which
    // loses less than enlarging a smaller one.
    kShrinkLarger,
    // The largest smaller one, shown unscaled; only below the smallest image
    // that one, to be shrunk.
    kLargestWithin,
};

// The resource's own image of the size, else the one fit picks; null for a
// resource without images.
const IconImage* PickIconImage(const IconResource& res, int size, IconFit fit);

// ---- The string table ----

struct StringResource {
    UINT id;
    const char* text;
};

// ---- The version block (resource VS_VERSION_INFO): the fixed part and one
// string block. ----

struct VersionString {
    const char* key;
    const char* value;
};

struct VersionInfo {
    WORD fileVersion[4];
    WORD productVersion[4];
    DWORD fileFlagsMask;
    DWORD fileFlags;
    DWORD fileOS;
    DWORD fileType;
    DWORD fileSubtype;
    const char* blockName;         // language and code page of the strings, in hex
    const VersionString* strings;  // in block order
    int count;
    WORD translationLanguage;
    WORD translationCodePage;
};

// ---- The table a program hands over ----

template <typename T>
struct AfxResourceList {
    const T* items;
    int count;
};

template <typename T, size_t N>
constexpr AfxResourceList<T> AfxResources(const T (&items)[N]) {
    return {items, static_cast<int>(N)};
}

struct AFX_RESOURCES {
    AfxResourceList<DialogTemplate> dialogs;
    AfxResourceList<MenuResource> menus;
    AfxResourceList<IconResource> icons;
    AfxResourceList<StringResource> strings;
    const VersionInfo* version;
};

// Installs the table the lookups below search (null: none); the table must
// outlive its use. Returns the previous one.
const AFX_RESOURCES* AfxSetResources(const AFX_RESOURCES* pResources);

// Each gives null when the table has no such resource.
const DialogTemplate* FindDialogTemplate(UINT id);
const MenuResource* FindMenuResource(UINT id);
const IconResource* FindIconResource(UINT id);
const char* FindStringResource(UINT id);
const VersionInfo* FindVersionInfo();
const char* FindVersionString(const char* key);
