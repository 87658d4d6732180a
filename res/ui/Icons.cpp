#include "res/resource.h"
#include "res/ui/Resources.h"

// The pictures are drawn by res/icons/make_icons.py; the XPM files are the source.
#include "res/icons/app_16.xpm"
#include "res/icons/app_32.xpm"
#include "res/icons/tray_error.xpm"
#include "res/icons/tray_normal.xpm"
#include "res/icons/tray_updated.xpm"

namespace {

const IconImage s_app[] = {{32, app_32_xpm}, {16, app_16_xpm}};
// The tray icons have no small image of their own: the tray shrinks the large one.
const IconImage s_trayNormal[] = {{32, tray_normal_xpm}};
const IconImage s_trayError[] = {{32, tray_error_xpm}};
const IconImage s_trayUpdated[] = {{32, tray_updated_xpm}};

template <size_t N>
constexpr IconResource Icon(UINT id, const IconImage (&images)[N]) {
    return {id, images, static_cast<int>(N)};
}

const IconResource s_icons[] = {
    Icon(IDI_APP, s_app),
    Icon(IDI_TRAY_NORMAL, s_trayNormal),
    Icon(IDI_TRAY_ERROR, s_trayError),
    Icon(IDI_TRAY_UPDATED, s_trayUpdated),
};

}  // namespace

const AfxResourceList<IconResource> kProgramIcons = AfxResources(s_icons);
