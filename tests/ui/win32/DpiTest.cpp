// A dialog whose window moves to a monitor of another DPI: Windows sends it
// WM_DPICHANGED with the rectangle it suggests. Wine has one DPI for every
// monitor and never sends it: the test sends it as Windows would. The truth
// to compare with is the system's own dialog manager: at twice the DPI a
// template's font is as large as at twice its point size here, so the
// dialog laid out again must be the one the system makes of the template
// with its font doubled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Icon.h"
#include "platform/ui/Resource.h"
#include "platform/ui/win32/Win32.h"
#include "tests/support/TestWindow.h"
#include "tests/ui/TestResources.h"

using namespace testkit;

namespace {

std::string Show(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

RECT WindowRectOf(HWND h) {
    RECT rc = {};
    ::GetWindowRect(h, &rc);
    return rc;
}

int FontHeight(HWND h) {
    LOGFONTW lf = {};
    GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(h, WM_GETFONT, 0, 0)), sizeof lf, &lf);
    return lf.lfHeight;
}

// What a dialog is laid out as: its controls in the dialog's client area
// with their fonts, the base units, the list's row height.
struct Layout {
    std::vector<RECT> controls;
    std::vector<int> fontHeights;
    RECT units{};
    int rowHeight = 0;
};

// The dialog with a row in its list, if it has one.
class CDpiDialog : public CDialog {
public:
    explicit CDpiDialog(UINT id) : CDialog(id) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        if (GetDlgItem(IDC_TEST_LIST) && m_list.SubclassDlgItem(IDC_TEST_LIST, this)) {
            m_list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
            m_list.InsertColumn(1, "State", LVCFMT_LEFT, 61);
            m_list.InsertItem(0, "News");
        }
        return TRUE;
    }
    CListCtrl m_list;
};

