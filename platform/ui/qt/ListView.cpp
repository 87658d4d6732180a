/*
 * Shows a report-style list on a scroll area and keeps the rows itself: texts by sub-item, a
 * parameter, a selected flag, and one focus index. A QHeaderView over m_headings holds the column
 * headings and widths. Relayout puts the header above the viewport and sizes the scroll bars, the
 * horizontal one in pixels and the vertical one in whole rows, so TopRow is a row index. The list
 * paints no row itself: each visible row goes to the parent as WM_DRAWITEM, and mouse and key
 * input go to it as WM_NOTIFY. Because the parent's handling may destroy the list, those paths
 * hold a QPointer and stop once it clears.
 */
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "platform/base/CodePage.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Icon.h"
#include "platform/ui/qt/Accessible.h"
#include "platform/ui/qt/Dc.h"
#include "platform/ui/qt/Handle.h"
#include "platform/ui/qt/Icon.h"
#include "platform/ui/qt/Qt.h"
#include "platform/ui/qt/Widgets.h"

namespace ui {

// Sections keep their order, cannot be sorted and may shrink to 0. Any resize, by dragging or by
// SetColumnWidth, relays out and repaints, because the horizontal range follows the header's
// length.
ListView::ListView(QWidget* parent, DWORD style)
    : QAbstractScrollArea(parent), m_header(new QHeaderView(Qt::Horizontal, this)) {
    setFrameStyle((style & WS_BORDER) ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    m_header->setModel(&m_headings);
    m_header->setSectionsClickable(false);
    m_header->setSectionsMovable(false);
    m_header->setHighlightSections(false);
    m_header->setSortIndicatorShown(false);
    m_header->setStretchLastSection(false);
    m_header->setMinimumSectionSize(0);
    m_header->setSectionResizeMode(QHeaderView::Interactive);
    m_header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_header->setFocusPolicy(Qt::NoFocus);
    QObject::connect(m_header, &QHeaderView::sectionResized, this, [this] {
        Relayout();
        viewport()->update();
    });
    Relayout();
}

int ListView::InsertColumn(int nCol, const CString& heading, int nFormat, int nWidth, int nSubItem) {
    if (nCol < 0) return -1;
    // An index past the end appends: with three columns, nCol 9 becomes 3, and 3 is returned.
    nCol = std::min(nCol, ColumnCount());
    m_columns.insert(m_columns.begin() + nCol, Column{nFormat, nSubItem});
    m_headings.insertColumn(nCol);
    m_headings.setHeaderData(nCol, Qt::Horizontal, ToQ(heading));
    // The format's low two bits choose the heading's alignment: 1 is right, 2 is centred, anything
    // else is left.
    Qt::Alignment align = (nFormat & 3) == 1 ? Qt::AlignRight : (nFormat & 3) == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    m_headings.setHeaderData(nCol, Qt::Horizontal, QVariant::fromValue(align | Qt::AlignVCenter),
                             Qt::TextAlignmentRole);
    m_header->resizeSection(nCol, std::max(0, nWidth));
    Relayout();
    viewport()->update();
    // A new column changes every row's cells, so all rows are announced as reset.
    AnnounceListRows(this, QAccessibleTableModelChangeEvent::ModelReset, 0, Count() - 1);
    return nCol;
}

int ListView::ColumnWidth(int nCol) const {
    return nCol >= 0 && nCol < ColumnCount() ? m_header->sectionSize(nCol) : 0;
}

bool ListView::SetColumnWidth(int nCol, int cx) {
    if (nCol < 0 || nCol >= ColumnCount()) return false;
    m_header->resizeSection(nCol, std::max(0, cx));
    return true;
}

int ListView::InsertItem(int nItem, const CString& text, LPARAM lParam, UINT nState, UINT nStateMask) {
    if (nItem < 0) return -1;
    // An index past the end appends. The focus index moves down with the rows after it, so it
    // stays on the same row; -1 (no focus) is left alone.
    nItem = std::min(nItem, Count());
    Row row;
    row.texts.push_back(text);
    row.lParam = lParam;
    m_rows.insert(m_rows.begin() + nItem, row);
    if (m_nFocus >= nItem) ++m_nFocus;
    // The row is announced before SetState, so any selection or focus announcement that follows
    // concerns a row already known.
    AnnounceListRows(this, QAccessibleTableModelChangeEvent::RowsInserted, nItem, nItem);
    SetState(nItem, nState, nStateMask);
    Relayout();
    viewport()->update();
    return nItem;
}

bool ListView::DeleteItem(int nItem) {
    if (nItem < 0 || nItem >= Count()) return false;
    // The erase comes first because the focus step reads the new Count(): deleting the only row
    // while it has the focus gives min(0, -1) = -1, no focus.
    m_rows.erase(m_rows.begin() + nItem);
    // The focus stays at its index (the next row takes it), or moves to the
    // new last row.
    if (m_nFocus > nItem)
        --m_nFocus;
    else if (m_nFocus == nItem)
        m_nFocus = std::min(nItem, Count() - 1);
    AnnounceListRows(this, QAccessibleTableModelChangeEvent::RowsRemoved, nItem, nItem);
    Relayout();
    viewport()->update();
    return true;
}

void ListView::DeleteAllItems() {
    m_rows.clear();
    m_nFocus = -1;
    AnnounceListRows(this, QAccessibleTableModelChangeEvent::ModelReset, 0, -1);
    Relayout();
    viewport()->update();
}

bool ListView::SetText(int nItem, int nSubItem, const CString& text) {
    if (nItem < 0 || nItem >= Count() || nSubItem < 0) return false;
    std::vector<CString>& texts = m_rows[nItem].texts;
    // Missing sub-items are filled with empty strings up to the one being set. An unchanged text
    // returns true with no repaint or announcement.
    if (static_cast<int>(texts.size()) <= nSubItem) texts.resize(nSubItem + 1);
    if (texts[nSubItem] == text) return true;
    texts[nSubItem] = text;
    viewport()->update();
    AnnounceListCell(this, nItem, nSubItem);
    return true;
}

CString ListView::Text(int nItem, int nSubItem) const {
    if (nItem < 0 || nItem >= Count() || nSubItem < 0) return CString();
    const std::vector<CString>& texts = m_rows[nItem].texts;
    return nSubItem < static_cast<int>(texts.size()) ? texts[nSubItem] : CString();
}

LPARAM ListView::Param(int nItem) const { return nItem >= 0 && nItem < Count() ? m_rows[nItem].lParam : 0; }

UINT ListView::State(int nItem, UINT nMask) const {
    if (nItem < 0 || nItem >= Count()) return 0;
    UINT state = (m_rows[nItem].bSelected ? LVIS_SELECTED : 0) | (m_nFocus == nItem ? LVIS_FOCUSED : 0);
    return state & nMask;
}

bool ListView::SetState(int nItem, UINT nState, UINT nMask) {
    if (nItem == -1) {
        // With -1 the change goes to each row in turn, with the focus bit taken out of the mask,
        // since only one row can hold the focus.
        for (int i = 0; i < Count(); ++i) SetState(i, nState, nMask & ~LVIS_FOCUSED);
        return true;
    }
    if (nItem < 0 || nItem >= Count()) return false;
    // State is compared before and after, so selection is announced only when it changes, and
    // focus only when this row gains it.
    const UINT before = State(nItem, LVIS_SELECTED | LVIS_FOCUSED);
    // Setting LVIS_SELECTED goes through SelectOnly, which clears every other row; clearing it
    // touches only this row.
    if (nMask & LVIS_SELECTED) {
        if (nState & LVIS_SELECTED)
            SelectOnly(nItem);
        else
            m_rows[nItem].bSelected = false;
    }
    if (nMask & LVIS_FOCUSED) {
        if (nState & LVIS_FOCUSED)
            m_nFocus = nItem;
        else if (m_nFocus == nItem)
            m_nFocus = -1;
    }
    viewport()->update();
    const UINT after = State(nItem, LVIS_SELECTED | LVIS_FOCUSED);
    if ((before ^ after) & LVIS_SELECTED) AnnounceListSelection(this);
    if ((after & ~before) & LVIS_FOCUSED) AnnounceListFocus(this);
    return true;
}

int ListView::SelectedCount() const {
    return static_cast<int>(std::count_if(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.bSelected; }));
}

int ListView::NextItem(int nItem, int nFlags) const {
    // The search starts after nItem, so -1 starts at row 0. With both flags a row must be selected
    // and focused; with neither, the next row is returned.
    for (int i = std::max(0, nItem + 1); i < Count(); ++i) {
        if ((nFlags & LVNI_SELECTED) && !m_rows[i].bSelected) continue;
        if ((nFlags & LVNI_FOCUSED) && m_nFocus != i) continue;
        return i;
    }
    return -1;
}

void ListView::SelectOnly(int nItem) {
    for (int i = 0; i < Count(); ++i) m_rows[i].bSelected = (i == nItem);
}

// The row height is one pixel more than the font's line height; scrolling, hit testing and
// painting all step by it.
int ListView::RowHeight() const { return QFontMetrics(font()).height() + 1; }

int ListView::TopRow() const { return verticalScrollBar()->value(); }

int ListView::HorizontalPos() const { return horizontalScrollBar()->value(); }

int ListView::VisibleRows() const { return std::max(1, viewport()->height() / RowHeight()); }

RECT ListView::RowRect(int nItem) const {
    // Coordinates are the viewport's: with TopRow 10 and 17-pixel rows, row 12 spans y 34 to 51. x
    // starts left of 0 by the horizontal scroll and runs the header's full length.
    LONG top = (nItem - TopRow()) * RowHeight();
    LONG left = -HorizontalPos();
    return {left, top, left + m_header->length(), top + RowHeight()};
}

int ListView::HitTest(const QPoint& pt) const {
    if (pt.y() < 0) return -1;
    // A point below the last row, or left or right of all the columns, hits nothing.
    int row = TopRow() + pt.y() / RowHeight();
    int x = pt.x() + HorizontalPos();
    if (row >= Count() || x < 0 || x >= m_header->length()) return -1;
    return row;
}

void ListView::Relayout() {
    int headerHeight = m_header->sizeHint().height();
    // The header sits in the scroll area's top margin, just above the viewport, and has to be
    // placed by hand whenever that margin or the viewport changes.
    setViewportMargins(0, headerHeight, 0, 0);
    QRect vg = viewport()->geometry();
    m_header->setGeometry(vg.left(), vg.top() - headerHeight, vg.width(), headerHeight);
    QScrollBar* h = horizontalScrollBar();
    h->setRange(0, std::max(0, m_header->length() - vg.width()));
    h->setPageStep(vg.width());
    h->setSingleStep(std::max(1, QFontMetrics(font()).averageCharWidth()));
    QScrollBar* v = verticalScrollBar();
    // The vertical range is in rows: 100 rows with 20 visible give 0 to 80, so the last page ends
    // on the last row.
    v->setRange(0, std::max(0, Count() - VisibleRows()));
    v->setPageStep(VisibleRows());
    v->setSingleStep(1);
    m_header->setOffset(h->value());
}

void ListView::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    Relayout();
}

