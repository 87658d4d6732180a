// Drives the window layer's real tray against a real tray host on an X
// display (started by tray_e2e.sh): the icon is embedded with its picture,
// its tip shows on hover, a double click and a right click reach the owner
// window as the callback message, the right click's popup menu shows the
// menu's items with the default one bold, and the item clicked reaches the
// owner as its command, which then removes the icon. The pointer is moved and
// clicked with xdotool. Prints each step; exit code 0 when all passed.
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "platform/base/CodePage.h"
#include "platform/ui/App.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Resource.h"
#include "platform/ui/Tray.h"
#include "platform/ui/qt/Handle.h"
#include "res/resource.h"
#include "res/ui/Resources.h"

namespace {

const char* const kTip = "zandowa(更新情報無し)";

[[noreturn]] void Fail(const char* what) {
    std::printf("FAIL: %s\n", what);
    std::fflush(stdout);
    std::_Exit(1);
}

void Step(const char* what) {
    std::printf("ok: %s\n", what);
    std::fflush(stdout);
}

void Xdotool(const QStringList& args) { QProcess::startDetached("xdotool", args); }

NOTIFYICONDATA g_nid = {};

class COwner : public CWnd {
public:
    LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam) {
        m_mouse.push_back(static_cast<UINT>(LOWORD(lParam)));
        if (wParam != IDR_TRAY_MENU) Fail("callback with another icon id");
        if (LOWORD(lParam) != WM_RBUTTONUP) return 1;
        CMenu menu;
        if (!menu.LoadMenu(IDR_TRAY_MENU)) Fail("menu 129");
        CMenu* pPopup = menu.GetSubMenu(0);
        pPopup->SetDefaultItem(0, TRUE);
        POINT pt;
        GetCursorPos(&pt);
        ::SetForegroundWindow(m_hWnd);
        pPopup->TrackPopupMenu(0, pt.x, pt.y, this);
        menu.DestroyMenu();
        return 1;
    }
    void OnExit() {
        m_bExit = true;
        // Removed from inside the command chosen from the icon's own menu.
        if (!Shell_NotifyIcon(NIM_DELETE, &g_nid)) Fail("NIM_DELETE of the icon");
        if (Shell_NotifyIcon(NIM_DELETE, &g_nid)) Fail("NIM_DELETE of an icon that is gone");
    }
    std::vector<UINT> m_mouse;
    bool m_bExit = false;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwner, CWnd)
ON_MESSAGE(WM_TRAY_NOTIFY, &COwner::OnTrayNotify)
ON_COMMAND(ID_TRAY_EXIT, &COwner::OnExit)
END_MESSAGE_MAP()

// Steps run one after the other; each is polled until it says it is done.
struct Script {
    std::vector<std::function<bool()>> steps;
    size_t next = 0;
};

// The host gives the icon's window its size: the icon shows the largest
// picture drawn for that many of the screen's pixels (the window's side
// times the scale factor), centred, every opaque pixel as drawn, not another
// size scaled.
void ExpectPictureOfItsSize(const QImage& shot) {
    const int room = std::min(shot.width(), shot.height());
    const IconResource* icon = FindIconResource(IDI_TRAY_NORMAL);
    const IconImage* drawn = nullptr;
    for (int i = 0; i < icon->count; ++i)
        if (icon->images[i].size <= room && (!drawn || icon->images[i].size > drawn->size)) drawn = &icon->images[i];
    std::printf("the host's window: %d x %d device pixels\n", shot.width(), shot.height());
    if (!drawn) Fail("the host's window is smaller than every picture of icon 135");
    const int side = drawn->size;
    const QImage want = QPixmap(drawn->xpm).toImage().convertToFormat(QImage::Format_ARGB32);
    // Where in the window: the window's place in Qt's pixels may be half a
    // screen pixel off at a scale of 2, so every place is tried.
    int wrong = side * side;
    for (int y0 = 0; y0 + side <= shot.height(); ++y0)
        for (int x0 = 0; x0 + side <= shot.width(); ++x0) {
            int here = 0;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) {
                    const QRgb p = want.pixel(x, y);
                    if (qAlpha(p) == 255 && (shot.pixel(x0 + x, y0 + y) & 0xFFFFFF) != (p & 0xFFFFFF)) ++here;
                }
            wrong = std::min(wrong, here);
        }
    if (wrong) {
        std::printf("at best %d pixels differ from the %d-pixel picture\n", wrong, side);
        Fail("the tray does not show the picture drawn for its size");
    }
    std::printf("ok: the tray shows the %d-pixel picture pixel for pixel\n", side);
    std::fflush(stdout);
}

}  // namespace

