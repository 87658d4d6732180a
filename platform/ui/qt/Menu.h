// The menu behind an HMENU. Private to platform/ui.
#pragma once

#include <memory>
#include <vector>

#include "platform/base/String.h"
#include "platform/ui/Menu.h"

struct HMENU__ {
    struct Item {
        UINT flags = MF_STRING;  // MF_SEPARATOR, MF_POPUP, MF_GRAYED, ...
        UINT id = 0;
        CString text;  // code page 932
        std::unique_ptr<HMENU__> popup;
    };
    std::vector<Item> items;
    int defaultPos = -1;
    // The CMenu that GetSubMenu hands out for this menu when it is a popup.
    std::unique_ptr<CMenu> wrapper;
};
