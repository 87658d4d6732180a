#include "platform/ui/qt/TrayMenu.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

#include "platform/ui/Modal.h"
#include "platform/ui/qt/Menu.h"
#include "platform/ui/qt/Qt.h"

namespace {

// Everything of a menu that the host shows or reports back.
QString Describe(const HMENU__& hMenu) {
    QString s = QString::number(hMenu.defaultPos);
    for (const HMENU__::Item& item : hMenu.items) {
        s += QStringLiteral("\n%1 %2 ").arg(item.flags).arg(item.id) + ToQ(item.text);
        if (item.popup) s += QLatin1Char('{') + Describe(*item.popup) + QLatin1Char('}');
    }
    return s;
}

// Stands in for the presenter while the owner's right-button handling runs:
// the popup it opens goes into the exported menu, and nothing is chosen from
// it now. Anything else the handling shows is shown as usual.
class CCapturingPresenter : public IModalPresenter {
public:
    CCapturingPresenter(IModalPresenter& next, QMenu& menu, QString& shown)
        : m_next(next), m_menu(menu), m_shown(shown) {}

    INT_PTR RunDialog(CDialog& dlg) override { return m_next.RunDialog(dlg); }
    int MessageBox(CWnd* pOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) override {
        return m_next.MessageBox(pOwner, lpszText, lpszCaption, nType);
    }
    UINT TrackPopupMenu(HMENU hMenu, int, int, CWnd* pOwner) override {
        if (m_bCaptured || !hMenu) return 0;
        m_bCaptured = true;
        m_hOwner = pOwner ? pOwner->m_hWnd : nullptr;
        // The host names the items by the ids the toolkit gives each new
        // item: a menu rebuilt while the host shows it would leave the host
        // with ids that name nothing. So an unchanged menu is left as it is.
        QString description = Describe(*hMenu);
        if (description != m_shown) {
            m_menu.clear();
            ui::FillMenu(m_menu, *hMenu);
            m_shown = description;
        }
        return 0;
    }

    bool m_bCaptured = false;
    HWND m_hOwner = nullptr;

private:
    IModalPresenter& m_next;
    QMenu& m_menu;
    QString& m_shown;
};

}  // namespace

namespace ui {

bool IsStatusNotifierTray() {
    static const bool bAnswer = [] {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) return false;
        // A plain property call: an interface object would keep what it
        // learnt of the watcher for the rest of the process.
        const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
        QDBusMessage get =
            QDBusMessage::createMethodCall(watcher, QStringLiteral("/StatusNotifierWatcher"),
                                           QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << watcher << QStringLiteral("IsStatusNotifierHostRegistered");
        QDBusMessage reply = bus.call(get);
        return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
               qvariant_cast<QDBusVariant>(reply.arguments().first()).variant().toBool();
    }();
    return bAnswer;
}

TrayMenu::TrayMenu(QSystemTrayIcon& tray, std::function<void(LPARAM)> deliver)
    : m_menu(new QMenu), m_deliver(std::move(deliver)) {
    tray.setContextMenu(m_menu);
    QObject::connect(m_menu, &QMenu::aboutToShow, &m_context, [this] { Capture(); });
    QObject::connect(m_menu, &QMenu::triggered, &m_context, [this](QAction* action) {
        UINT nID = action->data().toUInt();
        if (nID != 0 && m_hOwner) ::PostMessage(m_hOwner, WM_COMMAND, MAKELONG(nID, 0), 0);
    });
    QTimer::singleShot(0, &m_context, [this] { Capture(); });
}

// The menu may be inside one of its own signals: it goes later.
TrayMenu::~TrayMenu() {
    if (m_menu) m_menu->deleteLater();
}

void TrayMenu::Capture() {
    if (!m_menu) return;
    CCapturingPresenter capture(AfxGetModalPresenter(), *m_menu, m_shown);
    IModalPresenter* pOld = AfxSetModalPresenter(&capture);
    m_deliver(WM_RBUTTONUP);
    AfxSetModalPresenter(pOld);
    if (!m_menu) return;
    m_hOwner = capture.m_hOwner;
    if (!capture.m_bCaptured) {
        // The handling opened no popup: there is no menu to show.
        m_menu->clear();
        m_shown.clear();
    }
}

}  // namespace ui
