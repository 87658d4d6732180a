// The report list as every backend shows it through the framework's API: its
// columns, rows, selection and focus, the rectangles of its rows, scrolling
// and the rows it shows, and what clicks and keys make of it.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/InputDriver.h"
#include "tests/ui/ListCtrlFixture.h"

using namespace testkit;

namespace {

class ListCtrl : public ListCtrlFixture {};

TEST_F(ListCtrl, TheInsertedRowIsSelectedAndFocusedAndNoOtherIs) {
    AddRow("a", 7);
    AddRow("b");
    AddRow("c");
    EXPECT_EQ(m_list.GetItemCount(), 3);
    EXPECT_EQ(m_list.SendMessage(LVM_GETITEMCOUNT), 3);
    EXPECT_EQ(State(0), 0u);
    EXPECT_EQ(State(1), 0u);
    EXPECT_EQ(State(2), static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(m_list.GetSelectedCount(), 1u);
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_SELECTED), 2);
    EXPECT_EQ(m_list.GetNextItem(2, LVNI_SELECTED), -1);
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_ALL), 0);
    EXPECT_EQ(m_list.GetNextItem(1, LVNI_ALL), 2);
    EXPECT_EQ(m_list.GetItemData(0), 7);
    EXPECT_EQ(m_list.GetItemText(1, 0), CString("b"));
    EXPECT_EQ(m_list.GetItemText(1, 1), CString("http://127.0.0.1/"));
    EXPECT_EQ(m_list.GetItemText(5, 0), CString(""));

    // A row inserted in front takes the selection; the others move down.
    LVITEM item = {};
    item.mask = LVIF_TEXT | LVIF_STATE;
    item.iItem = 0;
    item.pszText = const_cast<LPTSTR>("front");
    item.state = item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    EXPECT_EQ(m_list.InsertItem(&item), 0);
    EXPECT_EQ(m_list.GetItemText(3, 0), CString("c"));
    EXPECT_EQ(State(3), 0u);
    EXPECT_EQ(State(0), static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));

    // Without states the selection and focus stay on their rows.
    EXPECT_EQ(m_list.InsertItem(0, "plain"), 0);
    EXPECT_EQ(State(1), static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(m_list.GetSelectedCount(), 1u);
}

TEST_F(ListCtrl, DeleteItemMovesTheRowsBelowUp) {
    AddRow("a");
    AddRow("b");
    AddRow("c");
    m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(m_list.GetSelectedCount(), 1u) << "single selection";
    EXPECT_TRUE(m_list.DeleteItem(1));
    EXPECT_EQ(m_list.GetItemCount(), 2);
    EXPECT_EQ(m_list.GetItemText(1, 0), CString("c"));
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_SELECTED), 0);
    EXPECT_TRUE(m_list.DeleteItem(0));
    EXPECT_EQ(m_list.GetSelectedCount(), 0u);
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_SELECTED), -1);
    EXPECT_FALSE(m_list.DeleteItem(5));
    EXPECT_EQ(m_list.GetItemCount(), 1);
}

TEST_F(ListCtrl, ClicksSelectAndDoubleClicksTellTheRowOrMinusOne) {
    AddRow("a");
    AddRow("b");
    AddRow("c");
    m_list.m_notes.clear();
    Click(m_list, RowPoint(1));
    EXPECT_EQ(State(1), static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(State(2), 0u);
    ASSERT_EQ(m_list.m_notes.size(), 1u);
    EXPECT_EQ(m_list.m_notes[0].code, static_cast<UINT>(NM_CLICK));
    EXPECT_EQ(m_list.m_notes[0].item, 1);

    struct Case {
        POINT at;
        int item;
    } cases[] = {
        {RowPoint(0), 0},
        {RowPoint(2), 2},
        {RowPoint(5), -1},                // below the last row
        {POINT{300, RowPoint(1).y}, -1},  // right of the last column
    };
    m_list.SetColumnWidth(1, 100);
    CRect client;
    m_list.GetClientRect(client);
    ASSERT_GT(client.Width(), 300);
    for (const Case& c : cases) {
        m_list.m_notes.clear();
        DoubleClick(m_list, c.at);
        std::vector<int> dbl;
        for (const auto& n : m_list.m_notes)
            if (n.code == static_cast<UINT>(NM_DBLCLK)) dbl.push_back(n.item);
        EXPECT_EQ(dbl, std::vector<int>{c.item}) << c.at.x << "," << c.at.y;
    }
}

// As the system's list does: a left click where there is no row takes the
// selection away, so that 削除 then finds none. (A right click there keeps
// it, for the row's menu: tests/shell.)
TEST_F(ListCtrl, ALeftClickBelowTheRowsTakesTheSelectionAway) {
    AddRow("a");
    AddRow("b");
    AddRow("c");
    ASSERT_EQ(m_list.GetSelectedCount(), 1u);
    Click(m_list, RowPoint(5));
    EXPECT_EQ(m_list.GetSelectedCount(), 0u) << "a click below the rows takes the selection away";
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_SELECTED), -1);
}

TEST_F(ListCtrl, KeysGoToTheParentAsLvnKeydownBeforeTheListMoves) {
    AddRow("a");
    AddRow("b");
    Activate(m_dlg);
    m_list.SetFocus();
    m_list.m_notes.clear();
    PressKey(m_list, VK_DELETE);
    PressKey(m_list, VK_UP);
    PressKey(m_list, VK_DOWN);
    ASSERT_EQ(m_list.m_notes.size(), 3u);
    EXPECT_EQ(m_list.m_notes[0].code, static_cast<UINT>(LVN_KEYDOWN));
    EXPECT_EQ(m_list.m_notes[0].key, VK_DELETE);
    EXPECT_EQ(m_list.m_notes[1].key, VK_UP);
    EXPECT_EQ(m_list.m_notes[2].key, VK_DOWN);
    EXPECT_EQ(m_list.GetItemCount(), 2) << "the list itself deletes nothing";
    EXPECT_EQ(State(1), static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));
    PressKey(m_list, VK_UP);
    EXPECT_EQ(State(0), static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(m_list.GetSelectedCount(), 1u);
}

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
