// The report list on the Qt backend: the rows it asks its class to draw and
// their rectangles, its heading, and the right button. Its rows, selection,
// clicks and keys through the framework's API are tested with every backend
// (tests/ui/ListCtrlTest.cpp).
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include "tests/ui/TestResources.h"
#include "tests/ui/qt/QtListFixture.h"
#include "tests/ui/qt/QtTestUtil.h"

namespace {

// Paints the list's rows and records each DrawItem call the painting makes.
class ListCtrl : public QtListFixture {
protected:
    // Activates the dialog's window, then focuses the view, as the states passed to DrawItem
    // depend on the list having the focus.
    void FocusList() {
        Activate(Window());
        m_view->setFocus(Qt::TabFocusReason);
    }
    // Clears the record, has the viewport paint itself by grabbing it, and returns the DrawItem
    // calls that this one paint made.
    std::vector<CRecordingList::Draw> Paint() {
        m_list.m_draws.clear();
        m_view->viewport()->grab();
        return m_list.m_draws;
    }
    // The row's point in the viewport, below the heading.
    QPoint ViewportPoint(int row) const { return QPoint(10, row * m_view->RowHeight() + m_view->RowHeight() / 2); }

    ui::DialogWindow* Window() const { return DialogWindowOf(m_dlg); }
};

// After three AddRow calls the last row, 2, is the one selected and focused, as the first paint
// shows.
TEST_F(ListCtrl, DrawItemGetsSelectedAndFocusOnlyWhileTheListHasTheFocus) {
    AddRow("a");
    AddRow("b");
    AddRow("c");
    FocusList();
    auto draws = Paint();
    ASSERT_EQ(draws.size(), 3u);
    for (UINT i = 0; i < 3; ++i) {
        const DRAWITEMSTRUCT& d = draws[i].dis;
        EXPECT_EQ(d.itemID, i);
        EXPECT_EQ(d.itemState, i == 2 ? static_cast<UINT>(ODS_SELECTED | ODS_FOCUS) : 0u) << i;
        EXPECT_EQ(d.CtlType, static_cast<UINT>(ODT_LISTVIEW));
        EXPECT_EQ(d.CtlID, static_cast<UINT>(IDC_TEST_LIST));
        EXPECT_EQ(d.itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
        EXPECT_EQ(d.hwndItem, m_list.m_hWnd);
        EXPECT_TRUE(draws[i].hasDc);
    }

    // Focus on one row, selection on another.
    m_list.SetItemState(1, LVIS_FOCUSED, LVIS_FOCUSED);
    // Moving the focus to row 1 splits the states: row 1 draws with ODS_FOCUS, row 2 keeps
    // ODS_SELECTED.
    draws = Paint();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[1].dis.itemState, static_cast<UINT>(ODS_FOCUS));
    EXPECT_EQ(draws[2].dis.itemState, static_cast<UINT>(ODS_SELECTED));

    // Once the button holds the focus, every row draws with no state.
    Window()->Control(IDC_TEST_BUTTON)->setFocus(Qt::TabFocusReason);
    draws = Paint();
    ASSERT_EQ(draws.size(), 3u);
    for (const auto& d : draws) EXPECT_EQ(d.dis.itemState, 0u) << "no selection shown without the focus";
}

TEST_F(ListCtrl, RowRectanglesSpanTheColumnsFromTheScrolledLeftEdge) {
    AddRow("a");
    AddRow("b");
    auto draws = Paint();
    ASSERT_EQ(draws.size(), 2u);
    int h = m_view->RowHeight();
    // A row is one pixel taller than the font's height.
    EXPECT_EQ(h, QFontMetrics(m_view->font()).height() + 1);
    for (int i = 0; i < 2; ++i) {
        const RECT& rc = draws[i].dis.rcItem;
        EXPECT_EQ(rc.left, 0);
        // The rectangle spans the three columns: 64 + 256 + 64 = 384.
        EXPECT_EQ(rc.right, 64 + 256 + 64);
        EXPECT_EQ(rc.top, i * h);
        EXPECT_EQ(rc.bottom, (i + 1) * h);
    }

    // Column 1 at 600 makes the columns 728 wide, more than the list, so the horizontal scroll bar
    // has room to move 30.
    m_list.SetColumnWidth(1, 600);
    ASSERT_GT(m_view->horizontalScrollBar()->maximum(), 30) << "the columns are wider than the list";
    m_view->horizontalScrollBar()->setValue(30);
    EXPECT_EQ(m_list.GetScrollPos(SB_HORZ), 30);
    draws = Paint();
    ASSERT_FALSE(draws.empty());
    // Scrolled by 30, the rectangle starts at -30 and ends at 728 - 30 = 698.
    EXPECT_EQ(draws[0].dis.rcItem.left, -30);
    EXPECT_EQ(draws[0].dis.rcItem.right, 64 + 600 + 64 - 30);
}

TEST_F(ListCtrl, ColumnsAreResizedThroughTheHeading) {
    AddRow("a");
    QHeaderView* header = m_view->Header();
    QWidget* target = header->viewport();
    int y = header->height() / 2;
    // The press lands at x 63, just inside column 0's right edge at 64, where the heading's
    // divider is grabbed, then drags to 100.
    QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, QPoint(63, y));
    QTest::mouseMove(target, QPoint(80, y));
    QTest::mouseMove(target, QPoint(100, y));
    QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, QPoint(100, y));
    // Only column 0 grows; column 1 keeps its 256.
    EXPECT_GT(m_list.GetColumnWidth(0), 64);
    EXPECT_EQ(m_list.GetColumnWidth(1), 256);
    auto draws = Paint();
    ASSERT_FALSE(draws.empty());
    // The rows' rectangles follow the new width of column 0.
    EXPECT_EQ(draws[0].dis.rcItem.right, m_list.GetColumnWidth(0) + 256 + 64);
}