void ListView::scrollContentsBy(int, int) {
    // The deltas are unused, because painting works every row out from the scroll bars' values.
    m_header->setOffset(HorizontalPos());
    viewport()->update();
}

// Each visible row goes to the window that draws it: WM_DRAWITEM to the
// parent, which hands it to the list's object.
void ListView::paintEvent(QPaintEvent*) {
    // Handling WM_DRAWITEM can destroy the list; the loop stops once the pointer clears.
    QPointer<ListView> self(this);
    QPainter p(viewport());
    p.setFont(font());
    HWND hSelf = HandleOf(this);
    UINT nID = hSelf ? static_cast<UINT>(hSelf->id) : 0;
    bool bFocus = hasFocus();
    // Rows are drawn from the top row for as long as their top edge lies inside the viewport, so a
    // partly visible last row is drawn too.
    for (int i = TopRow(); self && i < Count() && (i - TopRow()) * RowHeight() < viewport()->height(); ++i) {
        // Each row gets a new device context, set to the palette's text and base colours in
        // transparent mode.
        CPainterDC dc(p);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(FromQColor(palette().color(QPalette::Active, QPalette::Text)));
        dc.SetBkColor(FromQColor(palette().color(QPalette::Active, QPalette::Base)));
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_LISTVIEW;
        dis.CtlID = nID;
        dis.itemID = static_cast<UINT>(i);
        dis.itemAction = ODA_DRAWENTIRE;
        // Selection and focus are shown only while the list has the keyboard focus; in an
        // unfocused list every row arrives plain.
        if (bFocus && m_rows[i].bSelected) dis.itemState |= ODS_SELECTED;
        if (bFocus && m_nFocus == i) dis.itemState |= ODS_FOCUS;
        dis.hwndItem = hSelf;
        dis.hDC = dc.GetSafeHdc();
        dis.rcItem = RowRect(i);
        dis.itemData = static_cast<UINT_PTR>(m_rows[i].lParam);
        // The painter's state is saved around the parent's drawing, and restored only if the list
        // still exists.
        p.save();
        SendTo(parentWidget(), WM_DRAWITEM, nID, reinterpret_cast<LPARAM>(&dis));
        if (self) p.restore();
    }
}

