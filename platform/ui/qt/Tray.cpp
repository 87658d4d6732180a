#include "platform/ui/Tray.h"

#include <QCoreApplication>
#include <QCursor>
#include <QPointer>
#include <QSystemTrayIcon>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/Backend.h"
#include "platform/ui/qt/Handle.h"
#include "platform/ui/qt/Icon.h"
#include "platform/ui/qt/Notification.h"
#include "platform/ui/qt/Qt.h"
#include "platform/ui/qt/TrayMenu.h"

namespace {

// The toolkit's tray icons, with their menus where the host shows them.
class CTrayIcons {
public:
    BOOL NotifyIcon(DWORD dwMessage, const NOTIFYICONDATA& data) {
        const Key key{data.hWnd, data.uID};
        auto it = m_icons.find(key);
        switch (dwMessage) {
            case NIM_ADD: {
                bool bStatusNotifier = ui::IsStatusNotifierTray();  // asked before the toolkit asks
                if (it != m_icons.end() || !IsLiveHandle(data.hWnd) || !QSystemTrayIcon::isSystemTrayAvailable())
                    return FALSE;
                Icon& icon = m_icons[key];
                // A child of the application object, where a test of the real tray can find it.
                icon.tray = new QSystemTrayIcon(QCoreApplication::instance());
                QObject::connect(icon.tray, &QSystemTrayIcon::activated,
                                 [this, key](QSystemTrayIcon::ActivationReason reason) { OnActivated(key, reason); });
                if (bStatusNotifier)
                    icon.menu =
                        std::make_unique<ui::TrayMenu>(*icon.tray, [this, key](LPARAM mouse) { Send(key, mouse); });
                Apply(icon, data);
                icon.tray->show();
                return TRUE;
            }
            case NIM_MODIFY:
                if (it == m_icons.end()) return FALSE;
                Apply(it->second, data);
                return TRUE;
            case NIM_DELETE:
                if (it == m_icons.end()) return FALSE;
                m_icons.erase(it);
                return TRUE;
            default:
                return FALSE;
        }
    }

private:
    using Key = std::pair<HWND, UINT>;
    struct Icon {
        Icon() = default;
        Icon(const Icon&) = delete;
        Icon& operator=(const Icon&) = delete;
        // An icon may be removed by a command chosen from its own menu, while
        // the toolkit is still inside the icon's signal: it is deleted later.
        ~Icon() {
            if (!tray) return;
            tray->hide();
            tray->deleteLater();
        }
        QPointer<QSystemTrayIcon> tray;
        UINT uCallbackMessage = 0;
        HICON hIcon = nullptr;
        std::unique_ptr<ui::TrayMenu> menu;  // only on a StatusNotifierItem host
    };

    static void Apply(Icon& icon, const NOTIFYICONDATA& data) {
        if (!icon.tray) return;
        if (data.uFlags & NIF_MESSAGE) icon.uCallbackMessage = data.uCallbackMessage;
        if (data.uFlags & NIF_ICON) {
            icon.hIcon = data.hIcon;
            icon.tray->setIcon(IconOf(data.hIcon));
        }
        if (data.uFlags & NIF_TIP) {
            QString tip = ToQ(std::string(data.szTip, strnlen(data.szTip, sizeof data.szTip)).c_str());
            icon.tray->setToolTip(tip);
        }
        // Not the toolkit's balloon: it has no actions, and a
        // StatusNotifierItem host may not show it at all.
        if (data.uFlags & NIF_INFO) ui::ShowNotification(data, icon.uCallbackMessage, icon.hIcon);
    }

    void OnActivated(const Key& key, QSystemTrayIcon::ActivationReason reason) {
        auto it = m_icons.find(key);
        if (it == m_icons.end() || it->second.uCallbackMessage == 0) return;
        LPARAM mouse;
        switch (reason) {
            // A StatusNotifierItem host has no double click: its activation
            // (a left click) stands for it.
            case QSystemTrayIcon::Trigger:
                mouse = it->second.menu ? WM_LBUTTONDBLCLK : WM_LBUTTONUP;
                break;
            case QSystemTrayIcon::DoubleClick:
                mouse = WM_LBUTTONDBLCLK;
                break;
            case QSystemTrayIcon::Context:
                mouse = WM_RBUTTONUP;
                break;
            case QSystemTrayIcon::MiddleClick:
                mouse = WM_MBUTTONUP;
                break;
            default:
                return;
        }
        ::PostMessage(key.first, it->second.uCallbackMessage, key.second, mouse);
    }

    void Send(const Key& key, LPARAM mouse) {
        auto it = m_icons.find(key);
        if (it == m_icons.end() || it->second.uCallbackMessage == 0) return;
        ::SendMessage(key.first, it->second.uCallbackMessage, key.second, mouse);
    }

    std::map<Key, Icon> m_icons;
};

}  // namespace

BOOL ui::NotifyIcon(DWORD dwMessage, const NOTIFYICONDATA& data) {
    static CTrayIcons* icons = new CTrayIcons;
    return icons->NotifyIcon(dwMessage, data);
}

// Any major version from 4 up has the notification area; report 10.0.
DWORD GetVersion() { return 0x0000000AU; }

BOOL GetCursorPos(POINT* lpPoint) {
    if (!lpPoint) return FALSE;
    QPoint pos = QCursor::pos();
    *lpPoint = POINT{pos.x(), pos.y()};
    return TRUE;
}
