// The real presenter on the system's modal loops: timer ticks keep coming
// while a message box or a dialog runs. The end of the session, which the
// desktop asks for with WM_ENDSESSION, is tested with every system's
// (tests/ui/SessionTest.cpp).
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/ui/App.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Modal.h"
#include "platform/ui/win32/Win32.h"
#include "tests/support/TestWindow.h"
#include "tests/ui/TestResources.h"

using namespace testkit;

namespace {

// A message box of the system's that is open in this thread, or null.
HWND OpenMessageBox() {
    struct Find {
        static BOOL CALLBACK Each(HWND h, LPARAM lParam) {
            wchar_t cls[16] = L"";
            GetClassNameW(h, cls, 16);
            if (std::wstring(cls) == L"#32770" && IsWindowVisible(h) && !ui::IsLayerDialog(h)) {
                *reinterpret_cast<HWND*>(lParam) = h;
                return FALSE;
            }
            return TRUE;
        }
    };
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &Find::Each, reinterpret_cast<LPARAM>(&found));
    return found;
}

class CTicking : public CWnd {
public:
    std::function<void(int)> m_onTick;
    int m_ticks = 0;
    void OnTimer(UINT nIDEvent) {
        if (nIDEvent != 7) return;
        if (m_onTick) m_onTick(++m_ticks);
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CTicking, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()
// clang-format on

TEST(Win32Modal, TicksKeepComingWhileTheSystemsMessageBoxRuns) {
    AfxSetModalPresenter(nullptr);
    Window<CTicking> window;
    CTicking& wnd = window.wnd();
    std::vector<bool> boxOpen;
    wnd.m_onTick = [&](int n) {
        boxOpen.push_back(OpenMessageBox() != nullptr);
        if (n == 3)
            if (HWND box = OpenMessageBox()) ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    ASSERT_EQ(wnd.SetTimer(7, 20), 7U);
    EXPECT_EQ(wnd.MessageBox("\x83\x65\x83\x58\x83\x67", nullptr, MB_OK), IDOK);  // テスト
    wnd.KillTimer(7);
    ASSERT_GE(boxOpen.size(), 3U) << "the ticks came inside the box's loop";
    EXPECT_EQ(boxOpen[0], true);
    EXPECT_EQ(boxOpen[2], true);
}

}  // namespace
