// Window timers: the period a timer is armed with, re-arming an armed id,
// killing, ticks delivered as WM_TIMER through the message map, also while a
// nested modal loop runs, and timers that go with their window.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Timer.h"
#include "tests/support/TestWindow.h"
#include "tests/ui/TestResources.h"

using namespace testkit;

namespace {

class CTicking : public CWnd {
public:
    void OnTimer(UINT nIDEvent) {
        m_ticks.push_back(nIDEvent);
        if (m_onTick) m_onTick(nIDEvent);
    }
    std::vector<UINT> m_ticks;
    std::function<void(UINT)> m_onTick;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTicking, CWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

class ScopedTimers {
public:
    explicit ScopedTimers(ITimerService* p) : m_pOld(AfxSetTimerService(p)) {}
    ~ScopedTimers() { AfxSetTimerService(m_pOld); }

private:
    ITimerService* m_pOld;
};

TEST(CoreTimer, ArmReArmKillAndFireThroughTheSeam) {
    CManualTimerService timers;
    ScopedTimers scope(&timers);
    Window<CTicking> window;
    CTicking& wnd = window.wnd();
    HWND h = wnd.m_hWnd;

    EXPECT_EQ(wnd.SetTimer(1, 60000), 1U);
    EXPECT_EQ(timers.Period(h, 1), 60000U);
    EXPECT_EQ(wnd.SetTimer(1, 45000), 1U) << "the same id is re-armed";
    EXPECT_EQ(timers.Period(h, 1), 45000U);
    EXPECT_EQ(timers.m_armed.size(), 1U);

    EXPECT_TRUE(timers.Fire(h, 1));
    EXPECT_EQ(wnd.m_ticks, std::vector<UINT>{1});

    EXPECT_TRUE(wnd.KillTimer(1));
    EXPECT_FALSE(timers.Period(h, 1).has_value());
    EXPECT_FALSE(wnd.KillTimer(1)) << "killing a timer that is not armed";
    EXPECT_FALSE(timers.Fire(h, 1));
    EXPECT_EQ(wnd.m_ticks.size(), 1U);
}

TEST(CoreTimer, NoTimerWithoutAWindowAndNoneLeftWhenTheWindowGoes) {
    for (ITimerService* service :
         {static_cast<ITimerService*>(nullptr), static_cast<ITimerService*>(new CManualTimerService)}) {
        std::unique_ptr<ITimerService> owned(service);
        ScopedTimers scope(service);
        CTicking unbound;
        EXPECT_EQ(unbound.SetTimer(1, 1000), 0U);

        auto* window = new Window<CTicking>;
        HWND h = window->wnd().m_hWnd;
        window->wnd().SetTimer(1, 1000);
        window->wnd().SetTimer(2, 2000);
        ASSERT_TRUE(AfxGetTimerService().Period(h, 2).has_value());
        delete window;
        EXPECT_FALSE(AfxGetTimerService().Period(h, 1).has_value());
        EXPECT_FALSE(AfxGetTimerService().Period(h, 2).has_value());
    }
}

// The real timers tick in whatever loop runs: here a dialog's modal loop
// inside the handler of a tick that came in another dialog's loop, as the
// program's dialogs run over its main window.
TEST(CoreTimer, RealTicksArriveAlsoWhileANestedLoopRuns) {
    AfxSetModalPresenter(nullptr);
    Window<CTicking> window;
    CTicking& wnd = window.wnd();
    CDialog outer(IDD_TEST_EDITS);
    CDialog nested(IDD_TEST_SPIN);
    const UINT kGuard = 9;  // should a tick not come, this ends the loops instead of hanging
    wnd.m_onTick = [&](UINT nIDEvent) {
        if (nIDEvent == 7) {
            // The program's own pattern: stop, work, arm again.
            wnd.KillTimer(7);
            wnd.SetTimer(8, 5);
            EXPECT_EQ(nested.DoModal(), 0) << "no tick of timer 8 within 10 s";
            wnd.SetTimer(7, 30000);
            outer.EndDialog(0);
        } else if (nIDEvent == 8) {
            wnd.KillTimer(8);
            nested.EndDialog(0);
        } else if (nIDEvent == kGuard) {
            wnd.KillTimer(kGuard);
            nested.EndDialog(1);
            outer.EndDialog(1);
        }
    };
    wnd.SetTimer(7, 5);
    wnd.SetTimer(kGuard, 10000);
    EXPECT_EQ(AfxGetTimerService().Period(wnd.m_hWnd, 7), 5U);
    EXPECT_EQ(outer.DoModal(), 0) << "no tick of timer 7 within 10 s";
    EXPECT_EQ(wnd.m_ticks, (std::vector<UINT>{7, 8}));
    EXPECT_EQ(AfxGetTimerService().Period(wnd.m_hWnd, 7), 30000U) << "re-armed with the new period";
    EXPECT_FALSE(AfxGetTimerService().Period(wnd.m_hWnd, 8).has_value());
}

}  // namespace
