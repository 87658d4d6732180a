// The dialog templates of the program as data: what a compiled dialog
// resource holds, in dialog units of the template's font, texts in UTF-8.
// Controls are listed in template order, which is their creation order and
// their tab order.
#pragma once

#include "platform/base/Types.h"

enum class DlgItemClass { Button, Edit, Static, ListView, UpDown };

struct DialogItem {
    DlgItemClass cls;
    int id;            // -1 for statics
    const char* text;  // UTF-8; null for none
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
    const char* caption;   // UTF-8
    const char* faceName;  // UTF-8
    WORD pointSize;
    WORD weight;
    BYTE italic;
    BYTE charset;
    const DialogItem* items;
    int count;
};

// The template with that resource id, or null.
const DialogTemplate* FindDialogTemplate(UINT id);
