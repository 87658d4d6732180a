// Message maps and dispatch: commands and messages reach their handlers
// through the class's map and its base's, notifications reach the control
// that reflects them, unknown commands are ignored, and a framework exception
// that escapes a handler is reported with the framework's box while the next
// message is handled as usual.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>

#include "platform/ui/AfxTexts.h"
#include "platform/ui/App.h"
#include "platform/ui/Timer.h"
#include "tests/support/InputDriver.h"
#include "tests/support/ScriptedPresenter.h"
#include "tests/support/TestWindow.h"
#include "tests/support/Texts.h"

using namespace testkit;

namespace {

// The system's own error number for a full disk (GetLastError() on Windows,
// errno elsewhere).
#ifdef _WIN32
const LONG kDiskFullError = ERROR_DISK_FULL;
#else
const LONG kDiskFullError = ENOSPC;
#endif

// Each handler appends a word and a space, so comparing the whole string checks both which
// handlers ran and in what order; SetUp and each case clear it.
std::string g_log;

class CBaseProbe : public CWnd {
public:
    void OnBase200() { g_log += "base.200 "; }
    void OnBase100() { g_log += "base.100 "; }

    DECLARE_MESSAGE_MAP()
};

// The base maps 200 and 100; CProbe maps 100 as well, so the derived entry must win.
BEGIN_MESSAGE_MAP(CBaseProbe, CWnd)
ON_COMMAND(200, &CBaseProbe::OnBase200)
ON_COMMAND(100, &CBaseProbe::OnBase100)
END_MESSAGE_MAP()

class CProbe : public CBaseProbe {
public:
    void OnDerived100() { g_log += "derived.100 "; }
    void OnButton() { g_log += "button.101 "; }
    // The result carries both arguments: wParam 4 and lParam 2 give 42.
    LRESULT OnUser(WPARAM wParam, LPARAM lParam) {
        g_log += "user ";
        return static_cast<LRESULT>(wParam) * 10 + lParam;
    }
    void OnTimer(UINT nIDEvent) { g_log += "timer." + std::to_string(nIDEvent) + " "; }
    void OnThrow() {
        g_log += "throw ";
        m_throw();
    }
    // Sends command 300, which throws, from inside a handler; the log then shows whether this
    // handler went on after the inner one ended.
    void OnNested() {
        g_log += "nested ";
        SendMessage(WM_COMMAND, 300, 0);
        g_log += "after ";
    }

    // Must hold a callable before command 300 arrives, since calling an empty std::function throws
    // bad_function_call.
    std::function<void()> m_throw;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbe, CBaseProbe)
ON_COMMAND(100, &CProbe::OnDerived100)
ON_BN_CLICKED(101, &CProbe::OnButton)
ON_MESSAGE(WM_USER + 5, &CProbe::OnUser)
ON_WM_TIMER()
ON_COMMAND(300, &CProbe::OnThrow)
ON_COMMAND(301, &CProbe::OnNested)
END_MESSAGE_MAP()

// A control that handles two of its notifications itself.
class CReflectingChild : public CWnd {
public:
    // The stored result is what the parent's SendMessage returns, as the cases with 7 show.
    void OnDblClk(NMHDR* pNMHDR, LRESULT* pResult) {
        g_log += "child.dblclk." + std::to_string(pNMHDR->idFrom) + " ";
        *pResult = 7;
    }
    void OnClick(NMHDR*, LRESULT* pResult) {
        g_log += "child.click ";
        *pResult = 0;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingChild, CWnd)
ON_NOTIFY_REFLECT(NM_DBLCLK, &CReflectingChild::OnDblClk)
ON_NOTIFY_REFLECT(NM_CLICK, &CReflectingChild::OnClick)
END_MESSAGE_MAP()

class CoreDispatch : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }

    CScriptedPresenter m_presenter;
    Window<CProbe> m_window;
    // Built after m_window, whose window it needs as parent; the notification tests use its id
    // 1002.
    Window<CReflectingChild> m_child{&m_window.wnd(), 1002};
};

