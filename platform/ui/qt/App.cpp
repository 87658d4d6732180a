#include "platform/ui/App.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPointer>
#include <QProcess>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTranslator>
#include <QUrl>
#include <cerrno>
#include <climits>
#include <csignal>
#include <memory>

#include "platform/base/CodePage.h"
#include "platform/ui/AfxTexts.h"
#include "platform/ui/Backend.h"
#include "platform/ui/qt/Layer.h"
#include "platform/ui/qt/Qt.h"

CString ui::GetModulePath() {
    std::string path(PATH_MAX, '\0');
    ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    path.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return CString(cp932::FromUtf8(path));
}

BOOL ui::OpenDocument(LPCTSTR lpszPath) {
    QString path = ToQ(lpszPath);
    return QFileInfo(path).isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// xdg-open finds the desktop's browser (or $BROWSER) and hands it the one
// argument; started on its own, as it waits for the browser to end.
BOOL ui::OpenUrl(LPCTSTR lpszUrl) { return QProcess::startDetached(QStringLiteral("xdg-open"), {ToQ(lpszUrl)}); }

// ---- The end of the session ----

namespace {

int s_signalPipe[2] = {-1, -1};

// Only the write: the work is done by the event loop that reads the pipe.
void OnSignal(int) {
    int saved = errno;
    char byte = 1;
    ssize_t ignored = write(s_signalPipe[1], &byte, 1);
    (void)ignored;
    errno = saved;
}

// Watches the signals while the application object lives.
class CSessionEndWatch {
public:
    CSessionEndWatch() {
        if (s_signalPipe[0] < 0 && pipe2(s_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
        m_notifier = std::make_unique<QSocketNotifier>(s_signalPipe[0], QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [] {
            char buf[16];
            while (read(s_signalPipe[0], buf, sizeof buf) > 0) {
            }
            AfxEndSession();
        });
        struct sigaction sa = {};
        sa.sa_handler = OnSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
        m_commitData = QObject::connect(
            qApp, &QGuiApplication::commitDataRequest, qApp, [](QSessionManager&) { AfxEndSession(); },
            Qt::DirectConnection);
    }
    ~CSessionEndWatch() {
        QObject::disconnect(m_commitData);
        struct sigaction sa = {};
        sa.sa_handler = SIG_DFL;
        for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
    }

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
    QMetaObject::Connection m_commitData;
};

// The toolkit's own texts (an edit box's context menu, ...) in Japanese, the
// program's language, whatever the user's locale; English where the
// translations are not installed.
void InstallToolkitTranslation() {
    static QPointer<QTranslator> installed;
    if (installed) return;
    auto* translator = new QTranslator(qApp);
    if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
}

}  // namespace

int AfxWinMain(int argc, char** argv) {
    std::unique_ptr<QApplication> app;
    if (!qApp) app = std::make_unique<QApplication>(argc, argv);
    InstallToolkitTranslation();
    // The main window hides into the tray: hiding the last window must not quit.
    QApplication::setQuitOnLastWindowClosed(false);
    ui::NewSession();
    {
        CSessionEndWatch watch;
        if (CWinApp* pApp = AfxGetApp()) pApp->InitInstance();
    }
    // What the windows left to be deleted later (a timer killed with its
    // window, which may go inside that timer's own tick) goes now: no loop
    // runs after the main window's, and the toolkit drops such objects
    // undeleted when it ends.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ui::NewSession();
    return 0;
}