LRESULT ListView::Notify(UINT code, int nItem, const QPoint& pt) {
    HWND hSelf = HandleOf(this);
    NMITEMACTIVATE nm{};
    nm.hdr.hwndFrom = hSelf;
    nm.hdr.idFrom = hSelf ? static_cast<UINT_PTR>(hSelf->id) : 0;
    nm.hdr.code = code;
    nm.iItem = nItem;
    nm.iSubItem = 0;
    int x = pt.x() + HorizontalPos();
    // The sub-item is the column whose span holds x in content coordinates: with widths 100 and
    // 50, x 120 gives 1. A point past every column stays 0.
    for (int c = 0, left = 0; c < ColumnCount(); left += ColumnWidth(c), ++c)
        if (x >= left && x < left + ColumnWidth(c)) nm.iSubItem = c;
    // ptAction is in the list widget's own coordinates, which include the header above the
    // viewport.
    QPoint client = viewport()->mapTo(this, pt);
    nm.ptAction = {client.x(), client.y()};
    return SendTo(parentWidget(), WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

void ListView::AskForContextMenu(const QPoint* pGlobal) {
    HWND hSelf = HandleOf(this);
    // With no point the position is (-1, -1), which WM_CONTEXTMENU reads as a request from the
    // keyboard. The message goes to the list itself, with its own handle.
    LPARAM at = pGlobal ? MAKELPARAM(pGlobal->x(), pGlobal->y()) : MAKELPARAM(-1, -1);
    SendTo(this, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hSelf), at);
}

// A right click selects and focuses the row under it, as a left click does,
// but below the rows it keeps the selection: it is about what is selected.
// When the button comes up, a row hears of it as NM_RCLICK; when the parent
// leaves that unanswered, or beside the rows, the list asks for its context
// menu, as the system's list does.
void ListView::mousePressEvent(QMouseEvent* e) {
    bool bLeft = e->button() == Qt::LeftButton;
    if (!bLeft && e->button() != Qt::RightButton) return;
    setFocus(Qt::MouseFocusReason);
    int row = HitTest(e->position().toPoint());
    if (row >= 0) {
        SelectOnly(row);
        m_nFocus = row;
        AnnounceListFocus(this);
    } else if (bLeft) {
        SelectOnly(-1);
    }
    AnnounceListSelection(this);
    viewport()->update();
    // The pending flags make a release count only after a press this list saw.
    if (bLeft)
        m_bClickPending = true;
    else
        m_bRightClickPending = true;
}

void ListView::mouseReleaseEvent(QMouseEvent* e) {
    QPoint pt = e->position().toPoint();
    if (e->button() == Qt::RightButton && m_bRightClickPending) {
        m_bRightClickPending = false;
        QPointer<ListView> self(this);
        int row = HitTest(pt);
        // A nonzero answer to NM_RCLICK means the parent has handled the click, so no context menu
        // is asked for. The parent's handling may also destroy the list.
        if (row >= 0 && Notify(NM_RCLICK, row, pt) != 0) return;
        if (!self) return;
        QPoint global = viewport()->mapToGlobal(pt);
        AskForContextMenu(&global);
        return;
    }
    if (e->button() != Qt::LeftButton || !m_bClickPending) return;
    m_bClickPending = false;
    // A click beside the rows is still reported, with item -1.
    Notify(NM_CLICK, HitTest(pt), pt);
}

// The toolkit's own request (a press of the right button, the menu key on
// some systems) is left aside: the list asks on its own, from the button's
// release and from the keys, once.
void ListView::contextMenuEvent(QContextMenuEvent* e) { e->accept(); }

void ListView::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // Clearing the flag keeps the release that ends a double click from also sending NM_CLICK.
    m_bClickPending = false;
    QPoint pt = e->position().toPoint();
    Notify(NM_DBLCLK, HitTest(pt), pt);
}

