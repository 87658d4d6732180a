// What the Qt backend tells a screen reader of the layer's own widgets: the
// report list as a table (headings, cells by column, the focused and
// selected row), edit boxes and the up-down control named by their labels.
// The toolkit sends its events only while a screen reader listens: they are
// heard over AT-SPI by tests/e2e/pelkin_atspi_e2e.sh.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>
#include <functional>

#include "tests/ui/TestResources.h"
#include "tests/ui/qt/QtListFixture.h"
#include "tests/ui/qt/QtTestUtil.h"

namespace {

// Adds to QtListFixture's list and view the view's accessible interface, which every test here
// reads the table through.
class AccessibleList : public QtListFixture {
protected:
    void SetUp() override {
        QtListFixture::SetUp();
        // When the base set-up has failed fatally, m_view is not queried at all.
        if (HasFatalFailure()) return;
        m_table = QAccessible::queryAccessibleInterface(m_view);
        ASSERT_NE(m_table, nullptr);
        // Each test calls tableInterface() without checking it, so a list that is no table stops
        // here instead.
        ASSERT_NE(m_table->tableInterface(), nullptr) << "the list is no table";
    }

    // AddRow puts the name into column 0 of a new last row, so that row's index is the item count
    // minus one, and the url and status then fill columns 1 and 2.
    void AddEntry(const char* name, const char* url, const char* status) {
        AddRow(name);
        int row = m_list.GetItemCount() - 1;
        m_list.SetItemText(row, 1, url);
        m_list.SetItemText(row, 2, status);
    }
    QString CellText(int row, int column) const {
        QAccessibleInterface* cell = m_table->tableInterface()->cellAt(row, column);
        return cell ? cell->text(QAccessible::Name) : QStringLiteral("<none>");
    }

    // Null until SetUp succeeds.
    QAccessibleInterface* m_table = nullptr;
};

TEST_F(AccessibleList, ReadsAsHeadingsThenARowOfCellsAnEntry) {
    AddEntry("news", "http://a.jp/", "old");
    AddEntry("weather", "http://b.jp/", "new");
    QAccessibleTableInterface* t = m_table->tableInterface();
    EXPECT_EQ(m_table->role(), QAccessible::Table);
    ASSERT_EQ(t->columnCount(), 3);
    ASSERT_EQ(t->rowCount(), 2);
    // With three columns and two rows the children number 3 + 2 * 3 = 9.
    ASSERT_EQ(m_table->childCount(), 9) << "three headings, then two rows of three cells";

    const char* headings[] = {"名前", "url", "status"};
    const char* cells[2][3] = {{"news", "http://a.jp/", "old"}, {"weather", "http://b.jp/", "new"}};
    for (int c = 0; c < 3; ++c) {
        QAccessibleInterface* heading = m_table->child(c);
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->role(), QAccessible::ColumnHeader) << c;
        EXPECT_EQ(heading->text(QAccessible::Name), QString::fromUtf8(headings[c])) << c;
        EXPECT_EQ(t->columnDescription(c), QString::fromUtf8(headings[c])) << c;
        for (int r = 0; r < 2; ++r) {
            QAccessibleInterface* cell = t->cellAt(r, c);
            ASSERT_NE(cell, nullptr) << r << "," << c;
            EXPECT_EQ(cell->role(), QAccessible::Cell);
            EXPECT_EQ(cell->text(QAccessible::Name), QString::fromUtf8(cells[r][c])) << r << "," << c;
            // The child index of cell (r, c) is 3 + 3r + c: row 1, column 2 is child 8, the last
            // one.
            EXPECT_EQ(m_table->child(3 + 3 * r + c), cell) << r << "," << c;
            EXPECT_EQ(m_table->indexOfChild(cell), 3 + 3 * r + c) << r << "," << c;
            QAccessibleTableCellInterface* ci = cell->tableCellInterface();
            ASSERT_NE(ci, nullptr);
            EXPECT_EQ(ci->rowIndex(), r);
            EXPECT_EQ(ci->columnIndex(), c);
            ASSERT_EQ(ci->columnHeaderCells().size(), 1);
            EXPECT_EQ(ci->columnHeaderCells().first(), heading);
            EXPECT_EQ(cell->parent(), m_table);
        }
    }
    // A cell lies where its row is drawn, in its column.
    CRect row = Row(1);
    // The cell's rectangle is compared in screen coordinates, so the row's corner from Row() is
    // mapped to global first; column 1 starts where column 0's width ends.
    QRect url = t->cellAt(1, 1)->rect();
    QPoint origin = m_view->mapToGlobal(QPoint(row.left, row.top));
    EXPECT_EQ(url.top(), origin.y());
    EXPECT_EQ(url.height(), row.Height());
    EXPECT_EQ(url.left(), origin.x() + m_list.GetColumnWidth(0));
    EXPECT_EQ(url.width(), m_list.GetColumnWidth(1));
}

TEST_F(AccessibleList, RowsThatComeAndGoRenumberTheCells) {
    AddEntry("a", "http://a.jp/", "old");
    AddEntry("b", "http://b.jp/", "old");
    AddEntry("c", "http://c.jp/", "old");
    // With three rows added, a cell exists at row 2 before the deletion.
    QAccessibleInterface* last = m_table->tableInterface()->cellAt(2, 0);
    ASSERT_NE(last, nullptr);
    // Deleting row 0 shifts "b" and "c" up into rows 0 and 1 and leaves row 2 without a cell.
    m_list.DeleteItem(0);
    EXPECT_EQ(m_table->tableInterface()->rowCount(), 2);
    EXPECT_EQ(CellText(0, 0), "b");
    EXPECT_EQ(CellText(1, 0), "c");
    EXPECT_EQ(m_table->tableInterface()->cellAt(2, 0), nullptr) << "no cell past the last row";
    // Three headings plus two rows of three cells.
    EXPECT_EQ(m_table->childCount(), 9);
    m_list.DeleteAllItems();
    EXPECT_EQ(m_table->tableInterface()->rowCount(), 0);
    // Only the three headings remain once every row is gone.
    EXPECT_EQ(m_table->childCount(), 3) << "the headings stay";
}