Layout Measure(CDialog& dlg) {
    Layout layout;
    for (HWND h = ::GetWindow(dlg.m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        RECT rc = WindowRectOf(h);
        MapWindowPoints(nullptr, dlg.m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
        layout.controls.push_back(rc);
        layout.fontHeights.push_back(FontHeight(h));
    }
    layout.units = {0, 0, 4, 8};
    dlg.MapDialogRect(&layout.units);
    if (CWnd* pList = dlg.GetDlgItem(IDC_TEST_LIST)) {
        RECT row = {LVIR_BOUNDS, 0, 0, 0};
        ::SendMessageW(pList->m_hWnd, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
        layout.rowHeight = row.bottom - row.top;
    }
    return layout;
}

// The template with its font at twice its size, made by the system.
class DoubledFont {
public:
    explicit DoubledFont(UINT id) : m_template(*FindDialogTemplate(id)) {
        m_template.pointSize = static_cast<WORD>(m_template.pointSize * 2);
        m_resources = TestResources();
        m_resources.dialogs = {&m_template, 1};
        m_pPrevious = AfxSetResources(&m_resources);
    }
    ~DoubledFont() { AfxSetResources(m_pPrevious); }
    DoubledFont(const DoubledFont&) = delete;
    DoubledFont& operator=(const DoubledFont&) = delete;

private:
    DialogTemplate m_template;
    AFX_RESOURCES m_resources{};
    const AFX_RESOURCES* m_pPrevious;
};

void SendDpiChanged(HWND h, UINT dpi, const RECT& rcSuggested) {
    RECT rc = rcSuggested;
    ::SendMessageW(h, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&rc));
}

int IconWidth(HICON hIcon) {
    ICONINFO ii = {};
    if (!hIcon || !GetIconInfo(hIcon, &ii)) return 0;
    BITMAP bm = {};
    GetObjectW(ii.hbmColor ? ii.hbmColor : ii.hbmMask, sizeof bm, &bm);
    if (ii.hbmColor) DeleteObject(ii.hbmColor);
    if (ii.hbmMask) DeleteObject(ii.hbmMask);
    return bm.bmWidth;
}

TEST(Win32Dpi, AtTwiceTheDpiADialogIsWhatTheDialogManagerMakesOfItsFontAtTwiceTheSize) {
    for (UINT id : {IDD_TEST_LIST, IDD_TEST_EDITS, IDD_TEST_SPIN, IDD_TEST_ICON}) {
        Layout expected;
        RECT rcSuggested;
        {
            DoubledFont doubled(id);
            CDpiDialog reference(id);
            OpenDialog open(reference);
            ASSERT_TRUE(open.Created()) << id;
            expected = Measure(reference);
            rcSuggested = WindowRectOf(reference.m_hWnd);
            OffsetRect(&rcSuggested, 7, 5);
        }
        CDpiDialog dlg(id);
        OpenDialog open(dlg);
        ASSERT_TRUE(open.Created()) << id;
        const UINT dpi = GetDpiForWindow(dlg.m_hWnd);
        SendDpiChanged(dlg.m_hWnd, 2 * dpi, rcSuggested);

        EXPECT_TRUE(SameRect(WindowRectOf(dlg.m_hWnd), rcSuggested)) << id << ": " << Show(WindowRectOf(dlg.m_hWnd));
        EXPECT_EQ(2 * dpi, GetDpiForWindow(dlg.m_hWnd)) << id;
        const Layout layout = Measure(dlg);
        EXPECT_TRUE(SameRect(layout.units, expected.units)) << id << ": " << Show(layout.units);
        ASSERT_EQ(layout.controls.size(), expected.controls.size()) << id;
        for (size_t i = 0; i < layout.controls.size(); ++i) {
            EXPECT_TRUE(SameRect(layout.controls[i], expected.controls[i]))
                << id << " item " << i << ": " << Show(layout.controls[i]) << " where " << Show(expected.controls[i]);
            EXPECT_EQ(layout.fontHeights[i], expected.fontHeights[i]) << id << " item " << i;
        }
        EXPECT_EQ(layout.rowHeight, expected.rowHeight) << id;
        if (id == IDD_TEST_LIST) {
            EXPECT_EQ(200, dlg.m_list.GetColumnWidth(0));
            EXPECT_EQ(122, dlg.m_list.GetColumnWidth(1));
        }
    }
}

TEST(Win32Dpi, BackAtTheFirstDpiTheDialogIsAsItWasMade) {
    CDpiDialog dlg(IDD_TEST_SPIN);
    OpenDialog open(dlg);
    ASSERT_TRUE(open.Created());
    const Layout made = Measure(dlg);
    const RECT rcMade = WindowRectOf(dlg.m_hWnd);
    const UINT dpi = GetDpiForWindow(dlg.m_hWnd);
    RECT rcLarger = rcMade;
    rcLarger.right += rcMade.right - rcMade.left;
    rcLarger.bottom += rcMade.bottom - rcMade.top;
    SendDpiChanged(dlg.m_hWnd, 2 * dpi, rcLarger);
    SendDpiChanged(dlg.m_hWnd, dpi, rcMade);
    const Layout back = Measure(dlg);
    EXPECT_TRUE(SameRect(WindowRectOf(dlg.m_hWnd), rcMade));
    EXPECT_TRUE(SameRect(back.units, made.units)) << Show(back.units);
    ASSERT_EQ(back.controls.size(), made.controls.size());
    for (size_t i = 0; i < back.controls.size(); ++i) {
        EXPECT_TRUE(SameRect(back.controls[i], made.controls[i]))
            << "item " << i << ": " << Show(back.controls[i]) << " where " << Show(made.controls[i]);
        EXPECT_EQ(back.fontHeights[i], made.fontHeights[i]) << "item " << i;
    }
}

// The window's icons are the images for the sizes of its DPI: at 96 the
// small one is the 16-pixel picture; at 192 (SM_CXSMICON 32) the 32-pixel
// one, and the big one (SM_CXICON 64) the largest there is.
TEST(Win32Dpi, WindowIconsAreTheImagesForTheWindowsDpi) {
    CDialog dlg(IDD_TEST_LIST);
    OpenDialog open(dlg);
    ASSERT_TRUE(open.Created());
    ASSERT_EQ(96u, GetDpiForWindow(dlg.m_hWnd)) << "the test's Wine prefix is at 100 %";
    HICON hIcon = LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_TEST_TWO_SIZES));
    ASSERT_NE(nullptr, hIcon);
    dlg.SetIcon(hIcon, TRUE);
    dlg.SetIcon(hIcon, FALSE);
    auto shown = [&](WPARAM type) {
        return IconWidth(reinterpret_cast<HICON>(::SendMessageW(dlg.m_hWnd, WM_GETICON, type, 0)));
    };
    EXPECT_EQ(32, shown(ICON_BIG));
    EXPECT_EQ(16, shown(ICON_SMALL));
    SendDpiChanged(dlg.m_hWnd, 192, WindowRectOf(dlg.m_hWnd));
    EXPECT_EQ(32, shown(ICON_BIG));
    EXPECT_EQ(32, shown(ICON_SMALL));
    // The icon the program holds is still the one it loaded.
    EXPECT_EQ(hIcon, dlg.GetIcon(FALSE));
}

}  // namespace
