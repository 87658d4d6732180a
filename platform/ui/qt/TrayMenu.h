// The tray icon's menu where the desktop's notification area speaks
// StatusNotifierItem over D-Bus. Private to platform/ui.
//
// Such a host draws the icon itself and shows the icon's menu itself, from a
// menu the program exports; it does not tell the program of a right click,
// and it shows only a menu that has items. The menu it gets is the popup that
// the owner window's own right-button handling builds: the layer delivers the
// callback message with WM_RBUTTONUP to the owner, and captures the popup that
// the handling opens with TrackPopupMenu into the exported menu instead of
// showing it. That happens once when the icon appears and again each time the
// host is about to show the menu. An item chosen there reaches the owner as
// WM_COMMAND with the item's id, posted, as from the popup itself.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "platform/ui/Wnd.h"

class QMenu;
class QSystemTrayIcon;

namespace ui {

// Whether the toolkit puts its tray icons on a StatusNotifierItem host: a
// watcher on the session bus with a host registered. The toolkit asks once,
// for its first icon; so does this, at its first call, which the tray service
// makes just before the toolkit's first question.
bool IsStatusNotifierTray();

class TrayMenu {
public:
    // Gives the icon its menu; call before the icon is shown, since a host
    // reads whether an icon has a menu when the icon appears. deliver sends
    // the owner its callback message with the mouse message given.
    TrayMenu(QSystemTrayIcon& tray, std::function<void(LPARAM)> deliver);
    ~TrayMenu();
    TrayMenu(const TrayMenu&) = delete;
    TrayMenu& operator=(const TrayMenu&) = delete;

private:
    void Capture();

    QPointer<QMenu> m_menu;
    std::function<void(LPARAM)> m_deliver;
    HWND m_hOwner = nullptr;  // where chosen items go: the owner of the last popup
    QString m_shown;          // what the menu holds, to leave an unchanged one alone
    QObject m_context;        // the connections' receiver, gone with this object
};

}  // namespace ui
