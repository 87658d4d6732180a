// The tray's notifications on a real notification server: dunst on a session
// bus of the test's own, with trayer showing the icon, on Xvfb
// (notification_test.sh starts the display, the tray and the bus; the tests
// start dunst, with the settings that ZANDOWA_DUNSTRC names, and watch the
// bus's Notify calls with dbus-monitor). The bus starts no service by
// itself, so before dunst runs there is no server at all.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Icon.h"
#include "platform/ui/Tray.h"
#include "tests/support/ScriptedPresenter.h"
#include "tests/support/TestWindow.h"
#include "tests/support/Texts.h"
#include "tests/ui/TestResources.h"

using namespace testkit;

namespace {

const UINT kCallback = WM_USER + 30;
const UINT kIconId = IDR_TEST_MENU;
const char kServer[] = "org.freedesktop.Notifications";

// Pumps the event loop until done() holds, for 30 seconds at most: the
// machine may be busy.
bool Until(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 30000) return false;
        QTest::qWait(20);
    }
    return true;
}

std::string Run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(30000)) return "(did not finish)";
    return process.readAllStandardOutput().toStdString();
}

std::string Dunstctl(const QStringList& args) { return Run(QStringLiteral("dunstctl"), args); }

int Displayed() { return std::atoi(Dunstctl({QStringLiteral("count"), QStringLiteral("displayed")}).c_str()); }

// One Notify call as dbus-monitor prints it: its values in order, each with
// its type ("string", "uint32", "int32", "boolean" ...).
struct Call {
    std::vector<std::pair<std::string, std::string>> values;
    std::vector<std::string> Strings() const {
        std::vector<std::string> out;
        for (const auto& v : values)
            if (v.first == "string") out.push_back(v.second);
        return out;
    }
    // The first value of that type after the string `after` (or from the
    // start); empty when none.
    std::string First(const std::string& type, const std::string& after = "") const {
        bool bFrom = after.empty();
        for (const auto& v : values) {
            if (bFrom && v.first == type) return v.second;
            if (v.first == "string" && v.second == after) bFrom = true;
        }
        return "";
    }
    bool Has(const std::string& s) const {
        for (const auto& v : values)
            if (v.first == "string" && v.second == s) return true;
        return false;
    }
};

std::vector<Call> ParseCalls(const std::string& log) {
    std::vector<Call> calls;
    std::istringstream in(log);
    std::string line, pending;
    bool bInCall = false, bInString = false;
    while (std::getline(in, line)) {
        if (bInString) {
            pending += "\n" + line;
            if (!line.empty() && line.back() == '"') {
                pending.pop_back();
                calls.back().values.push_back({"string", pending});
                bInString = false;
            }
            continue;
        }
        if (!line.empty() && line[0] != ' ') {
            bInCall = line.rfind("method call ", 0) == 0 && line.find("member=Notify") != std::string::npos;
            if (bInCall) calls.emplace_back();
            continue;
        }
        if (!bInCall) continue;
        std::string item =
            line.substr(line.find_first_not_of(' ') == std::string::npos ? line.size() : line.find_first_not_of(' '));
        if (item.rfind("variant", 0) == 0) {
            item = item.substr(7);
            item = item.substr(std::min(item.size(), item.find_first_not_of(' ')));
        }
        if (item.rfind("string \"", 0) == 0) {
            std::string rest = item.substr(8);
            if (!rest.empty() && rest.back() == '"') {
                rest.pop_back();
                calls.back().values.push_back({"string", rest});
            } else {
                pending = rest;
                bInString = true;
            }
            continue;
        }
        const size_t space = item.find(' ');
        if (space == std::string::npos) continue;
        const std::string type = item.substr(0, space);
        if (type == "uint32" || type == "int32" || type == "boolean" || type == "byte")
            calls.back().values.push_back({type, item.substr(space + 1)});
    }
    return calls;
}

