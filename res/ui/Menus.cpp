/*
 * Describes the tray menu and the row menu, each as one popup under its menu id; a {0, nullptr}
 * item draws a separator.
 */
#include <iterator>

#include "res/resource.h"
#include "res/ui/Resources.h"

namespace {

// The separator sets opening the window apart from settings and exit.
const MenuItemResource s_trayItems[] = {
    {ID_TRAY_OPEN, "開く(&O)"},
    {0, nullptr},
    {ID_TRAY_CONFIG, "コンフィグ(&C)"},
    {ID_TRAY_EXIT, "終了(&X)"},
};
const MenuPopupResource s_trayPopups[] = {{"メニュー", s_trayItems, static_cast<int>(std::size(s_trayItems))}};

// The separator sets the two viewing commands apart from the two that change the entry.
const MenuItemResource s_rowItems[] = {
    {ID_ROW_DIFF, "変更点(&D)"}, {ID_ROW_BROWSER, "ブラウザで開く(&B)"}, {0, nullptr}, {ID_ROW_EDIT, "編集(&E)"},
    {ID_ROW_DELETE, "削除(&R)"},
};
const MenuPopupResource s_rowPopups[] = {{"行", s_rowItems, static_cast<int>(std::size(s_rowItems))}};

const MenuResource s_menus[] = {
    {IDR_TRAY_MENU, s_trayPopups, static_cast<int>(std::size(s_trayPopups))},
    {IDR_ROW_MENU, s_rowPopups, static_cast<int>(std::size(s_rowPopups))},
};

}  // namespace

const AfxResourceList<MenuResource> kProgramMenus = AfxResources(s_menus);