// The states a screen reader reads as the user moves; the events that tell
// it so go out only while one listens, and are heard by the AT-SPI walk.
TEST_F(AccessibleList, TheFocusedAndSelectedRowFollowTheUser) {
    AddEntry("a", "http://a.jp/", "old");
    AddEntry("b", "http://b.jp/", "old");
    AddEntry("c", "http://c.jp/", "old");
    // The window is activated and the view focused so the key clicks below reach the list.
    Activate(DialogWindowOf(m_dlg));
    m_view->setFocus(Qt::TabFocusReason);
    // Keys, a click and the program's own call each move both.
    struct Move {
        const char* how;
        std::function<void()> act;
        int row;
        const char* name;
    };
    // The moves run in order and each depends on the one before: Home goes to row 0, Down from
    // there to row 1, the click to row 2, and SetItemState brings row 0 back through the program's
    // own call.
    const Move moves[] = {
        {"Home", [&] { QTest::keyClick(m_view, Qt::Key_Home); }, 0, "a"},
        {"Down", [&] { QTest::keyClick(m_view, Qt::Key_Down); }, 1, "b"},
        {"a click",
         [&] {
             // RowPoint gives the row's point in the view; the click goes to the viewport, so the
             // point is mapped into it.
             POINT pt = RowPoint(2);
             QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {},
                               m_view->viewport()->mapFrom(m_view, QPoint(pt.x, pt.y)));
         },
         2, "c"},
        {"SetItemState", [&] { m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED); }, 0,
         "a"},
    };
    for (const Move& move : moves) {
        move.act();
        // The name of the row's first cell shows which entry the move landed on.
        EXPECT_EQ(m_table->tableInterface()->cellAt(move.row, 0)->text(QAccessible::Name), move.name) << move.how;
        EXPECT_EQ(m_table->tableInterface()->selectedRows(), QList<int>{move.row}) << move.how;
        EXPECT_EQ(m_table->focusChild(), m_table->tableInterface()->cellAt(move.row, 0)) << move.how;
        for (int r = 0; r < 3; ++r) {
            // Column 1 is checked so the selection is seen on cells past the first, with only the
            // moved-to row selected.
            QAccessible::State s = m_table->tableInterface()->cellAt(r, 1)->state();
            EXPECT_EQ(bool(s.selected), r == move.row) << move.how << " row " << r;
        }
        EXPECT_TRUE(m_table->tableInterface()->cellAt(move.row, 0)->state().focused) << move.how;
    }
}

// Edit boxes take the name of the label above them, though the templates
// list the labels after them; the up-down control takes its edit box's name
// and reads the edit box's number as its value.
TEST(AccessibleLabels, EditBoxesAndTheUpDownAreNamedByTheLabelAboveThem) {
    struct Case {
        UINT idd;
        int control;
        const char* name;
    };
    // The up-down control is expected to carry the same name as its edit box.
    const Case cases[] = {
        {IDD_TEST_EDITS, IDC_TEST_EDIT, "上の欄"},
        {IDD_TEST_EDITS, IDC_TEST_EDIT2, "下の欄"},
        {IDD_TEST_SPIN, IDC_TEST_NUMBER, "秒数"},
        {IDD_TEST_SPIN, IDC_TEST_SPIN, "秒数"},
    };
    for (const Case& c : cases) {
        // Each case opens its own dialog, closed again when the loop turns.
        CDialog dlg(c.idd);
        OpenDialog open(dlg);
        ASSERT_TRUE(open.Created());
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(ControlOf(dlg, c.control));
        ASSERT_NE(iface, nullptr) << c.control;
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(c.name)) << c.control;
    }
    CDialog dlg(IDD_TEST_SPIN);
    OpenDialog open(dlg);
    ASSERT_TRUE(open.Created());
    // The number is set through the framework, and the up-down's value is read back from it.
    dlg.GetDlgItem(IDC_TEST_NUMBER)->SetWindowText("42");
    QAccessibleInterface* spin = QAccessible::queryAccessibleInterface(ControlOf(dlg, IDC_TEST_SPIN));
    EXPECT_EQ(spin->role(), QAccessible::SpinBox);
    ASSERT_NE(spin->valueInterface(), nullptr);
    EXPECT_EQ(spin->valueInterface()->currentValue().toInt(), 42);
    EXPECT_EQ(spin->text(QAccessible::Value), "42");
    // The value interface reports a range of 0 to 100.
    EXPECT_EQ(spin->valueInterface()->minimumValue().toInt(), 0);
    EXPECT_EQ(spin->valueInterface()->maximumValue().toInt(), 100);
    // Setting the value through the accessible interface writes it back into the edit box as text.
    spin->valueInterface()->setCurrentValue(7);
    EXPECT_EQ(static_cast<ui::EditBox*>(ControlOf(dlg, IDC_TEST_NUMBER))->text(), "7");
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(open.Window());
    EXPECT_EQ(window->role(), QAccessible::Dialog);
    EXPECT_EQ(window->text(QAccessible::Name), QString::fromUtf8("数値"));
}

}  // namespace