// The bus's Notify calls, as dbus-monitor sees them from its start on.
class CMonitor {
public:
    CMonitor() {
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput,
                         [this] { m_log += m_process.readAllStandardOutput().toStdString(); });
        m_process.start(QStringLiteral("dbus-monitor"),
                        {QStringLiteral("--session"),
                         QStringLiteral("type='method_call',interface='%1',member='Notify'").arg(kServer)});
        // It prints the bus's NameLost once it watches.
        m_bReady = Until([this] { return m_log.find("member=NameLost") != std::string::npos; });
    }
    ~CMonitor() {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    std::vector<Call> Calls() const { return ParseCalls(m_log); }
    // Waits for the n-th call (from 1) and gives the calls so far.
    std::vector<Call> WaitFor(size_t n) const {
        Until([&] { return Calls().size() >= n; });
        return Calls();
    }
    bool m_bReady;

private:
    QProcess m_process;
    std::string m_log;
};

// Records the notifications' callback messages it gets: their codes lie
// above the mouse messages that the icon itself sends (a StatusNotifierItem
// host's menu comes from the owner's handling of WM_RBUTTONUP).
class COwner : public CWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> m_calls;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != kCallback) return CWnd::WindowProc(message, wParam, lParam);
        if (lParam >= WM_USER) m_calls.emplace_back(wParam, lParam);
        return 0;
    }
};

// dunst, for as long as the test suite runs once it is started.
class CServer {
public:
    static bool Start() {
        static CServer* server = nullptr;
        if (!server) server = new CServer;
        return server->m_bUp;
    }

private:
    CServer() {
        const char* rc = std::getenv("ZANDOWA_DUNSTRC");
        if (!rc) return;
        m_process.start(QStringLiteral("dunst"), {QStringLiteral("-config"), QString::fromLocal8Bit(rc)});
        m_bUp = Until([] {
            return QDBusConnection::sessionBus().interface()->isServiceRegistered(QLatin1String(kServer)).value();
        });
    }
    QProcess m_process;
    bool m_bUp = false;
};

class NotificationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::getenv("ZANDOWA_DUNSTRC")) << "run by notification_test.sh";
        m_pOld = AfxSetTrayService(nullptr);
        m_hIcon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_TEST_TWO_SIZES));
        NOTIFYICONDATA nid = Record("", "", "", NIIF_NONE);
        nid.cbSize = 88;
        nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
        std::strcpy(nid.szTip, "tip");
        ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &nid)) << "the tray host shows the icon";
        ASSERT_TRUE(m_monitor.m_bReady) << "dbus-monitor watches the bus";
    }
    void TearDown() override {
        NOTIFYICONDATA nid = Record("", "", "", NIIF_NONE);
        Shell_NotifyIcon(NIM_DELETE, &nid);
        AfxSetTrayService(m_pOld);
        Dunstctl({QStringLiteral("close-all")});
    }

    // A record of the second form that shows a notification.
    NOTIFYICONDATA Record(const std::string& title, const std::string& text, const std::string& action,
                          DWORD dwInfoFlags) {
        NOTIFYICONDATA nid = {};
        nid.cbSize = NOTIFYICONDATA_INFO_SIZE;
        nid.hWnd = m_owner.wnd().m_hWnd;
        nid.uID = kIconId;
        nid.uFlags = NIF_INFO;
        nid.uCallbackMessage = kCallback;
        nid.hIcon = m_hIcon;
        std::strncpy(nid.szInfoTitle, title.c_str(), sizeof nid.szInfoTitle - 1);
        std::strncpy(nid.szInfo, text.c_str(), sizeof nid.szInfo - 1);
        std::strncpy(nid.szInfoAction, action.c_str(), sizeof nid.szInfoAction - 1);
        nid.dwInfoFlags = dwInfoFlags;
        return nid;
    }
    BOOL Show(const std::string& title, const std::string& text, const std::string& action = "",
              DWORD dwInfoFlags = NIIF_USER) {
        NOTIFYICONDATA nid = Record(title, text, action, dwInfoFlags);
        return Shell_NotifyIcon(NIM_MODIFY, &nid);
    }
    bool Received(LPARAM code) {
        for (const auto& c : m_owner.wnd().m_calls)
            if (c.second == code) return true;
        return false;
    }

    CScriptedPresenter m_presenter;
    Window<COwner> m_owner;
    CMonitor m_monitor;
    HICON m_hIcon = nullptr;
    ITrayService* m_pOld = nullptr;
};

