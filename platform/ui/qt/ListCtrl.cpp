/*
 * Passes each list-control call to the ui::ListView behind the control's handle, reading LVCOLUMN
 * and LVITEM fields only where their masks allow. When the handle has no list view behind it, each
 * method returns its failure value (-1, 0, FALSE or an empty string) and changes nothing. The view
 * counts vertical scroll in rows, and this code converts pixel amounts into rows. It also moves
 * rectangles from the viewport's coordinates into the control's.
 */
#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>
#include <cstring>

#include "platform/ui/Controls.h"
#include "platform/ui/qt/Handle.h"
#include "platform/ui/qt/Qt.h"
#include "platform/ui/qt/Widgets.h"

namespace {

// dynamic_cast yields null for a handle whose widget is some other kind, or that has no widget;
// every method below checks for that first.
ui::ListView* ListOf(HWND hWnd) { return dynamic_cast<ui::ListView*>(WidgetOf(hWnd)); }

}  // namespace

int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn) {
    ui::ListView* v = ListOf(m_hWnd);
    if (!v || !pColumn) return -1;
    CString heading = (pColumn->mask & LVCF_TEXT) && pColumn->pszText ? CString(pColumn->pszText) : CString();
    int nFormat = (pColumn->mask & LVCF_FMT) ? pColumn->fmt : LVCFMT_LEFT;
    int nWidth = (pColumn->mask & LVCF_WIDTH) ? pColumn->cx : 0;
    // Fields outside the mask take defaults: empty text, left alignment, width 0, and a sub-item
    // equal to the column's own index.
    int nSubItem = (pColumn->mask & LVCF_SUBITEM) ? pColumn->iSubItem : nCol;
    return v->InsertColumn(nCol, heading, nFormat, nWidth, nSubItem);
}

int CListCtrl::GetColumnWidth(int nCol) const {
    ui::ListView* v = ListOf(m_hWnd);
    return v ? v->ColumnWidth(nCol) : 0;
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
    ui::ListView* v = ListOf(m_hWnd);
    return v && v->SetColumnWidth(nCol, cx);
}

BOOL CListCtrl::GetColumn(int nCol, LVCOLUMN* pColumn) const {
    ui::ListView* v = ListOf(m_hWnd);
    // Only the width and the heading are filled in; any other masked field is left as the caller
    // set it.
    if (!v || !pColumn || nCol < 0 || nCol >= v->ColumnCount()) return FALSE;
    if (pColumn->mask & LVCF_WIDTH) pColumn->cx = v->ColumnWidth(nCol);
    if ((pColumn->mask & LVCF_TEXT) && pColumn->pszText && pColumn->cchTextMax > 0) {
        CString heading = FromQ(v->Header()->model()->headerData(nCol, Qt::Horizontal).toString());
        // At most cchTextMax - 1 characters are copied, then a terminator: with cchTextMax 4, a
        // heading of "Size" comes back as "Siz".
        size_t n = std::min(static_cast<size_t>(heading.GetLength()), static_cast<size_t>(pColumn->cchTextMax - 1));
        std::memcpy(pColumn->pszText, static_cast<LPCTSTR>(heading), n);
        pColumn->pszText[n] = '\0';
    }
    return TRUE;
}

int CListCtrl::InsertItem(const LVITEM* pItem) {
    ui::ListView* v = ListOf(m_hWnd);
    // Only whole rows can be inserted. Without LVIF_STATE the state mask is 0, so pItem->state is
    // ignored.
    if (!v || !pItem || pItem->iSubItem != 0) return -1;
    CString text = (pItem->mask & LVIF_TEXT) && pItem->pszText ? CString(pItem->pszText) : CString();
    LPARAM lParam = (pItem->mask & LVIF_PARAM) ? pItem->lParam : 0;
    UINT nStateMask = (pItem->mask & LVIF_STATE) ? pItem->stateMask : 0;
    return v->InsertItem(pItem->iItem, text, lParam, pItem->state, nStateMask);
}

BOOL CListCtrl::DeleteItem(int nItem) {
    ui::ListView* v = ListOf(m_hWnd);
    return v && v->DeleteItem(nItem);
}

BOOL CListCtrl::DeleteAllItems() {
    ui::ListView* v = ListOf(m_hWnd);
    if (!v) return FALSE;
    v->DeleteAllItems();
    return TRUE;
}

int CListCtrl::GetItemCount() const {
    ui::ListView* v = ListOf(m_hWnd);
    return v ? v->Count() : 0;
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText) {
    ui::ListView* v = ListOf(m_hWnd);
    return v && v->SetText(nItem, nSubItem, CString(lpszText));
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
    ui::ListView* v = ListOf(m_hWnd);
    return v ? v->Text(nItem, nSubItem) : CString();
}

LPARAM CListCtrl::GetItemData(int nItem) const {
    ui::ListView* v = ListOf(m_hWnd);
    return v ? v->Param(nItem) : 0;
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
    ui::ListView* v = ListOf(m_hWnd);
    return v ? v->State(nItem, nMask) : 0;
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
    ui::ListView* v = ListOf(m_hWnd);
    return v && v->SetState(nItem, nState, nMask);
}

UINT CListCtrl::GetSelectedCount() const {
    ui::ListView* v = ListOf(m_hWnd);
    return v ? static_cast<UINT>(v->SelectedCount()) : 0;
}

int CListCtrl::GetNextItem(int nItem, int nFlags) const {
    ui::ListView* v = ListOf(m_hWnd);
    return v ? v->NextItem(nItem, nFlags) : -1;
}

int CListCtrl::GetScrollPos(int nBar) const {
    ui::ListView* v = ListOf(m_hWnd);
    if (!v) return 0;
    // Any bar other than SB_HORZ reads the vertical bar, which counts rows, not pixels.
    return nBar == SB_HORZ ? v->HorizontalPos() : v->TopRow();
}

BOOL CListCtrl::Scroll(CSize size) {
    ui::ListView* v = ListOf(m_hWnd);
    if (!v) return FALSE;
    v->horizontalScrollBar()->setValue(v->horizontalScrollBar()->value() + size.cx);
    // The vertical amount in pixels becomes whole rows, rounded toward zero: 40 pixels with
    // 17-pixel rows scroll 2 rows, and less than one row scrolls none. The scroll bars clamp each
    // value to their range.
    v->verticalScrollBar()->setValue(v->verticalScrollBar()->value() + size.cy / v->RowHeight());
    return TRUE;
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
    ui::ListView* v = ListOf(m_hWnd);
    // Only the whole-row rectangle is supported; any other code, or a row out of range, fails.
    if (!v || !lpRect || nCode != LVIR_BOUNDS || nItem < 0 || nItem >= v->Count()) return FALSE;
    RECT rc = v->RowRect(nItem);
    // RowRect is in viewport coordinates. Adding the viewport's offset inside the list, which
    // includes the header above it, gives the control's client coordinates.
    QPoint origin = v->viewport()->mapTo(v, QPoint(0, 0));
    *lpRect = {rc.left + origin.x(), rc.top + origin.y(), rc.right + origin.x(), rc.bottom + origin.y()};
    return TRUE;
}

int CListCtrl::GetCountPerPage() const {
    ui::ListView* v = ListOf(m_hWnd);
    // This counts whole rows only, rounded down, so a viewport shorter than one row gives 0.
    return v ? v->viewport()->height() / v->RowHeight() : 0;
}
