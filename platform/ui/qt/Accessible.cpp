/*
 * Gives the list view and the up-down control interfaces a screen reader can read, and turns the
 * list's changes into accessibility events. Factory, installed once by InstallAccessibleFactory,
 * returns a ListTable for a ListView, an UpDownAccessible for an UpDown and a plain widget
 * interface for a DialogWindow. ListTable makes a ListCell for each (row, column) only when asked,
 * with row -1 for a heading. It registers the cell and keeps its id in m_cells, and Forget deletes
 * these cells when rows come or go. The Announce functions find the list's table through TableOf
 * and post focus, selection, model-change and name-change events, but only while a screen reader
 * is active.
 */
#include "platform/ui/qt/Accessible.h"

#include <QAccessibleWidget>
#include <QHeaderView>
#include <QPointer>
#include <QWindow>
#include <map>
#include <utility>

#include "platform/ui/qt/Qt.h"
#include "platform/ui/qt/Widgets.h"

namespace ui {

namespace {

// One cell of the list, or with nRow -1 the heading of its column. Cells are
// not objects of the toolkit: the table makes them when asked and keeps them
// (registered, so that a screen reader's reference stays good) until rows
// come or go.
class ListCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // The list is held through a QPointer, so it reads null once the list is destroyed, and
    // isValid then fails.
    ListCell(ListView* list, int nRow, int nCol) : m_list(list), m_nRow(nRow), m_nCol(nCol) {}

    // Checked on every call, because the list can shrink while a reader still holds the cell: rows
    // run from -1 (the heading) to Count()-1, and columns from 0 to ColumnCount()-1.
    bool isValid() const override {
        return m_list && m_nRow >= -1 && m_nRow < m_list->Count() && m_nCol >= 0 && m_nCol < m_list->ColumnCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_list); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid()) return QString();
        // A heading's name is the header model's text for that column.
        if (m_nRow < 0) return m_list->Header()->model()->headerData(m_nCol, Qt::Horizontal).toString();
        // The display column is mapped to its sub-item, because the text is stored by sub-item and
        // not by the order the columns show.
        return ToQ(m_list->Text(m_nRow, m_list->ColumnSubItem(m_nCol)));
    }

    QAccessible::Role role() const override { return m_nRow < 0 ? QAccessible::ColumnHeader : QAccessible::Cell; }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        if (m_nRow < 0) return s;
        s.selectable = true;
        s.focusable = true;
        s.selected = isSelected();
        // The row is what has the focus; its first cell stands for it.
        s.focused = m_nCol == 0 && m_list->hasFocus() && m_list->FocusedItem() == m_nRow;
        QRect r = rect();
        // A cell is invisible when its rectangle is empty or lies outside the viewport's global
        // rectangle, for example a row scrolled above the top.
        s.invisible = !r.isValid() ||
                      !QRect(m_list->viewport()->mapToGlobal(QPoint(0, 0)), m_list->viewport()->size()).intersects(r);
        s.offscreen = s.invisible;
        return s;
    }

    QRect rect() const override {
        if (!isValid()) return QRect();
        // Left edge = the widths of the columns before this one minus the horizontal scroll:
        // widths 100 and 80 with scroll 30 put column 2 at 150.
        int left = -m_list->HorizontalPos();
        for (int c = 0; c < m_nCol; ++c) left += m_list->ColumnWidth(c);
        if (m_nRow < 0) {
            QHeaderView* header = m_list->Header();
            // The heading is placed in the header's coordinates, with the header's full height.
            return QRect(header->mapToGlobal(QPoint(left, 0)), QSize(m_list->ColumnWidth(m_nCol), header->height()));
        }
        // RowRect is in viewport coordinates, so it is mapped from the viewport to global
        // coordinates.
        RECT row = m_list->RowRect(m_nRow);
        return QRect(m_list->viewport()->mapToGlobal(QPoint(left, row.top)),
                     QSize(m_list->ColumnWidth(m_nCol), row.bottom - row.top));
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        // Only data cells expose the table-cell interface; a heading (row -1) returns null.
        return t == QAccessible::TableCellInterface && m_nRow >= 0 ? static_cast<QAccessibleTableCellInterface*>(this)
                                                                   : nullptr;
    }

    // Selection is the row's LVIS_SELECTED state bit; headings are never selected.
    bool isSelected() const override { return isValid() && m_nRow >= 0 && m_list->State(m_nRow, LVIS_SELECTED) != 0; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_nCol; }
    int rowIndex() const override { return m_nRow; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    // The table is the cell's parent, which is the list's own interface.
    QAccessibleInterface* table() const override { return parent(); }

private:
    QPointer<ListView> m_list;
    int m_nRow;
    int m_nCol;
};