// With --picture, the probe ends once it has seen the picture (for a run at
// another scale, where the pointer's pixels are not Qt's).
int main(int argc, char** argv) {
    const bool bPictureOnly = argc > 1 && std::strcmp(argv[1], "--picture") == 0;
    AfxSetResources(&ProgramResources());
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QWidget window;
    COwner owner;
    BindWindow(&window, &owner);

    QSystemTrayIcon* tray = nullptr;
    QRect geom;
    QPoint centre;
    QMenu* menu = nullptr;
    QElapsedTimer since;

    Script script;
    auto& s = script.steps;
    s.push_back([&] { return QSystemTrayIcon::isSystemTrayAvailable(); });
    s.push_back([&] {
        g_nid.cbSize = 88;
        g_nid.hWnd = owner.m_hWnd;
        g_nid.uID = IDR_TRAY_MENU;
        g_nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
        g_nid.uCallbackMessage = WM_TRAY_NOTIFY;
        g_nid.hIcon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_TRAY_NORMAL));
        std::strcpy(g_nid.szTip, cp932::FromUtf8(kTip).c_str());
        if (!Shell_NotifyIcon(NIM_ADD, &g_nid)) Fail("NIM_ADD");
        if (Shell_NotifyIcon(NIM_ADD, &g_nid)) Fail("second NIM_ADD of the same icon");
        Step("icon added");
        return true;
    });
    s.push_back([&] {
        auto icons = app.findChildren<QSystemTrayIcon*>();
        if (icons.size() != 1) return false;
        tray = icons[0];
        geom = tray->geometry();
        // Placed once the tray host has embedded it (at the top right).
        if (geom.isEmpty() || geom.topLeft() == QPoint(0, 0)) return false;
        centre = geom.center();
        Step("icon embedded in the tray host");
        return true;
    });
    s.push_back([&] {
        QImage shot =
            QGuiApplication::primaryScreen()->grabWindow(0, geom.x(), geom.y(), geom.width(), geom.height()).toImage();
        int cyan = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                QColor c = shot.pixelColor(x, y);
                if (c.red() < 80 && c.green() > 180 && c.blue() > 180) ++cyan;
            }
        if (cyan * 10 < shot.width() * shot.height()) return false;  // not drawn yet
        Step("the tray shows the cyan picture of icon 135");
        ExpectPictureOfItsSize(shot);
        if (bPictureOnly) {
            QApplication::quit();
            return true;
        }
        Xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y())});
        return true;
    });
    s.push_back([&] {
        if (!QToolTip::isVisible()) return false;
        if (QToolTip::text() != QString::fromUtf8(kTip)) Fail("tip text");
        Step("the tip shows on hover");
        Xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
        return true;
    });
    s.push_back([&] {
        if (owner.m_mouse != std::vector<UINT>{WM_LBUTTONUP, WM_LBUTTONDBLCLK}) return false;
        Step("double click: WM_LBUTTONUP then WM_LBUTTONDBLCLK with the icon id");
        since.start();
        return true;
    });
    s.push_back([&] {
        // Clicks closer than this merge with the double click.
        if (since.elapsed() < 600) return false;
        Xdotool({"click", "3"});
        return true;
    });
    s.push_back([&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible()) return false;
        if (owner.m_mouse.back() != WM_RBUTTONUP) Fail("right click message");
        QStringList texts;
        for (QAction* a : menu->actions()) texts << a->text();
        if (texts != QStringList{QString::fromUtf8("開く(&O)"), QString(), QString::fromUtf8("コンフィグ(&C)"),
                                 QString::fromUtf8("終了(&X)")})
            Fail("menu items");
        if (!menu->actions()[0]->font().bold() || menu->actions()[3]->font().bold()) Fail("default item bold");
        if ((menu->geometry().topLeft() - centre).manhattanLength() > 4 && !menu->geometry().contains(centre))
            Fail("menu at the pointer");
        Step("right click: the popup menu with its default item bold");
        QPoint exit = menu->mapToGlobal(menu->actionGeometry(menu->actions()[3]).center());
        Xdotool({"mousemove", QString::number(exit.x()), QString::number(exit.y()), "click", "1"});
        return true;
    });
    s.push_back([&] {
        if (!owner.m_bExit) return false;
        Step("the chosen item reached the owner as its command; the icon is removed");
        return true;
    });
    s.push_back([&] {
        if (!app.findChildren<QSystemTrayIcon*>().isEmpty()) return false;
        QApplication::quit();
        return true;
    });

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        while (script.next < s.size() && s[script.next]()) ++script.next;
    });
    poll.start(50);
    QTimer::singleShot(20000, [&] {
        std::printf("stopped at step %zu\n", script.next);
        Fail("time-out");
    });
    return app.exec();
}
