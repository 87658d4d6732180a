#include <iterator>

#include "res/resource.h"
#include "res/ui/Resources.h"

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

}  // namespace

const AfxResourceList<MenuResource> kProgramMenus = AfxResources(s_menus);