// For id 101 only BN_CLICKED is taken; unknown ids and unmapped messages log nothing and return 0.
TEST_F(CoreDispatch, MessagesReachTheRightHandlerThroughTheMapChain) {
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        const char* log;
        LRESULT result;
    };
    const Case cases[] = {
        {"command in the derived map", WM_COMMAND, 100, 0, "derived.100 ", 0},
        {"command only in the base map", WM_COMMAND, 200, 0, "base.200 ", 0},
        {"button click", WM_COMMAND, MAKELONG(101, BN_CLICKED), 0, "button.101 ", 0},
        {"other notification code of a command id", WM_COMMAND, MAKELONG(101, 5), 0, "", 0},
        {"unknown command id", WM_COMMAND, 999, 0, "", 0},
        {"message with its result", WM_USER + 5, 4, 2, "user ", 42},
        {"unmapped message", WM_USER + 6, 4, 2, "", 0},
        {"timer tick with its id", WM_TIMER, 3, 0, "timer.3 ", 0},
    };
    for (const Case& c : cases) {
        g_log.clear();
        LRESULT r = m_window.wnd().SendMessage(c.message, c.wParam, c.lParam);
        EXPECT_EQ(g_log, c.log) << c.name;
        EXPECT_EQ(r, c.result) << c.name;
    }
}

TEST_F(CoreDispatch, NotificationGoesToTheControlThatReflectsItFirst) {
    struct Case {
        const char* name;
        UINT code;
        bool fromChild;
        const char* log;
        LRESULT result;
    };
    const Case cases[] = {
        {"reflected double-click", NM_DBLCLK, true, "child.dblclk.1002 ", 7},
        {"reflected click", NM_CLICK, true, "child.click ", 0},
        {"code the control does not reflect", LVN_KEYDOWN, true, "", 0},
        {"from a window that is no control", NM_DBLCLK, false, "", 0},
    };
    for (const Case& c : cases) {
        g_log.clear();
        // hwndFrom decides reflection: with null no control reflects the notification, even though
        // the id is 1002.
        NMHDR nm = {c.fromChild ? m_child.wnd().m_hWnd : nullptr, 1002, c.code};
        LRESULT r = m_window.wnd().SendMessage(WM_NOTIFY, 1002, reinterpret_cast<LPARAM>(&nm));
        EXPECT_EQ(g_log, c.log) << c.name;
        EXPECT_EQ(r, c.result) << c.name;
    }
}

// Each case throws from command 300 and then sends command 100, which must still run. File errors
// get the stop icon and memory the exclamation; a missing name becomes the untitled text, and a %1
// inside a name stays as written.
TEST_F(CoreDispatch, FrameworkExceptionIsReportedAndTheNextMessageHandled) {
    struct Case {
        const char* name;
        std::function<void()> raise;
        const char* text;
        UINT type;
    };
    const Case cases[] = {
        {"file with its name", [] { CFileException::Throw(CFileException::accessDenied, 13, "/tmp/a.htc"); },
         "/tmp/a.htc へのｱｸｾｽは拒否されました。", MB_ICONSTOP | MB_OK},
        {"file without a name", [] { CFileException::ThrowOsError(kDiskFullError); },
         "無題のﾌｧｲﾙ へのｱｸｾｽ中にﾃﾞｨｽｸがいっぱいになりました。", MB_ICONSTOP | MB_OK},
        {"name with double-byte characters and a marker of its own",
         [] { CFileException::Throw(CFileException::fileNotFound, 2, Cp("予定%1.dat").c_str()); },
         "予定%1.dat が見つかりませんでした。", MB_ICONSTOP | MB_OK},
        {"cause without a text of its own", [] { CFileException::Throw(CFileException::none, 0, "x.dat"); },
         "x.dat へのｱｸｾｽ中に不明なｴﾗｰが発生しました。", MB_ICONSTOP | MB_OK},
        {"memory", [] { AfxThrowMemoryException(); }, "ﾒﾓﾘが不足しています。", MB_ICONEXCLAMATION | MB_OK},
    };
    CWinApp app;
    app.m_pMainWnd = &m_window.wnd();
    for (const Case& c : cases) {
        g_log.clear();
        m_presenter.m_boxes.clear();
        m_window.wnd().m_throw = c.raise;
        // The throwing handler's message still returns 0 to its sender.
        EXPECT_EQ(m_window.wnd().SendMessage(WM_COMMAND, 300, 0), 0) << c.name;
        m_window.wnd().SendMessage(WM_COMMAND, 100, 0);
        EXPECT_EQ(g_log, "throw derived.100 ") << c.name;
        ASSERT_EQ(m_presenter.m_boxes.size(), 1U) << c.name;
        const auto& box = m_presenter.m_boxes[0];
        EXPECT_EQ(box.text, Cp(c.text)) << c.name;
        EXPECT_EQ(box.nType, c.type) << c.name;
        EXPECT_EQ(box.caption, "test_ui") << c.name;
        EXPECT_EQ(box.pOwner, &m_window.wnd()) << c.name;
    }
}