// Without a server the notification is lost and nothing else: no message
// box, no callback, and the next one, once a server has come, shows as the
// first the server hears of.
TEST_F(NotificationTest, WithoutAServerOnlyTheNotificationIsLost) {
    ASSERT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(QLatin1String(kServer)).value())
        << "this case runs first, before dunst";
    EXPECT_TRUE(Show("lost", "nobody hears this")) << "the icon is there";
    ASSERT_TRUE(CServer::Start());
    EXPECT_TRUE(Show("after", "the server came"));
    std::vector<Call> calls = m_monitor.WaitFor(1);
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_EQ(calls[0].Strings().at(2), "after") << "the lost one was never sent";
    EXPECT_EQ(calls[0].First("uint32"), "0") << "the program's first notification replaces none";
    EXPECT_TRUE(m_presenter.m_boxes.empty());
    EXPECT_TRUE(m_owner.wnd().m_calls.empty());
}

TEST_F(NotificationTest, NotifyCarriesTheRecordAsPlainTextWithBothActions) {
    ASSERT_TRUE(CServer::Start());
    // A record of the first form has no notification, whatever its flags.
    NOTIFYICONDATA first = Record("first form", "x", "", NIIF_USER);
    first.cbSize = 88;
    EXPECT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &first));

    const std::string title = Cp("zandowa(更新情報有り)");
    EXPECT_TRUE(Show(title, Cp("ニュース\nA & B <c>\nほか 2 件"), Cp("変更点")));
    std::vector<Call> calls = m_monitor.WaitFor(1);
    ASSERT_EQ(calls.size(), 1U) << "one call, the second form's";
    const Call& call = calls[0];
    const std::vector<std::string> strings = call.Strings();
    ASSERT_GE(strings.size(), 9U);
    EXPECT_EQ(strings[0], "test_notification_qt") << "the application's name";
    EXPECT_EQ(strings[1], "") << "no named icon: the picture is a hint";
    EXPECT_EQ(strings[2], "zandowa(更新情報有り)");
    EXPECT_EQ(strings[3], "ニュース\nA &amp; B &lt;c&gt;\nほか 2 件") << "dunst reads markup: the name shows as typed";
    const std::vector<std::string> actions(strings.begin() + 4, strings.begin() + 8);
    EXPECT_EQ(actions, (std::vector<std::string>{"default", "開く", "zandowa-action", "変更点"}));
    EXPECT_EQ(strings[8], "image-data");
    // The icon's largest picture, 32 pixels square, four bytes a pixel.
    const std::vector<std::pair<std::string, std::string>> image(call.values.end() - 7, call.values.end() - 1);
    EXPECT_EQ(
        image,
        (std::vector<std::pair<std::string, std::string>>{
            {"int32", "32"}, {"int32", "32"}, {"int32", "128"}, {"boolean", "true"}, {"int32", "8"}, {"int32", "4"}}));
    EXPECT_EQ(call.values.back(), (std::pair<std::string, std::string>{"int32", "-1"})) << "the server's own time";
}

