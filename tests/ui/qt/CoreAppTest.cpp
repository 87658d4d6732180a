// The application object and the windows' own operations as the Qt backend
// carries them out: the images of icons, handles of widgets and their
// lifetime, and the end of the session on the desktop's signals. Help
// through F1 is tested with every backend (tests/ui/CoreAppTest.cpp).
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTimer>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/App.h"
#include "platform/ui/Modal.h"
#include "platform/ui/qt/Icon.h"
#include "tests/support/TestWindow.h"
#include "tests/support/Texts.h"
#include "tests/ui/TestResources.h"
#include "tests/ui/qt/QtTestUtil.h"

using testkit::Cp;
using testkit::Window;

namespace {

// Records which handlers ran in which order; each session test clears it first and compares it at
// the end.
std::vector<std::string> g_log;

class CPlainWnd : public CWnd {};

TEST(CoreIcons, EachSizeHasItsImage) {
    HICON hApp = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_TEST_TWO_SIZES));
    ASSERT_NE(hApp, nullptr);
    EXPECT_EQ(IconPixmap(hApp, 32).size(), QSize(32, 32));
    EXPECT_EQ(IconPixmap(hApp, 16).size(), QSize(16, 16));
    // The 32 picture shrunk to 16 differs from the 16 picture, so the small image is the icon's
    // own, not a scaled copy.
    EXPECT_NE(IconPixmap(hApp, 16).toImage(), IconPixmap(hApp, 32).scaled(16, 16).toImage())
        << "the small picture is its own";
    HICON hLarge = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_TEST_LARGE_ONLY));
    // An icon with only a 32 picture still gives a 16 pixmap, scaled down from the large one.
    EXPECT_EQ(IconPixmap(hLarge, 16).size(), QSize(16, 16)) << "shrunk from the large one";
    EXPECT_TRUE(IconPixmap(nullptr, 32).isNull());

    // At a scale of 2 the square of 16 is drawn with the 32 picture itself,
    // both where the layer picks the picture and where Qt does from the icon.
    const QImage large = IconPixmap(hApp, 32).toImage();
    // At a device pixel ratio of 2 the 16 square takes 32 device pixels, and the layer uses the 32
    // picture unchanged.
    const QPixmap scaled = IconPixmap(hApp, 16, 2.0);
    EXPECT_EQ(scaled.devicePixelRatio(), 2.0);
    EXPECT_EQ(scaled.toImage(), large);
    const QPixmap picked = IconOf(hApp).pixmap(QSize(16, 16), 2.0);
    EXPECT_EQ(picked.size(), QSize(32, 32));
    // The pixmap from Qt's icon is converted to the 32 image's format before comparing pixels.
    EXPECT_EQ(picked.toImage().convertToFormat(large.format()), large);

    Window<CPlainWnd> window;
    window.wnd().SetIcon(hApp, TRUE);
    window.wnd().SetIcon(hApp, FALSE);
    window.wnd().SetIcon(hLarge, TRUE);
    EXPECT_FALSE(Widget(window.wnd())->windowIcon().isNull());
}

TEST(CoreWindow, HandlesControlsParentsAndTexts) {
    Window<CPlainWnd> owner;
    Window<CPlainWnd> dialog;
    // The owner is set directly on the dialog's handle record, which is what GetParent of a
    // top-level window returns.
    HandleOf(Widget(dialog.wnd()))->owner = owner.wnd().m_hWnd;
    auto* bound = new QLineEdit(Widget(dialog.wnd()));
    auto* unbound = new QLineEdit(Widget(dialog.wnd()));
    CWnd edit;
    BindWindow(bound, &edit, 1004);
    // A widget bound with no object still has a handle, and GetDlgItem finds a CWnd for it by its
    // id.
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
    // Counts five: each of the five half-width characters takes one byte in the Cp text.
    EXPECT_EQ(edit.GetWindowTextLength(), 5);
    dialog.wnd().SetWindowText(Cp("URL指定").c_str());
    EXPECT_EQ(Widget(dialog.wnd())->windowTitle(), QString::fromUtf8("URL指定")) << "a window's title";
    CString title;
    dialog.wnd().GetWindowText(title);
    // GetWindowText hands back the Cp bytes, not the UTF-8 the widget holds.
    EXPECT_EQ(title.Bytes(), Cp("URL指定"));

    // Deleting the bound widget clears its object's handle and removes it from GetDlgItem, while
    // the unbound widget stays alive.
    delete bound;
    EXPECT_EQ(edit.m_hWnd, nullptr) << "the object outlives its window";
    EXPECT_TRUE(IsWindow(hUnbound));
    EXPECT_EQ(dialog.wnd().GetDlgItem(1004), nullptr);
    HWND hDialog = dialog.wnd().m_hWnd;
    EXPECT_TRUE(dialog.wnd().DestroyWindow());
    EXPECT_FALSE(IsWindow(hDialog));
    EXPECT_FALSE(IsWindow(hUnbound)) << "children go with their window";
    // After destruction the handle maps to no object.
    EXPECT_EQ(CWnd::FromHandle(hDialog), nullptr);
}

