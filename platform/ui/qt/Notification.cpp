#include "platform/ui/qt/Notification.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QImage>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/qt/Icon.h"
#include "platform/ui/qt/Qt.h"

namespace {

const char kService[] = "org.freedesktop.Notifications";
const char kPath[] = "/org/freedesktop/Notifications";
// The second action's key; the click is the server's "default" action.
const char kActionKey[] = "zandowa-action";
// The click's label, which few servers show (a menu of the actions, where
// they have one): the tray menu's word for showing the window.
const char16_t kOpenLabel[] = u"開く";
// How long a call may wait for its answer. It holds up only the next
// notification, which replaces a waiting one anyway.
const int kTimeoutMs = 10000;
// The picture's part of dwInfoFlags; the rest (sound, size) is Windows'.
const DWORD kPictureFlags = 0x0FU;

struct Target {
    HWND hWnd;
    UINT uID;
    UINT uCallbackMessage;
};

struct Request {
    Target target;
    QString summary, body, action;
    DWORD dwInfoFlags;
    QImage picture;  // for NIIF_USER
};

QString Field(const CHAR* text, size_t size) { return ToQ(std::string(text, strnlen(text, size)).c_str()); }

// The largest picture of the icon, as the hint's bytes want it.
QImage Picture(HICON hIcon) {
    const QIcon icon = IconOf(hIcon);
    QSize largest;
    for (const QSize& size : icon.availableSizes())
        if (size.width() > largest.width()) largest = size;
    if (largest.isEmpty()) return QImage();
    return icon.pixmap(largest).toImage().convertToFormat(QImage::Format_RGBA8888);
}

// The server reads the body as markup where it says it does: a name with
// "&" or "<" then shows as the user typed it.
QString Escaped(QString text) {
    text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return text;
}

// The "image-data" hint: width, height, bytes a row, alpha, bits a sample,
// samples a pixel, the pixels.
QVariant ImageData(const QImage& rgba) {
    QDBusArgument arg;
    arg.beginStructure();
    arg << rgba.width() << rgba.height() << static_cast<int>(rgba.bytesPerLine()) << true << 8 << 4
        << QByteArray(reinterpret_cast<const char*>(rgba.constBits()), static_cast<int>(rgba.sizeInBytes()));
    arg.endStructure();
    return QVariant::fromValue(arg);
}

class CNotifier : public QObject {
    Q_OBJECT
public:
    // The newest request waits while a call is out; one that waited is
    // replaced, since only the newest would have stayed on the screen.
    void Show(Request request) {
        m_next = std::move(request);
        SendNext();
    }

private slots:
    // The toolkit may hand over a signal before the reply to the Notify
    // call that came first: an action of an id not known yet waits for that
    // reply, which may name it.
    void OnActionInvoked(uint id, const QString& key) {
        if (id != 0 && id == m_id)
            Deliver(key);
        else if (m_bWaiting)
            m_early.emplace_back(id, key);
    }

    // Gone from the screen: nothing is left to replace. While a call is
    // out, the one closed is the one that call replaces, whose id the reply
    // gives again.
    void OnClosed(uint id, uint) {
        if (id == m_id && !m_bWaiting) m_id = 0;
    }

    // Another server (or none) now: what the last one said of itself and
    // the id it gave no longer hold.
    void OnServerChanged() {
        m_capabilities.reset();
        m_early.clear();
        m_id = 0;
    }

private:
    void Listen(QDBusConnection& bus) {
        if (m_bListening) return;
        m_bListening = true;
        const QString service = QLatin1String(kService), path = QLatin1String(kPath);
        bus.connect(service, path, service, QStringLiteral("ActionInvoked"), this,
                    SLOT(OnActionInvoked(uint, QString)));
        bus.connect(service, path, service, QStringLiteral("NotificationClosed"), this, SLOT(OnClosed(uint, uint)));
        auto* watcher = new QDBusServiceWatcher(service, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &CNotifier::OnServerChanged);
    }