// The picture for each kind of notification: the icon's own, the desktop's
// information icon, or none.
TEST_F(NotificationTest, PictureFollowsTheInfoFlags) {
    ASSERT_TRUE(CServer::Start());
    struct Case {
        DWORD dwInfoFlags;
        std::string appIcon;
        bool bImage;
    } cases[] = {
        {NIIF_USER, "", true},
        {NIIF_INFO, "dialog-information", false},
        {NIIF_NONE, "", false},
        {NIIF_USER | 0x10U, "", true},  // with Windows' no-sound flag
    };
    size_t n = m_monitor.Calls().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dwInfoFlags);
        ASSERT_TRUE(Show("picture", "x", "", c.dwInfoFlags));
        std::vector<Call> calls = m_monitor.WaitFor(++n);
        ASSERT_EQ(calls.size(), n);
        EXPECT_EQ(calls.back().Strings().at(1), c.appIcon);
        EXPECT_EQ(calls.back().Has("image-data"), c.bImage);
        EXPECT_FALSE(calls.back().Has("zandowa-action")) << "no second action without a label";
    }
}

// A newer notification takes the place of the one on the screen: dunst
// keeps only the newer, which the history shows once both are closed.
TEST_F(NotificationTest, TheNextNotificationReplacesThePrevious) {
    ASSERT_TRUE(CServer::Start());
    ASSERT_TRUE(Show("older", "x"));
    ASSERT_TRUE(Until([] { return Displayed() == 1; }));
    ASSERT_TRUE(Show("newer", "y"));
    std::vector<Call> calls = m_monitor.WaitFor(2);
    ASSERT_EQ(calls.size(), 2U);
    EXPECT_NE(calls[1].First("uint32"), "0");
    Dunstctl({QStringLiteral("close-all")});
    const std::string history = Dunstctl({QStringLiteral("history")});
    EXPECT_NE(history.find("\"newer\""), std::string::npos) << history;
    EXPECT_EQ(history.find("\"older\""), std::string::npos) << history;
}

// The click (dunst's default action) and the second action (chosen from
// dunst's menu by the test's picker) reach the owner as the callback
// message; another program's notification does not.
TEST_F(NotificationTest, ClickAndSecondActionComeBackToTheOwner) {
    ASSERT_TRUE(CServer::Start());
    struct Case {
        const char* what;
        QStringList dunstctl;
        LPARAM code;
    } cases[] = {
        {"click", {QStringLiteral("action"), QStringLiteral("0")}, NIN_BALLOONUSERCLICK},
        {"second action", {QStringLiteral("context")}, NIN_BALLOONACTION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_owner.wnd().m_calls.clear();
        // Another program's notification, with the same keys, clicked first
        // (dunst runs one menu at a time: only the program's is chosen from
        // a menu).
        QDBusMessage other =
            QDBusMessage::createMethodCall(QLatin1String(kServer), QStringLiteral("/org/freedesktop/Notifications"),
                                           QLatin1String(kServer), QStringLiteral("Notify"));
        other << QStringLiteral("other") << 0U << QString() << QStringLiteral("other") << QString()
              << QStringList{QStringLiteral("default"), QStringLiteral("x"), QStringLiteral("zandowa-action"),
                             QString::fromUtf8("変更点")}
              << QVariantMap() << 0;
        ASSERT_EQ(QDBusConnection::sessionBus().call(other).type(), QDBusMessage::ReplyMessage);
        Dunstctl({QStringLiteral("action"), QStringLiteral("0")});
        Dunstctl({QStringLiteral("close-all")});

        ASSERT_TRUE(Show(Cp("zandowa(更新情報有り)"), "x", Cp("変更点")));
        ASSERT_TRUE(Until([] { return Displayed() == 1; }));
        Dunstctl(c.dunstctl);
        EXPECT_TRUE(Until([&] { return !m_owner.wnd().m_calls.empty(); }));
        EXPECT_EQ(m_owner.wnd().m_calls,
                  (std::vector<std::pair<WPARAM, LPARAM>>{{static_cast<WPARAM>(kIconId), c.code}}))
            << "once, for this icon; nothing of the other program's";
        Dunstctl({QStringLiteral("close-all")});
    }
}

}  // namespace
