#include "res/ui/Menus.h"

#include <iterator>

#include "platform/ui/Wnd.h"
#include "res/resource.h"

namespace {

const MenuItemResource s_trayItems[] = {
    {ID_TRAY_OPEN, "開く(&O)"},
    {0, nullptr},
    {ID_TRAY_CONFIG, "コンフィグ(&C)"},
    {ID_TRAY_EXIT, "終了(&X)"},
};
const MenuPopupResource s_trayPopups[] = {{"メニュー", s_trayItems, static_cast<int>(std::size(s_trayItems))}};

const MenuResource s_menus[] = {
    {IDR_TRAY_MENU, s_trayPopups, static_cast<int>(std::size(s_trayPopups))},
};

const MenuItemResource s_systemItems[] = {
    {SC_MOVE, "移動(&M)"},
    {0, nullptr},
    {SC_CLOSE, "閉じる(&C)\tAlt+F4"},
};
const MenuPopupResource s_systemMenu = {"", s_systemItems, static_cast<int>(std::size(s_systemItems))};

}  // namespace

const MenuResource* FindMenuResource(UINT id) {
    for (const MenuResource& m : s_menus)
        if (m.id == id) return &m;
    return nullptr;
}

const MenuPopupResource& SystemMenuResource() { return s_systemMenu; }
