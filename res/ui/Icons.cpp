/*
 * Puts the included XPM pictures into four icon resources, one per icon id, and pairs each picture
 * with its pixel size. The application icon runs from 256 down to 16 pixels. The three tray icons
 * run from 64 down to 16 and add a 22-pixel picture that the application icon lacks. The list goes
 * to the layer as kProgramIcons.
 */
#include "res/resource.h"
#include "res/ui/Resources.h"

// The pictures are drawn by res/icons/make_icons.py, each size on its own
// grid; the XPM files are the source.
#include "res/icons/app_16.xpm"
#include "res/icons/app_20.xpm"
#include "res/icons/app_24.xpm"
#include "res/icons/app_256.xpm"
#include "res/icons/app_32.xpm"
#include "res/icons/app_40.xpm"
#include "res/icons/app_48.xpm"
#include "res/icons/app_64.xpm"
#include "res/icons/tray_error_16.xpm"
#include "res/icons/tray_error_20.xpm"
#include "res/icons/tray_error_22.xpm"
#include "res/icons/tray_error_24.xpm"
#include "res/icons/tray_error_32.xpm"
#include "res/icons/tray_error_40.xpm"
#include "res/icons/tray_error_48.xpm"
#include "res/icons/tray_error_64.xpm"
#include "res/icons/tray_normal_16.xpm"
#include "res/icons/tray_normal_20.xpm"
#include "res/icons/tray_normal_22.xpm"
#include "res/icons/tray_normal_24.xpm"
#include "res/icons/tray_normal_32.xpm"
#include "res/icons/tray_normal_40.xpm"
#include "res/icons/tray_normal_48.xpm"
#include "res/icons/tray_normal_64.xpm"
#include "res/icons/tray_updated_16.xpm"
#include "res/icons/tray_updated_20.xpm"
#include "res/icons/tray_updated_22.xpm"
#include "res/icons/tray_updated_24.xpm"
#include "res/icons/tray_updated_32.xpm"
#include "res/icons/tray_updated_40.xpm"
#include "res/icons/tray_updated_48.xpm"
#include "res/icons/tray_updated_64.xpm"

namespace {

// Largest first, as the .ico files give them; the loaders pick the size.
const IconImage s_app[] = {{256, app_256_xpm}, {64, app_64_xpm}, {48, app_48_xpm}, {40, app_40_xpm},
                           {32, app_32_xpm},   {24, app_24_xpm}, {20, app_20_xpm}, {16, app_16_xpm}};
// The tray sets share one size ladder, so a size the loader picks for one tray state exists for
// the other two.
const IconImage s_trayNormal[] = {{64, tray_normal_64_xpm}, {48, tray_normal_48_xpm}, {40, tray_normal_40_xpm},
                                  {32, tray_normal_32_xpm}, {24, tray_normal_24_xpm}, {22, tray_normal_22_xpm},
                                  {20, tray_normal_20_xpm}, {16, tray_normal_16_xpm}};
// The error state, shown when a check fails.
const IconImage s_trayError[] = {{64, tray_error_64_xpm}, {48, tray_error_48_xpm}, {40, tray_error_40_xpm},
                                 {32, tray_error_32_xpm}, {24, tray_error_24_xpm}, {22, tray_error_22_xpm},
                                 {20, tray_error_20_xpm}, {16, tray_error_16_xpm}};
// The updated state, shown when a watched page has changed.
const IconImage s_trayUpdated[] = {{64, tray_updated_64_xpm}, {48, tray_updated_48_xpm}, {40, tray_updated_40_xpm},
                                   {32, tray_updated_32_xpm}, {24, tray_updated_24_xpm}, {22, tray_updated_22_xpm},
                                   {20, tray_updated_20_xpm}, {16, tray_updated_16_xpm}};

// Builds an IconResource whose count is taken from the array type, which is 8 for each set here.
template <size_t N>
constexpr IconResource Icon(UINT id, const IconImage (&images)[N]) {
    return {id, images, static_cast<int>(N)};
}

// Each icon id from resource.h appears once. If an id is paired with the wrong array, the wrong
// picture is shown and no error is raised.
const IconResource s_icons[] = {
    Icon(IDI_APP, s_app),
    Icon(IDI_TRAY_NORMAL, s_trayNormal),
    Icon(IDI_TRAY_ERROR, s_trayError),
    Icon(IDI_TRAY_UPDATED, s_trayUpdated),
};

}  // namespace

const AfxResourceList<IconResource> kProgramIcons = AfxResources(s_icons);
