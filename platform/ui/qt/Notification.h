// The tray's notifications on the desktop's notification server
// (org.freedesktop.Notifications on the session bus), apart from the icon
// itself: they go the same way whether a StatusNotifierItem host or an
// XEmbed tray shows the icon. Private to platform/ui.
//
// Nothing here waits on the bus: the calls go out and their answers come
// through the event loop. A session without a server, or one that does not
// answer, costs the notification and nothing else.
#pragma once

#include "platform/ui/Tray.h"

namespace ui {

// Shows the record's notification (szInfoTitle, szInfo, dwInfoFlags,
// szInfoAction) for the icon (hWnd, uID), in place of the program's previous
// one. hIcon is the icon's picture, for NIIF_USER. A click, or the second
// action, comes to hWnd as uCallbackMessage with uID and NIN_BALLOONUSERCLICK
// or NIN_BALLOONACTION, posted.
void ShowNotification(const NOTIFYICONDATA& data, UINT uCallbackMessage, HICON hIcon);

}  // namespace ui
