// The report list as every backend shows it through the framework's API: its
// columns, the rectangles of its rows, scrolling and the rows it shows.
#include <gtest/gtest.h>

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "tests/support/TestWindow.h"
#include "tests/ui/TestResources.h"

using namespace testkit;

namespace {

class CListDlg : public CDialog {
public:
    CListDlg() : CDialog(IDD_TEST_LIST) {}
    CListCtrl m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_TEST_LIST, m_list); }
};

class ListCtrl : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_open.Created());
        ASSERT_NE(m_list.m_hWnd, nullptr);
        m_list.InsertColumn(0, "\x96\xbc\x91\x4f", LVCFMT_LEFT, 64);  // "名前" in code page 932
        m_list.InsertColumn(1, "url", LVCFMT_LEFT, 256);
        m_list.InsertColumn(2, "status", LVCFMT_LEFT, 64);
    }
    void AddRows(int n) {
        for (int i = 0; i < n; ++i) ASSERT_EQ(m_list.InsertItem(m_list.GetItemCount(), "row"), i);
    }
    CRect Row(int nItem) {
        CRect rc;
        EXPECT_TRUE(m_list.GetItemRect(nItem, rc, LVIR_BOUNDS)) << nItem;
        return rc;
    }

    CListDlg m_dlg;
    OpenDialog m_open{m_dlg};
    CListCtrl& m_list = m_dlg.m_list;
};

TEST_F(ListCtrl, ColumnsGiveTheirHeadingsAndWidths) {
    struct Case {
        int nCol;
        const char* heading;
        int cx;
    } cases[] = {{0, "\x96\xbc\x91\x4f", 64}, {1, "url", 256}, {2, "status", 64}};
    for (const Case& c : cases) {
        char text[16] = "?";
        LVCOLUMN column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = text;
        column.cchTextMax = sizeof text;
        ASSERT_TRUE(m_list.GetColumn(c.nCol, &column)) << c.nCol;
        EXPECT_STREQ(text, c.heading);
        EXPECT_EQ(column.cx, c.cx);
    }
    char cut[4] = "?";
    LVCOLUMN column{};
    column.mask = LVCF_TEXT;
    column.pszText = cut;
    column.cchTextMax = sizeof cut;
    ASSERT_TRUE(m_list.GetColumn(2, &column));
    EXPECT_STREQ(cut, "sta") << "cut to the buffer";
    column.mask = LVCF_WIDTH;
    column.cx = -7;
    EXPECT_FALSE(m_list.GetColumn(3, &column));
    EXPECT_FALSE(m_list.GetColumn(-1, &column));
    EXPECT_EQ(column.cx, -7);
}

// Rows lie one under the other across all columns, below the heading and
// inside the list; scrolling moves them by whole pixels across and whole rows
// down, and stops at the ends.
TEST_F(ListCtrl, RowRectanglesFollowTheColumnsAndTheScrolling) {
    AddRows(40);
    CRect client;
    m_list.GetClientRect(client);
    const CRect first = Row(0);
    const int h = first.Height();
    ASSERT_GT(h, 0);
    EXPECT_GT(first.top, client.top) << "below the heading";
    EXPECT_EQ(first.Width(), 64 + 256 + 64);
    for (int i = 1; i < 40; ++i) {
        EXPECT_EQ(Row(i).top, first.top + i * h) << i;
        EXPECT_EQ(Row(i).left, first.left) << i;
    }
    const int nPage = m_list.GetCountPerPage();
    ASSERT_GT(nPage, 1);
    ASSERT_LT(nPage, 40);
    EXPECT_LE(Row(nPage - 1).bottom, client.bottom) << "the rows of a page are all shown";
    CRect none(1, 2, 3, 4);
    EXPECT_FALSE(m_list.GetItemRect(40, none, LVIR_BOUNDS));
    EXPECT_FALSE(m_list.GetItemRect(-1, none, LVIR_BOUNDS));
    EXPECT_EQ(none.left, 1);

    m_list.SetColumnWidth(1, 900);  // wider than the list
    EXPECT_TRUE(m_list.Scroll(CSize(30, 0)));
    EXPECT_EQ(m_list.GetScrollPos(SB_HORZ), 30);
    EXPECT_EQ(Row(0).left, first.left - 30);
    EXPECT_TRUE(m_list.Scroll(CSize(0, 3 * h + h / 2)));
    EXPECT_EQ(m_list.GetScrollPos(SB_VERT), 3) << "whole rows";
    EXPECT_EQ(Row(3).top, first.top);
    EXPECT_EQ(Row(0).top, first.top - 3 * h);

    m_list.Scroll(CSize(-1000, -1000 * h));
    EXPECT_EQ(m_list.GetScrollPos(SB_HORZ), 0);
    EXPECT_EQ(m_list.GetScrollPos(SB_VERT), 0);
    m_list.Scroll(CSize(0, 1000 * h));
    EXPECT_EQ(m_list.GetScrollPos(SB_VERT), 40 - m_list.GetCountPerPage()) << "the last page at the bottom";
}

}  // namespace
