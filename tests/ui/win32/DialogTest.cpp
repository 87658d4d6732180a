// Dialogs on the system's dialog manager: a real dialog window built from
// the layer's template, in the template's font, each control where the
// system's own mapping of its dialog units puts it; the up-down control as
// the system makes it; the system menu that the system itself shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Resource.h"
#include "platform/ui/win32/Win32.h"
#include "tests/support/TestWindow.h"
#include "tests/ui/TestResources.h"

using namespace testkit;

namespace {

std::wstring ClassOf(HWND h) {
    wchar_t name[64] = L"";
    GetClassNameW(h, name, 64);
    return name;
}

// Where the dialog manager puts a control of the template: its corner and
// its size, each mapped on its own.
RECT TemplateRect(HWND hDlg, int x, int y, int cx, int cy) {
    RECT rc = {x, y, cx, cy};
    MapDialogRect(hDlg, &rc);
    return {rc.left, rc.top, rc.left + rc.right, rc.top + rc.bottom};
}

RECT ClientRectOf(HWND hChild) {
    RECT rc;
    GetWindowRect(hChild, &rc);
    MapWindowPoints(nullptr, GetParent(hChild), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Show(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

TEST(Win32Dialogs, EveryTemplateMakesASystemDialogInItsFontWithItsControlsInPlace) {
    // The controls' classes, ids and texts through the framework's API are
    // tested with every backend (tests/ui/DialogTest.cpp).
    for (UINT id : {IDD_TEST_LIST, IDD_TEST_EDITS, IDD_TEST_SPIN, IDD_TEST_ICON}) {
        const DialogTemplate* t = FindDialogTemplate(id);
        ASSERT_NE(t, nullptr) << id;
        CDialog dlg(id);
        OpenDialog open(dlg);
        ASSERT_TRUE(open.Created()) << id;
        HWND h = dlg.m_hWnd;
        EXPECT_EQ(ClassOf(h), L"#32770") << id;

        HFONT font = reinterpret_cast<HFONT>(::SendMessageW(h, WM_GETFONT, 0, 0));
        LOGFONTW lf = {};
        ASSERT_TRUE(font && GetObjectW(font, sizeof lf, &lf)) << id;
        EXPECT_EQ(std::wstring(lf.lfFaceName), ui::Utf8ToWide(t->faceName)) << id;
        HDC screen = GetDC(nullptr);
        EXPECT_EQ(lf.lfHeight, -MulDiv(t->pointSize, GetDeviceCaps(screen, LOGPIXELSY), 72)) << id;
        ReleaseDC(nullptr, screen);

        RECT client;
        GetClientRect(h, &client);
        RECT size = TemplateRect(h, 0, 0, t->cx, t->cy);
        EXPECT_EQ(client.right, size.right) << id;
        EXPECT_EQ(client.bottom, size.bottom) << id;

        // The layer's mapping of dialog units is the system's.
        CRect mapped(t->x, t->y, t->cx, t->cy);
        dlg.MapDialogRect(mapped);
        RECT sys = TemplateRect(h, t->x, t->y, t->cx - t->x, t->cy - t->y);
        EXPECT_EQ(mapped.right, sys.right - sys.left + TemplateRect(h, t->x, 0, 0, 0).left) << id;

        int i = 0;
        for (HWND child = GetWindow(h, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT), ++i) {
            ASSERT_LT(i, t->count) << id;
            const DialogItem& item = t->items[i];
            EXPECT_EQ(GetDlgCtrlID(child), item.id) << id << " item " << i;
            // An icon takes the picture's size and an up-down control sits
            // at its buddy's edge: every other control keeps its place.
            bool bMovesItself = (item.cls == DlgItemClass::Static && (item.style & 0x1F) == SS_ICON) ||
                                item.cls == DlgItemClass::UpDown ||
                                (i + 1 < t->count && t->items[i + 1].cls == DlgItemClass::UpDown);
            if (bMovesItself) continue;
            RECT expected = TemplateRect(h, item.x, item.y, item.cx, item.cy);
            // The layer's own mapping of dialog units is the system's.
            CRect mapped(item.x, item.y, item.cx, item.cy);
            dlg.MapDialogRect(mapped);
            mapped = CRect(mapped.left, mapped.top, mapped.left + mapped.right, mapped.top + mapped.bottom);
            EXPECT_TRUE(SameRect(mapped, expected)) << id << " item " << i << ": " << Show(mapped);
            RECT place = ClientRectOf(child);
            EXPECT_TRUE(SameRect(place, expected))
                << id << " item " << i << ": " << Show(place) << " where " << Show(expected);
        }
    }
}

TEST(Win32Dialogs, UpDownHasTheSystemsDefaultRangeAndSitsAtItsBuddysRightEdge) {
    const DialogTemplate* t = FindDialogTemplate(IDD_TEST_SPIN);
    ASSERT_NE(t, nullptr);
    CDialog dlg(IDD_TEST_SPIN);
    OpenDialog open(dlg);
    ASSERT_TRUE(open.Created());
    HWND spin = dlg.GetDlgItem(IDC_TEST_SPIN)->m_hWnd;
    HWND edit = dlg.GetDlgItem(IDC_TEST_NUMBER)->m_hWnd;
    int lower = -1, upper = -1;
    ::SendMessageW(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
    EXPECT_EQ(lower, 100);
    EXPECT_EQ(upper, 0);
    EXPECT_EQ(reinterpret_cast<HWND>(::SendMessageW(spin, UDM_GETBUDDY, 0, 0)), edit);

    const DialogItem& e = t->items[0];
    RECT buddy = TemplateRect(dlg.m_hWnd, e.x, e.y, e.cx, e.cy);
    RECT spinPlace = ClientRectOf(spin);
    RECT editPlace = ClientRectOf(edit);
    // The system lays the arrows over the buddy's border, up to 2 pixels.
    EXPECT_GE(spinPlace.right, buddy.right - 2);
    EXPECT_LE(spinPlace.right, buddy.right);
    EXPECT_GE(editPlace.right, spinPlace.left);
    EXPECT_LE(editPlace.right, spinPlace.left + 2);
    EXPECT_EQ(editPlace.left, buddy.left);
    EXPECT_EQ(spinPlace.top, buddy.top);
    EXPECT_EQ(spinPlace.bottom, buddy.bottom);
}

class CSysMenuOwner : public CWnd {
public:
    std::vector<UINT> m_commands;
    void OnSysCommand(UINT nID, LPARAM lParam) {
        m_commands.push_back(nID);
        CWnd::OnSysCommand(nID, lParam);
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CSysMenuOwner, CWnd)
    ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()
// clang-format on

class CSysMenuDialog : public CDialog {
public:
    CSysMenuDialog() : CDialog(IDD_TEST_ICON) {}
    std::vector<UINT> m_commands;
    void OnSysCommand(UINT nID, LPARAM lParam) {
        m_commands.push_back(nID);
        CDialog::OnSysCommand(nID, lParam);
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CSysMenuDialog, CDialog)
    ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()
// clang-format on

template <class TWnd>
void ExpectProgramItemOnTheSystemMenu(TWnd& wnd, const char* what) {
    CMenu* pMenu = wnd.GetSystemMenu(FALSE);
    ASSERT_NE(pMenu, nullptr) << what;
    pMenu->AppendMenu(MF_SEPARATOR);
    pMenu->AppendMenu(MF_STRING, IDM_TEST_SYSITEM, "\x83\x6f\x81\x5b\x83\x57\x83\x87\x83\x93");  // バージョン
    // The menu the system shows for the window: the same one, with the
    // layer's items in their language and the program's item at the end.
    HMENU hSystem = ::GetSystemMenu(wnd.m_hWnd, FALSE);
    EXPECT_EQ(hSystem, pMenu->m_hMenu) << what;
    ASSERT_EQ(GetMenuItemCount(hSystem), 5) << what;
    const UINT ids[] = {SC_MOVE, 0, SC_CLOSE, 0, IDM_TEST_SYSITEM};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(GetMenuItemID(hSystem, i), ids[i]) << what << " item " << i;
    wchar_t text[64] = L"";
    GetMenuStringW(hSystem, IDM_TEST_SYSITEM, text, 64, MF_BYCOMMAND);
    EXPECT_EQ(std::wstring(text), L"\u30D0\u30FC\u30B8\u30E7\u30F3") << what;
    GetMenuStringW(hSystem, SC_MOVE, text, 64, MF_BYCOMMAND);
    EXPECT_EQ(std::wstring(text), L"\u79FB\u52D5(&M)") << what;
    // The system's delivery of the chosen item reaches the message map.
    ::SendMessageW(wnd.m_hWnd, WM_SYSCOMMAND, IDM_TEST_SYSITEM, 0);
    EXPECT_EQ(wnd.m_commands, std::vector<UINT>{IDM_TEST_SYSITEM}) << what;
}

TEST(Win32SystemMenu, TheProgramsItemIsOnTheMenuTheSystemShows) {
    Window<CSysMenuOwner> window;
    ExpectProgramItemOnTheSystemMenu(window.wnd(), "plain window");
    CSysMenuDialog dlg;
    OpenDialog open(dlg);
    ASSERT_TRUE(open.Created());
    ExpectProgramItemOnTheSystemMenu(dlg, "dialog");
}

}  // namespace
