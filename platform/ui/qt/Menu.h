// The menu behind an HMENU. Private to platform/ui.
#pragma once

#include <memory>
#include <vector>

#include "platform/base/String.h"
#include "platform/ui/WinDef.h"

class QMenu;

struct HMENU__ {
    struct Item {
        UINT flags = MF_STRING;  // MF_SEPARATOR, MF_POPUP, MF_GRAYED, ...
        UINT id = 0;
        CString text;  // code page 932
        std::unique_ptr<HMENU__> popup;
    };
    std::vector<Item> items;
    int defaultPos = -1;
};

namespace ui {

// Adds the menu's items to a toolkit menu: a command item carries its id as
// its data, the default item is bold, separators and submenus as they are.
void FillMenu(QMenu& menu, const HMENU__& hMenu);

}  // namespace ui