// ---- The end of the session ----

class CSessionApp : public CWinApp {
public:
    // Runs the test's script inside AfxWinMain; returning FALSE then ends AfxWinMain, which the
    // tests expect to return 0.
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
    // The signal is queued before the box opens and fires inside the box's loop: it closes the box
    // and cancels the main window, and the second box, opened after the end has begun, never
    // shows.
    app.m_script = [&] {
        app.m_pMainWnd = &main.wnd();
        // A zero timer runs only once an event loop turns, here the message box's.
        QTimer::singleShot(0, [] { raise(SIGTERM); });
        AfxMessageBox("box");
        g_log.push_back("box.closed");
        AfxMessageBox("another box");
        g_log.push_back("no box during the end");
    };
    EXPECT_EQ(AfxWinMain(0, nullptr), 0);
    // The main window's cancel comes before the box's return, and the second box returns without
    // blocking.
    EXPECT_EQ(g_log, (std::vector<std::string>{"main.cancel", "box.closed", "no box during the end"}));
}

class CInnerDlg : public CDialog {
public:
    explicit CInnerDlg(CWnd* pParent) : CDialog(IDD_TEST_SPIN, pParent) {}
    BOOL OnInitDialog() override {
        // SIGHUP is queued while the inner dialog sets up, so it arrives inside the inner dialog's
        // modal loop.
        QTimer::singleShot(0, [] { raise(SIGHUP); });
        return CDialog::OnInitDialog();
    }
    void OnCancel() override {
        g_log.push_back("inner.cancel");
        // The base OnCancel ends the dialog with IDCANCEL, which shows as "inner.done.2".
        CDialog::OnCancel();
    }
};

class CMainDlg : public CDialog {
public:
    // bEnds chooses whether the main dialog's cancel ends it.
    explicit CMainDlg(bool bEnds) : CDialog(IDD_TEST_LIST), m_bEnds(bEnds) {}
    void OnCancel() override {
        g_log.push_back("main.cancel");
        // When the base OnCancel is skipped, the main dialog stays open until the session's end
        // breaks its loop, and DoModal returns -1.
        if (m_bEnds) CDialog::OnCancel();
    }
    // Runs the inner dialog's modal loop nested inside the main dialog's until it returns.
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
            // The command is sent once the main dialog's loop runs, so the inner dialog opens
            // inside it.
            QTimer::singleShot(0, [&] { dlg.SendMessage(WM_COMMAND, 40000, 0); });
            // Should the session's end fail, this ends the loops instead of hanging.
            QTimer::singleShot(10000, [&] {
                // Logged only if no signal has ended the loops after ten seconds, which makes the
                // expected log fail.
                g_log.push_back("no signal within 10 s");
                AfxEndSession();
            });
            // Logs the main dialog's result once its loop has unwound.
            g_log.push_back("main.done." + std::to_string(dlg.DoModal()));
        };
        EXPECT_EQ(AfxWinMain(0, nullptr), 0);
        // The exit path runs before the session's end is answered, while the
        // inner dialog's loop is still to unwind.
        EXPECT_EQ(g_log, (std::vector<std::string>{"inner.cancel", "main.cancel", "inner.done.2",
                                                   bEnds ? "main.done.2" : "main.done.-1"}))
            << (bEnds ? "main window ends" : "main window stays");
    }
}

}  // namespace