    void SendNext() {
        if (m_bWaiting || !m_next) return;
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            m_next.reset();
            return;
        }
        Listen(bus);
        const QString service = QLatin1String(kService), path = QLatin1String(kPath);
        if (!m_capabilities) {
            // Asked once for each server: the answer decides the actions and
            // the body's escaping.
            QDBusMessage ask =
                QDBusMessage::createMethodCall(service, path, service, QStringLiteral("GetCapabilities"));
            Await(bus.asyncCall(ask, kTimeoutMs), [this](const QDBusMessage& reply) {
                if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                    m_capabilities = reply.arguments().first().toStringList();
                else
                    m_next.reset();  // no server, or a broken one: this notification is lost
                m_early.clear();
            });
            return;
        }
        Request request = std::move(*m_next);
        m_next.reset();
        QStringList actions;
        if (m_capabilities->contains(QLatin1String("actions"))) {
            actions << QStringLiteral("default") << QString::fromUtf16(kOpenLabel);
            if (!request.action.isEmpty()) actions << QLatin1String(kActionKey) << request.action;
        }
        QString body = request.body;
        if (m_capabilities->contains(QLatin1String("body-markup"))) body = Escaped(body);
        QString appIcon;
        QVariantMap hints;
        if (!request.picture.isNull())
            hints.insert(QStringLiteral("image-data"), ImageData(request.picture));
        else if ((request.dwInfoFlags & kPictureFlags) == NIIF_INFO)
            appIcon = QStringLiteral("dialog-information");
        QDBusMessage notify = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("Notify"));
        notify << ToQ(AfxGetAppName()) << m_id << appIcon << request.summary << body << actions << hints
               << static_cast<int>(-1);  // the server's own time on the screen
        const Target target = request.target;
        Await(bus.asyncCall(notify, kTimeoutMs), [this, target](const QDBusMessage& reply) {
            std::vector<std::pair<uint, QString>> early;
            early.swap(m_early);
            if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return;
            m_id = reply.arguments().first().toUInt();
            m_target = target;
            for (const auto& action : early)
                if (action.first == m_id) Deliver(action.second);
        });
    }

    void Deliver(const QString& key) {
        LPARAM code;
        if (key == QLatin1String("default"))
            code = NIN_BALLOONUSERCLICK;
        else if (key == QLatin1String(kActionKey))
            code = NIN_BALLOONACTION;
        else
            return;
        ::PostMessage(m_target.hWnd, m_target.uCallbackMessage, m_target.uID, code);
    }

    void Await(const QDBusPendingCall& call, std::function<void(const QDBusMessage&)> done) {
        m_bWaiting = true;
        auto* watcher = new QDBusPendingCallWatcher(call, this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, done = std::move(done)] {
            watcher->deleteLater();
            m_bWaiting = false;
            done(watcher->reply());
            SendNext();
        });
    }

    std::optional<QStringList> m_capabilities;  // the present server's
    std::optional<Request> m_next;
    bool m_bWaiting = false;
    bool m_bListening = false;
    uint m_id = 0;                                  // the program's notification on the screen, 0 for none
    std::vector<std::pair<uint, QString>> m_early;  // actions come before the reply that names their id
    Target m_target{};
};

}  // namespace

void ui::ShowNotification(const NOTIFYICONDATA& data, UINT uCallbackMessage, HICON hIcon) {
    static CNotifier* notifier = new CNotifier;
    Request request{{data.hWnd, data.uID, uCallbackMessage},
                    Field(data.szInfoTitle, sizeof data.szInfoTitle),
                    Field(data.szInfo, sizeof data.szInfo),
                    Field(data.szInfoAction, sizeof data.szInfoAction),
                    data.dwInfoFlags,
                    (data.dwInfoFlags & kPictureFlags) == NIIF_USER ? Picture(hIcon) : QImage()};
    notifier->Show(std::move(request));
}

#include "Notification.moc"
