// The menus as data: what a compiled menu resource holds, texts in UTF-8.
#pragma once

#include "platform/base/Types.h"

// One item of a popup: a command, or a separator (text null, id 0).
struct MenuItemResource {
    UINT id;
    const char* text;  // UTF-8, with "&" before the mnemonic; "\t" before an accelerator's name
};

struct MenuPopupResource {
    const char* text;  // UTF-8
    const MenuItemResource* items;
    int count;
};

struct MenuResource {
    UINT id;
    const MenuPopupResource* popups;
    int count;
};

// The menu with that resource id, or null.
const MenuResource* FindMenuResource(UINT id);

// The usual items of a window's system menu for a dialog frame without
// minimise and maximise boxes.
const MenuPopupResource& SystemMenuResource();