// The list as a table: the headings of its columns first, then its rows,
// each a cell a column, in the order the columns show.
class ListTable : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit ListTable(ListView* list) : QAccessibleWidget(list, QAccessible::Table) {}
    // Deletes every cell still cached, so none outlives the table that made it.
    ~ListTable() override { Forget(); }

    ListView* List() const { return static_cast<ListView*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The heading row counts as the cells' row -1.
    QAccessibleInterface* Cell(int nRow, int nCol) const {
        // Out-of-range indices, including rows below -1, give null rather than a cell.
        if (nRow < -1 || nRow >= rowCount() || nCol < 0 || nCol >= columnCount()) return nullptr;
        auto key = std::make_pair(nRow, nCol);
        auto it = m_cells.find(key);
        // A cached cell is found again by its registered id, so a screen reader's earlier
        // reference stays the same object.
        if (it != m_cells.end()) return QAccessible::accessibleInterface(it->second);
        auto* cell = new ListCell(List(), nRow, nCol);
        // Registering hands the cell to the toolkit; the map keeps only its id.
        m_cells[key] = QAccessible::registerAccessibleInterface(cell);
        return cell;
    }

    // The heading row adds one row: 3 rows and 4 columns give 16 children, the first 4 of them
    // headings.
    int childCount() const override { return (rowCount() + 1) * columnCount(); }
    QAccessibleInterface* child(int index) const override {
        int columns = columnCount();
        // With 4 columns, index 5 gives row 0 and column 1, and index 2 gives heading column 2;
        // with no columns the division is skipped and the result is null.
        return index < 0 || columns == 0 ? nullptr : Cell(index / columns - 1, index % columns);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Only cached cells are searched, and the result inverts child(): row 0, column 1 with 4
        // columns gives 5.
        for (const auto& [key, id] : m_cells)
            if (QAccessible::accessibleInterface(id) == child) return (key.first + 1) * columnCount() + key.second;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Tests children in index order, so it makes and caches each cell it passes up to the
        // first visible hit.
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* c = child(i);
            if (c && c->rect().contains(x, y) && !c->state().invisible) return c;
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        int focus = List()->FocusedItem();
        // The focus is column 0 of the focused row, and only when the list has the focus.
        return List()->hasFocus() && focus >= 0 ? Cell(focus, 0) : nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // Headings are reached through columnHeaderCells, not through cellAt.
    QAccessibleInterface* cellAt(int row, int column) const override { return row < 0 ? nullptr : Cell(row, column); }
    // A selected row counts every column as a selected cell.
    int selectedCellCount() const override { return selectedRowCount() * columnCount(); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        for (int row : selectedRows())
            for (int c = 0; c < columnCount(); ++c) cells.append(Cell(row, c));
        return cells;
    }
    QString columnDescription(int column) const override {
        QAccessibleInterface* heading = Cell(-1, column);
        return heading ? heading->text(QAccessible::Name) : QString();
    }
    QString rowDescription(int) const override { return QString(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return List()->SelectedCount(); }
    int columnCount() const override { return List()->ColumnCount(); }
    int rowCount() const override { return List()->Count(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override {
        QList<int> rows;
        // NextItem from -1 returns the first selected row, and each later call returns the one
        // after; a negative result ends the walk.
        for (int i = List()->NextItem(-1, LVNI_SELECTED); i >= 0; i = List()->NextItem(i, LVNI_SELECTED))
            rows.append(i);
        return rows;
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override { return List()->State(row, LVIS_SELECTED) != 0; }
    // A screen reader's selection is the user's: it moves the focus too.
    bool selectRow(int row) override {
        // Both bits go in the mask and in the state, so the row becomes selected and focused at
        // once.
        return List()->SetState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    bool selectColumn(int) override { return false; }
    // Only LVIS_SELECTED is in the mask, so the focus stays where it is.
    bool unselectRow(int row) override { return List()->SetState(row, 0, LVIS_SELECTED); }
    bool unselectColumn(int) override { return false; }

    // Rows that come or go renumber the cells after them: every cell is made
    // again when next asked for. A change of text keeps them.
    void modelChange(QAccessibleTableModelChangeEvent* event) override {
        // The toolkit hands table model-change events posted on this table to modelChange, so
        // AnnounceListRows clears the cache for inserted or removed rows while AnnounceListCell
        // keeps it.
        if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged) Forget();
    }
    void Forget() {
        // Deleting by id unregisters each cell from the toolkit and frees it.
        for (const auto& cell : m_cells) QAccessible::deleteAccessibleInterface(cell.second);
        m_cells.clear();
    }

private:
    // Mutable so that const lookups such as child() can fill the cache; the key is (row, column)
    // with the heading row at -1.
    mutable std::map<std::pair<int, int>, QAccessible::Id> m_cells;
};

QList<QAccessibleInterface*> ListCell::columnHeaderCells() const {
    // The table comes from the list's interface, and the cast yields null if that interface is not
    // a ListTable.
    auto* table = m_list ? dynamic_cast<ListTable*>(QAccessible::queryAccessibleInterface(m_list)) : nullptr;
    QAccessibleInterface* heading = table ? table->Cell(-1, m_nCol) : nullptr;
    return heading ? QList<QAccessibleInterface*>{heading} : QList<QAccessibleInterface*>{};
}

// The up-down control as a spin button: named like the edit box it steps
// (whose label names it), its value the position.
class UpDownAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit UpDownAccessible(UpDown* spin) : QAccessibleWidget(spin, QAccessible::SpinBox) {}

    UpDown* Spin() const { return static_cast<UpDown*>(widget()); }

    QString text(QAccessible::Text t) const override {
        QString s = QAccessibleWidget::text(t);
        // With no name of its own, the control takes the name of its buddy edit box.
        if (t == QAccessible::Name && s.isEmpty() && Spin()->Buddy())
            if (QAccessibleInterface* buddy = QAccessible::queryAccessibleInterface(Spin()->Buddy()))
                s = buddy->text(QAccessible::Name);
        // The Value text is always the current position as a number.
        if (t == QAccessible::Value) s = QString::number(Spin()->CurrentPos());
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QVariant currentValue() const override { return Spin()->CurrentPos(); }
    void setCurrentValue(const QVariant& value) override { Spin()->SetPos(value.toInt()); }
    // The range may run downward, so the larger bound is the maximum: Lower 10 and Upper 0 give 10
    // here and 0 as the minimum.
    QVariant maximumValue() const override { return std::max(Spin()->Lower(), Spin()->Upper()); }
    QVariant minimumValue() const override { return std::min(Spin()->Lower(), Spin()->Upper()); }
    QVariant minimumStepSize() const override { return 1; }
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
    // Returning null for any other object lets the toolkit's own factories answer.
    if (auto* list = dynamic_cast<ListView*>(object)) return new ListTable(list);
    if (auto* spin = dynamic_cast<UpDown*>(object)) return new UpDownAccessible(spin);
    // A dialog reads as one, the program's own window as a frame.
    if (auto* window = dynamic_cast<DialogWindow*>(object))
        return new QAccessibleWidget(window,
                                     window->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window);
    return nullptr;
}

// Only while a screen reader listens: the toolkit drops events otherwise,
// and a long list would make its cells for nothing.
ListTable* TableOf(ListView* list) {
    // Returns null when no screen reader is active, so callers make no cells and post no events.
    if (!QAccessible::isActive()) return nullptr;
    return dynamic_cast<ListTable*>(QAccessible::queryAccessibleInterface(list));
}

}  // namespace

void InstallAccessibleFactory() {
    // The static flag makes later calls do nothing, so Factory is installed only once.
    static bool bInstalled = false;
    if (bInstalled) return;
    bInstalled = true;
    QAccessible::installFactory(Factory);
}

void AnnounceListFocus(ListView* list) {
    ListTable* table = TableOf(list);
    // No focus event while the list lacks focus or has no focused row.
    if (!table || !list->hasFocus() || list->FocusedItem() < 0) return;
    QAccessibleEvent event(table->Cell(list->FocusedItem(), 0), QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void AnnounceListSelection(ListView* list) {
    ListTable* table = TableOf(list);
    if (!table) return;
    // The first selected row gets a Selection event, and the table then always gets
    // SelectionWithin, even with nothing selected.
    int row = list->NextItem(-1, LVNI_SELECTED);
    if (row >= 0) {
        QAccessibleEvent event(table->Cell(row, 0), QAccessible::Selection);
        QAccessible::updateAccessibility(&event);
    }
    QAccessibleEvent within(table, QAccessible::SelectionWithin);
    QAccessible::updateAccessibility(&within);
}

void AnnounceListRows(ListView* list, QAccessibleTableModelChangeEvent::ModelChangeType change, int nFirst, int nLast) {
    ListTable* table = TableOf(list);
    if (!table) return;
    // The range is inclusive, and the table's modelChange sees this event before readers do.
    QAccessibleTableModelChangeEvent event(table, change);
    event.setFirstRow(nFirst);
    event.setLastRow(nLast);
    QAccessible::updateAccessibility(&event);
}

void AnnounceListCell(ListView* list, int nItem, int nSubItem) {
    ListTable* table = TableOf(list);
    if (!table) return;
    // Every display column showing the sub-item gets its own change and rename events.
    for (int c = 0; c < list->ColumnCount(); ++c) {
        if (list->ColumnSubItem(c) != nSubItem) continue;
        QAccessibleTableModelChangeEvent changed(table, QAccessibleTableModelChangeEvent::DataChanged);
        changed.setFirstRow(nItem);
        changed.setLastRow(nItem);
        changed.setFirstColumn(c);
        changed.setLastColumn(c);
        QAccessible::updateAccessibility(&changed);
        QAccessibleEvent renamed(table->Cell(nItem, c), QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
}

}  // namespace ui