void ListView::MoveTo(int nItem) {
    if (Count() == 0) return;
    // Targets outside the rows are clamped, so paging past either end lands on the first or last
    // row; an empty list is left alone.
    nItem = std::clamp(nItem, 0, Count() - 1);
    SelectOnly(nItem);
    m_nFocus = nItem;
    EnsureVisible(nItem);
    viewport()->update();
    AnnounceListSelection(this);
    AnnounceListFocus(this);
}

void ListView::EnsureVisible(int nItem) {
    QScrollBar* v = verticalScrollBar();
    // Scrolls only as far as needed: with 20 rows visible from row 10, row 35 moves the top to 16,
    // making it the last visible row.
    if (nItem < v->value())
        v->setValue(nItem);
    else if (nItem >= v->value() + VisibleRows())
        v->setValue(nItem - VisibleRows() + 1);
}

// Every key goes to the parent as LVN_KEYDOWN first; then the list moves
// its selection.
void ListView::keyPressEvent(QKeyEvent* e) {
    QPointer<ListView> self(this);
    // Keys with no virtual-key code are not sent to the parent. The parent's handling may destroy
    // the list.
    if (WORD vk = VirtualKey(e->key())) {
        HWND hSelf = HandleOf(this);
        NMLVKEYDOWN nm{};
        nm.hdr.hwndFrom = hSelf;
        nm.hdr.idFrom = hSelf ? static_cast<UINT_PTR>(hSelf->id) : 0;
        nm.hdr.code = LVN_KEYDOWN;
        nm.wVKey = vk;
        nm.flags = 0;
        SendTo(parentWidget(), WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
        if (!self) return;
    }
    // The menu key and Shift+F10 ask for the context menu of what is
    // selected, as the system's default handling of them does.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if ((e->key() == Qt::Key_Menu && mods == Qt::NoModifier) ||
        (e->key() == Qt::Key_F10 && mods == Qt::ShiftModifier)) {
        AskForContextMenu(nullptr);
        return;
    }
    // With no focus (-1), Up and Down both land on row 0, and the page keys count from row 0.
    int focus = m_nFocus;
    switch (e->key()) {
        case Qt::Key_Up:
            MoveTo(focus < 0 ? 0 : focus - 1);
            break;
        case Qt::Key_Down:
            MoveTo(focus + 1);
            break;
        case Qt::Key_Home:
            MoveTo(0);
            break;
        case Qt::Key_End:
            MoveTo(Count() - 1);
            break;
        case Qt::Key_PageUp:
            // A page is one row less than the visible count: with 20 rows visible, PageDown from
            // row 5 goes to row 24.
            MoveTo(std::max(0, focus) - (VisibleRows() - 1));
            break;
        case Qt::Key_PageDown:
            MoveTo(std::max(0, focus) + (VisibleRows() - 1));
            break;
        case Qt::Key_Space:
            if (focus >= 0) MoveTo(focus);
            break;
        case Qt::Key_Left:
            horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
            break;
        case Qt::Key_Right:
            horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            break;
        default:
            // Unhandled keys go on to the parent widget, as the toolkit passes unaccepted key
            // events up.
            e->ignore();
            break;
    }
}

void ListView::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    // The repaint is needed because rows show selection and focus only while the list has the
    // focus.
    viewport()->update();
    AnnounceListFocus(this);
}

void ListView::focusOutEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusOutEvent(e);
    viewport()->update();
}

}  // namespace ui
