// The end of the session on the real presenter: whatever is open above the
// main window is closed or cancelled from the top down, and the main
// window's exit path has run before the program answers, since the system
// may end the process then.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/App.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Modal.h"
#include "tests/support/TestWindow.h"
#include "tests/ui/TestResources.h"

using namespace testkit;

namespace {

class CTicking : public CWnd {
public:
    std::function<void()> m_onTick;
    void OnTimer(UINT nIDEvent) {
        if (nIDEvent != 7) return;
        KillTimer(7);
        if (m_onTick) m_onTick();
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CTicking, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()
// clang-format on

class CMainDialog : public CDialog {
public:
    explicit CMainDialog(bool bEnds) : CDialog(IDD_TEST_EDITS), m_bEnds(bEnds) {}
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
        if (m_bEnds) CDialog::OnCancel();
    }
    DECLARE_MESSAGE_MAP()

private:
    bool m_bEnds;
};

// clang-format off
BEGIN_MESSAGE_MAP(CMainDialog, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()
// clang-format on

class CInnerDialog : public CDialog {
public:
    explicit CInnerDialog(CWnd* pParent) : CDialog(IDD_TEST_SPIN, pParent) {}
    std::vector<std::string>* m_pLog = nullptr;
    void OnCancel() override {
        m_pLog->push_back("inner cancelled");
        CDialog::OnCancel();
    }
};

TEST(Session, EndCancelsTheDialogsFromTheTopAndRunsTheExitPathBeforeItAnswers) {
    AfxSetModalPresenter(nullptr);
    struct Case {
        const char* name;
        bool bInnerDialog;
        bool bMessageBox;
        bool bMainEnds;  // the exit path ends the main window's dialog
        std::vector<std::string> log;
        INT_PTR nMainResult;
    };
    const Case cases[] = {
        {"main window alone", false, false, true, {"exit path"}, IDCANCEL},
        {"a dialog above it", true, false, true, {"inner cancelled", "exit path"}, IDCANCEL},
        {"a message box above it", false, true, true, {"exit path"}, IDCANCEL},
        // Its loop ends all the same, and the exit path runs once.
        {"a main window that stays", true, false, false, {"inner cancelled", "exit path"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWinApp app;
        CMainDialog main(c.bMainEnds);
        app.m_pMainWnd = &main;
        CInnerDialog inner(&main);
        inner.m_pLog = &main.m_log;
        INT_PTR innerResult = 0;
        bool bBoxWasOpen = false;
        main.m_onTick = [&] {
            // The end comes from a tick inside whatever runs above the main
            // window.
            Window<CTicking> ticker;
            ticker.wnd().m_onTick = [&] {
                bBoxWasOpen = IsMessageBoxOpen();
                EndSessionAsTheDesktopDoes(main);
                EXPECT_EQ(main.m_log, c.log) << "all done before the answer";
            };
            ticker.wnd().SetTimer(7, 20);
            if (c.bInnerDialog)
                innerResult = inner.DoModal();
            else if (c.bMessageBox)
                main.MessageBox("x", nullptr, MB_OK);
            else
                ticker.wnd().SendMessage(WM_TIMER, 7, 0);
        };
        EXPECT_EQ(main.DoModal(), c.nMainResult);
        EXPECT_EQ(main.m_log, c.log);
        EXPECT_EQ(innerResult, c.bInnerDialog ? IDCANCEL : 0);
        EXPECT_EQ(bBoxWasOpen, c.bMessageBox);
        EXPECT_FALSE(IsMessageBoxOpen());
        app.m_pMainWnd = nullptr;
        // The next case runs in a session of its own, as AfxWinMain's would.
        ui::NewSession();
    }
}

}  // namespace