TEST_F(ListCtrl, AHeadingClickChangesNothing) {
    AddRow("b");
    AddRow("a");
    m_list.m_notes.clear();
    QHeaderView* header = m_view->Header();
    // A click in column 0's heading and a double-click in column 1's.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(30, header->height() / 2));
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(150, header->height() / 2));
    EXPECT_EQ(m_list.GetItemText(0, 0), CString("b"));
    EXPECT_EQ(m_list.GetItemText(1, 0), CString("a"));
    // Row 1, added last, stays selected and focused: the rows were neither sorted nor reselected.
    EXPECT_EQ(State(1), static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(m_list.GetColumnWidth(0), 64);
    EXPECT_EQ(m_list.GetColumnWidth(1), 256);
    EXPECT_FALSE(header->isSortIndicatorShown());
    EXPECT_TRUE(m_list.m_notes.empty());
}

TEST_F(ListCtrl, ARightClickSelectsAndFocusesItsRowButBelowTheRowsKeepsTheSelection) {
    AddRow("a");
    AddRow("b");
    AddRow("c");
    QWidget* vp = m_view->viewport();
    // With column 1 at 100 the columns end at 64 + 100 + 64 = 228, so x 300 lies right of the last
    // column, inside a viewport wider than 300.
    m_list.SetColumnWidth(1, 100);
    ASSERT_GT(vp->width(), 300);
    Activate(Window());
    // The button takes the focus, so each case shows the right click taking it back to the list.
    WidgetOf(m_dlg.GetDlgItem(IDC_TEST_BUTTON)->m_hWnd)->setFocus();
    ASSERT_FALSE(m_view->hasFocus());

    struct Case {
        QPoint at;
        int selected;  // the one selected and focused row afterwards
    } cases[] = {
        {ViewportPoint(0), 0},
        {ViewportPoint(1), 1},
        {ViewportPoint(5), 1},                   // below the last row
        {QPoint(300, ViewportPoint(2).y()), 1},  // right of the last column
        {ViewportPoint(2), 2},
    };
    // Cleared so that only the right clicks' notifications are counted.
    m_list.m_notes.clear();
    for (const Case& c : cases) {
        QTest::mouseClick(vp, Qt::RightButton, Qt::NoModifier, c.at);
        // Each right click focuses the list, whether or not it lands on a row.
        EXPECT_TRUE(m_view->hasFocus()) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(m_list.GetSelectedCount(), 1u) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(State(c.selected), static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED)) << c.at.x() << "," << c.at.y();
    }
    EXPECT_TRUE(m_list.m_notes.empty()) << "a right click is no NM_CLICK";
}

}  // namespace
