// The real presenter's message box on every backend: its owner disabled
// while it is open, timer ticks delivered while its loop runs, as a timed
// check pass comes while a box is open, and OK as its answer.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/ui/Modal.h"
#include "tests/support/TestWindow.h"
#include "tests/support/Texts.h"

using namespace testkit;

namespace {

class CTicking : public CWnd {
public:
    std::function<void(UINT)> m_onTick;
    void OnTimer(UINT nIDEvent) {
        if (m_onTick) m_onTick(nIDEvent);
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CTicking, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()
// clang-format on

TEST(CoreModal, MessageBoxDisablesItsOwnerAndKeepsTimersTicking) {
    AfxSetModalPresenter(nullptr);
    const UINT kTick = 7, kGuard = 9;
    for (UINT nType : {MB_OK, MB_ICONSTOP | MB_OK, MB_ICONEXCLAMATION | MB_OK}) {
        SCOPED_TRACE(nType);
        Window<CTicking> owner;
        CTicking& wnd = owner.wnd();
        wnd.ShowWindow(SW_SHOWNORMAL);
        std::vector<bool> boxOpen, ownerEnabled;
        wnd.m_onTick = [&](UINT nIDEvent) {
            if (nIDEvent == kTick) {
                boxOpen.push_back(IsMessageBoxOpen());
                ownerEnabled.push_back(wnd.IsWindowEnabled() != FALSE);
                if (boxOpen.size() == 3) {
                    wnd.KillTimer(kTick);
                    EXPECT_TRUE(AnswerMessageBox());
                }
            } else if (nIDEvent == kGuard) {
                // Should no tick come, this closes the box so the case fails
                // instead of hanging.
                wnd.KillTimer(kGuard);
                AnswerMessageBox();
            }
        };
        ASSERT_EQ(wnd.SetTimer(kTick, 20), kTick);
        wnd.SetTimer(kGuard, 5000);
        EXPECT_EQ(wnd.MessageBox(Cp("削除する項目を選択してください").c_str(), Cp("警告").c_str(), nType), IDOK);
        wnd.KillTimer(kTick);
        wnd.KillTimer(kGuard);
        EXPECT_EQ(boxOpen, (std::vector<bool>{true, true, true})) << "the ticks came inside the box's loop";
        EXPECT_EQ(ownerEnabled, (std::vector<bool>{false, false, false}));
        EXPECT_TRUE(wnd.IsWindowEnabled()) << "enabled again after the box";
        EXPECT_FALSE(IsMessageBoxOpen());
    }
}

}  // namespace
