// The real presenter on the system's modal loops: timer ticks keep coming
// while a message box or a dialog runs, and the end of the session
// (WM_ENDSESSION) closes what is open and runs the main window's exit.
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

class CMainDialog : public CDialog {
public:
    CMainDialog() : CDialog(IDD_TEST_EDITS) {}
    std::function<void()> m_onTick;
    std::vector<std::string> m_log;
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        SetTimer(7, 20);
        return TRUE;
    }
    void OnTimer(UINT nIDEvent) {
        if (nIDEvent != 7) return;
        KillTimer(7);
        if (m_onTick) m_onTick();
    }
    void OnCancel() override {
        m_log.push_back("exit path");
        CDialog::OnCancel();
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CMainDialog, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()
// clang-format on

class CInnerDialog : public CDialog {
public:
    CInnerDialog(CWnd* pParent) : CDialog(IDD_TEST_SPIN, pParent) {}
    std::vector<std::string>* m_pLog = nullptr;
    void OnCancel() override {
        m_pLog->push_back("inner cancelled");
        CDialog::OnCancel();
    }
};

TEST(Win32Modal, EndOfSessionCancelsTheDialogsFromTheTopAndRunsTheExitPath) {
    AfxSetModalPresenter(nullptr);
    struct Case {
        const char* name;
        bool bInnerDialog;
        bool bMessageBox;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"main window alone", false, false, {"exit path"}},
        {"a dialog above it", true, false, {"inner cancelled", "exit path"}},
        {"a message box above it", false, true, {"exit path"}},
    };
    for (const Case& c : cases) {
        ui::NewSession();
        CWinApp app;
        CMainDialog main;
        app.m_pMainWnd = &main;
        CInnerDialog inner(&main);
        inner.m_pLog = &main.m_log;
        INT_PTR innerResult = 0;
        main.m_onTick = [&] {
            // The desktop asks each top-level window, then ends the session.
            auto end = [&] {
                EXPECT_TRUE(::SendMessageW(main.m_hWnd, WM_QUERYENDSESSION, 0, 0)) << c.name;
                ::SendMessageW(main.m_hWnd, WM_ENDSESSION, TRUE, 0);
                EXPECT_EQ(main.m_log, c.log) << c.name << ": all done before the answer";
            };
            CTicking ticker;
            CreateTestWindow(ticker);
            ticker.m_onTick = [&](int) {
                ticker.KillTimer(7);
                end();
            };
            ticker.SetTimer(7, 20);
            if (c.bInnerDialog)
                innerResult = inner.DoModal();
            else if (c.bMessageBox)
                main.MessageBox("x", nullptr, MB_OK);
            else
                ::SendMessageW(ticker.m_hWnd, WM_TIMER, 7, 0);
            ticker.DestroyWindow();
        };
        EXPECT_EQ(main.DoModal(), IDCANCEL) << c.name;
        EXPECT_EQ(main.m_log, c.log) << c.name;
        EXPECT_EQ(innerResult, c.bInnerDialog ? IDCANCEL : 0) << c.name;
        EXPECT_EQ(OpenMessageBox(), nullptr) << c.name;
        app.m_pMainWnd = nullptr;
    }
    ui::NewSession();
}

}  // namespace