// 301 sends 300, which throws; the word after in the log shows that only OnThrow ended and
// OnNested ran to its end. No CWinApp is created in this test.
TEST_F(CoreDispatch, ExceptionEndsOnlyTheInnermostHandler) {
    m_window.wnd().m_throw = [] { CFileException::Throw(CFileException::badSeek); };
    m_window.wnd().SendMessage(WM_COMMAND, 301, 0);
    EXPECT_EQ(g_log, "nested throw after ");
    ASSERT_EQ(m_presenter.m_boxes.size(), 1U);
    EXPECT_EQ(m_presenter.m_boxes[0].text, Cp("無題のﾌｧｲﾙ のｼｰｸに失敗しました。"));
    // Without a main window the box has no owner.
    EXPECT_EQ(m_presenter.m_boxes[0].pOwner, nullptr);
}

// Posted messages and timer ticks go through the same report as sent ones: the posted message
// after a throw still runs, and so does the tick.
TEST_F(CoreDispatch, TimerTicksAndPostedMessagesGoThroughTheSameReport) {
    CManualTimerService timers;
    // The manual service replaces the real one so the test fires the timer itself;
    // AfxSetTimerService returns the previous service, which is put back at the end.
    ITimerService* pOld = AfxSetTimerService(&timers);
    m_window.wnd().m_throw = [] { CFileException::Throw(CFileException::hardIO); };

    m_window.wnd().PostMessage(WM_COMMAND, 300, 0);
    m_window.wnd().PostMessage(WM_USER + 5, 1, 1);
    EXPECT_EQ(g_log, "") << "a posted message waits for the event loop";
    DeliverPostedMessages();
    EXPECT_EQ(g_log, "throw user ");
    EXPECT_EQ(m_presenter.m_boxes.size(), 1U);

    m_window.wnd().SetTimer(5, 1000);
    // Fire returns true when a timer with that id was set on that window.
    EXPECT_TRUE(timers.Fire(m_window.wnd().m_hWnd, 5));
    EXPECT_EQ(g_log, "throw user timer.5 ");
    AfxSetTimerService(pOld);
}

// A message queued before DestroyWindow is dropped at delivery, and the stale handle refuses any
// new post.
TEST_F(CoreDispatch, PostedMessageToAWindowDestroyedMeanwhileIsDropped) {
    CProbe probe;
    HWND h = CreateTestWindow(probe);
    EXPECT_TRUE(::PostMessage(h, WM_USER + 5, 1, 1));
    probe.DestroyWindow();
    DeliverPostedMessages();
    EXPECT_EQ(g_log, "");
    EXPECT_FALSE(::PostMessage(h, WM_USER + 5, 1, 1));
}

}  // namespace

// Compares raw bytes, so the untitled name must stay stored in code page 932 rather than UTF-8.
TEST(AfxTexts, UntitledFileNameIsHeldInCodePage932) {
    EXPECT_STREQ(TXT_AFX_UNTITLED, "\x96\xB3\x91\xE8\x82\xCC\xCC\xA7\xB2\xD9");
}
