// The application object and the windows' own operations: help through F1 and
// the command routing, the string table, icons, showing and enabling
// windows, handles and their lifetime, and the end of the session.
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/ui/App.h"
#include "platform/ui/qt/Icon.h"
#include "res/resource.h"
#include "tests/ui/CoreTestUtil.h"

using namespace coretest;

namespace {

std::vector<std::string> g_log;

class CHelpApp : public CWinApp {
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHelpApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

class CPlainWnd : public CWnd {};

class COwnHelpWnd : public CWnd {
public:
    void OnOwnHelp() { g_log.push_back("own help"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwnHelpWnd, CWnd)
    ON_COMMAND(ID_HELP, &COwnHelpWnd::OnOwnHelp)
END_MESSAGE_MAP()

TEST(CoreHelp, F1ReachesTheApplicationsHelpWhichSaysItFailed) {
    CRecordingPresenter presenter;
    ScopedPresenter scope(&presenter);
    CHelpApp app;
    Window<CPlainWnd> main;
    app.m_pMainWnd = &main.wnd();
    auto* edit = new QLineEdit(main.widget());

    QTest::keyClick(edit, Qt::Key_F1);
    ASSERT_EQ(presenter.m_boxes.size(), 1U);
    EXPECT_EQ(presenter.m_boxes[0].text, Cp("ﾍﾙﾌﾟの起動に失敗しました。"));
    EXPECT_EQ(presenter.m_boxes[0].nType, MB_ICONEXCLAMATION | MB_OK);
    EXPECT_EQ(presenter.m_boxes[0].caption, "test_ui");
    EXPECT_EQ(presenter.m_boxes[0].pOwner, &main.wnd());

    // A window over the main window passes it on through its owner.
    Window<CPlainWnd> over;
    HandleOf(over.widget())->owner = main.wnd().m_hWnd;
    QTest::keyClick(over.widget(), Qt::Key_F1);
    EXPECT_EQ(presenter.m_boxes.size(), 2U);

    // A window that handles help itself keeps it.
    g_log.clear();
    Window<COwnHelpWnd> own;
    QTest::keyClick(own.widget(), Qt::Key_F1);
    EXPECT_EQ(g_log, std::vector<std::string>{"own help"});
    EXPECT_EQ(presenter.m_boxes.size(), 2U);

    // Control ids are not routed to the application.
    EXPECT_EQ(main.wnd().SendMessage(WM_COMMAND, IDOK, 0), 0);
    EXPECT_EQ(presenter.m_boxes.size(), 2U);
}

TEST(CoreStrings, AboutItemTextAndNothingForAnUnknownId) {
    CString s;
    EXPECT_TRUE(AfxLoadString(IDS_ABOUT_ITEM, s));
    EXPECT_EQ(s.Bytes(), Cp("Pelkin のﾊﾞｰｼﾞｮﾝ情報(&A)..."));
    EXPECT_EQ(s.GetLength(), 27) << "half-width katakana are single bytes";
    EXPECT_FALSE(AfxLoadString(102, s));
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CoreIcons, SharedHandlesWithTheirImages) {
    HICON hApp = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_APP));
    ASSERT_NE(hApp, nullptr);
    CWinApp app;
    EXPECT_EQ(app.LoadIcon(IDI_APP), hApp) << "the same id gives the same handle";
    EXPECT_EQ(::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(999)), nullptr);
    EXPECT_EQ(::LoadIcon(nullptr, MAKEINTRESOURCE(IDI_APP)), nullptr) << "another module";
    EXPECT_EQ(::LoadIcon(AfxGetResourceHandle(), "IDI_APP"), nullptr) << "a name that is no id";

    EXPECT_EQ(IconPixmap(hApp, 32).size(), QSize(32, 32));
    EXPECT_EQ(IconPixmap(hApp, 16).size(), QSize(16, 16));
    EXPECT_NE(IconPixmap(hApp, 16).toImage(), IconPixmap(hApp, 32).scaled(16, 16).toImage())
        << "the small picture is its own";
    HICON hTray = app.LoadIcon(IDI_TRAY_UPDATED);
    EXPECT_EQ(IconPixmap(hTray, 16).size(), QSize(16, 16)) << "shrunk from the large one";
    EXPECT_TRUE(IconPixmap(nullptr, 32).isNull());

    Window<CPlainWnd> window;
    EXPECT_EQ(window.wnd().SetIcon(hApp, TRUE), nullptr);
    EXPECT_EQ(window.wnd().SetIcon(hApp, FALSE), nullptr);
    EXPECT_EQ(window.wnd().SetIcon(hTray, TRUE), hApp);
    EXPECT_EQ(window.wnd().GetIcon(FALSE), hApp);
    EXPECT_FALSE(window.widget()->windowIcon().isNull());
}

TEST(CoreWindow, ShowHideMinimiseRestore) {
    Window<CPlainWnd> window;
    CWnd& wnd = window.wnd();
    struct Step {
        int nCmdShow;
        BOOL wasVisible, visible, iconic;
    };
    const Step steps[] = {
        {SW_SHOWNORMAL, FALSE, TRUE, FALSE}, {SW_HIDE, TRUE, FALSE, FALSE},     {SW_SHOW, FALSE, TRUE, FALSE},
        {SW_MINIMIZE, TRUE, TRUE, TRUE},     {SW_SHOWNORMAL, TRUE, TRUE, FALSE}, {SW_MINIMIZE, TRUE, TRUE, TRUE},
        {SW_RESTORE, TRUE, TRUE, FALSE},     {SW_HIDE, TRUE, FALSE, FALSE},     {SW_HIDE, FALSE, FALSE, FALSE},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(wnd.ShowWindow(s.nCmdShow), s.wasVisible) << s.nCmdShow;
        EXPECT_EQ(wnd.IsWindowVisible(), s.visible) << s.nCmdShow;
        EXPECT_EQ(wnd.IsIconic(), s.iconic) << s.nCmdShow;
    }
    EXPECT_TRUE(::ShowWindow(wnd.m_hWnd, SW_SHOWNORMAL) == FALSE && wnd.IsWindowVisible());

    EXPECT_FALSE(wnd.EnableWindow(FALSE));
    EXPECT_FALSE(wnd.IsWindowEnabled());
    EXPECT_TRUE(wnd.EnableWindow(TRUE)) << "it was disabled";
    EXPECT_TRUE(wnd.IsWindowEnabled());
}

TEST(CoreWindow, HandlesControlsParentsAndTexts) {
    Window<CPlainWnd> owner;
    Window<CPlainWnd> dialog;
    HandleOf(dialog.widget())->owner = owner.wnd().m_hWnd;
    auto* bound = new QLineEdit(dialog.widget());
    auto* unbound = new QLineEdit(dialog.widget());
    CWnd edit;
    BindWindow(bound, &edit, 1004);
    HWND hUnbound = BindWindow(unbound, nullptr, 1003);

    EXPECT_EQ(dialog.wnd().GetDlgItem(1004), &edit);
    CWnd* pStandIn = dialog.wnd().GetDlgItem(1003);
    ASSERT_NE(pStandIn, nullptr);
    EXPECT_EQ(pStandIn->m_hWnd, hUnbound);
    EXPECT_EQ(pStandIn->GetDlgCtrlID(), 1003);
    EXPECT_EQ(dialog.wnd().GetDlgItem(1005), nullptr);
    EXPECT_EQ(edit.GetParent(), &dialog.wnd());
    EXPECT_EQ(dialog.wnd().GetParent(), &owner.wnd()) << "a top-level window's owner";
    EXPECT_EQ(owner.wnd().GetParent(), nullptr);

    edit.SetWindowText(Cp("ｷｬﾝｾﾙ").c_str());
    EXPECT_EQ(bound->text(), QString::fromUtf8("ｷｬﾝｾﾙ")) << "a control's text";
    EXPECT_EQ(edit.GetWindowTextLength(), 5);
    dialog.wnd().SetWindowText(Cp("URL指定").c_str());
    EXPECT_EQ(dialog.widget()->windowTitle(), QString::fromUtf8("URL指定")) << "a window's title";
    CString title;
    dialog.wnd().GetWindowText(title);
    EXPECT_EQ(title.Bytes(), Cp("URL指定"));

    delete bound;
    EXPECT_EQ(edit.m_hWnd, nullptr) << "the object outlives its window";
    EXPECT_TRUE(IsWindow(hUnbound));
    EXPECT_EQ(dialog.wnd().GetDlgItem(1004), nullptr);
    HWND hDialog = dialog.wnd().m_hWnd;
    EXPECT_TRUE(dialog.wnd().DestroyWindow());
    EXPECT_FALSE(IsWindow(hDialog));
    EXPECT_FALSE(IsWindow(hUnbound)) << "children go with their window";
    EXPECT_EQ(CWnd::FromHandle(hDialog), nullptr);
}

// ---- The end of the session ----

class CSessionApp : public CWinApp {
public:
    BOOL InitInstance() override {
        m_script();
        return FALSE;
    }
    std::function<void()> m_script;
};

class CMainWnd : public CWnd {
public:
    void OnCancel() { g_log.push_back("main.cancel"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMainWnd, CWnd)
    ON_COMMAND(IDCANCEL, &CMainWnd::OnCancel)
END_MESSAGE_MAP()

TEST(CoreSession, SignalClosesTheOpenBoxAndCancelsTheMainWindow) {
    AfxSetModalPresenter(nullptr);
    g_log.clear();
    CSessionApp app;
    Window<CMainWnd> main;
    app.m_script = [&] {
        app.m_pMainWnd = &main.wnd();
        QTimer::singleShot(0, [] { raise(SIGTERM); });
        AfxMessageBox("box");
        g_log.push_back("box.closed");
        AfxMessageBox("another box");
        g_log.push_back("no box during the end");
    };
    EXPECT_EQ(AfxWinMain(0, nullptr), 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"main.cancel", "box.closed", "no box during the end"}));
}

class CInnerDlg : public CDialog {
public:
    explicit CInnerDlg(CWnd* pParent) : CDialog(IDD_CONFIG, pParent) {}
    BOOL OnInitDialog() override {
        QTimer::singleShot(0, [] { raise(SIGHUP); });
        return CDialog::OnInitDialog();
    }
    void OnCancel() override {
        g_log.push_back("inner.cancel");
        CDialog::OnCancel();
    }
};

class CMainDlg : public CDialog {
public:
    explicit CMainDlg(bool bEnds) : CDialog(IDD_MAIN), m_bEnds(bEnds) {}
    void OnCancel() override {
        g_log.push_back("main.cancel");
        if (m_bEnds) CDialog::OnCancel();
    }
    void OnOpenInner() {
        CInnerDlg inner(this);
        g_log.push_back("inner.done." + std::to_string(inner.DoModal()));
    }
    bool m_bEnds;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMainDlg, CDialog)
    ON_COMMAND(40000, &CMainDlg::OnOpenInner)
END_MESSAGE_MAP()

TEST(CoreSession, SignalCancelsTheDialogsFromTheTopAndEndsTheMainLoop) {
    AfxSetModalPresenter(nullptr);
    for (bool bEnds : {true, false}) {
        g_log.clear();
        CSessionApp app;
        app.m_script = [&] {
            CMainDlg dlg(bEnds);
            app.m_pMainWnd = &dlg;
            QTimer::singleShot(0, [&] { dlg.SendMessage(WM_COMMAND, 40000, 0); });
            // Should the session's end fail, this ends the loops instead of hanging.
            QTimer::singleShot(10000, [&] {
                g_log.push_back("no signal within 10 s");
                AfxEndSession();
            });
            g_log.push_back("main.done." + std::to_string(dlg.DoModal()));
        };
        EXPECT_EQ(AfxWinMain(0, nullptr), 0);
        EXPECT_EQ(g_log, (std::vector<std::string>{"inner.cancel", "inner.done.2", "main.cancel",
                                                   bEnds ? "main.done.2" : "main.done.-1"}))
            << (bEnds ? "main window ends" : "main window stays");
    }
}

}  // namespace
