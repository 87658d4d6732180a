#include "platform/ui/Controls.h"

#include "platform/ui/qt/Handle.h"
#include "platform/ui/qt/Widgets.h"

namespace {

ui::EditBox* EditOf(HWND hWnd) { return dynamic_cast<ui::EditBox*>(WidgetOf(hWnd)); }
ui::ListView* ListOf(HWND hWnd) { return dynamic_cast<ui::ListView*>(WidgetOf(hWnd)); }

}  // namespace

// ---- CEdit ----

void CEdit::LimitText(int nChars) {
    if (ui::EditBox* e = EditOf(m_hWnd)) e->SetByteLimit(nChars > 0 ? nChars : 0);
}

UINT CEdit::GetLimitText() const {
    ui::EditBox* e = EditOf(m_hWnd);
    if (!e) return 0;
    return e->ByteLimit() > 0 ? static_cast<UINT>(e->ByteLimit()) : 0x7FFFFFFE;
}

void CEdit::SetSel(int nStartChar, int nEndChar) {
    ui::EditBox* e = EditOf(m_hWnd);
    if (!e) return;
    if (nStartChar < 0) {
        e->deselect();
        return;
    }
    int end = nEndChar < 0 ? e->text().size() : nEndChar;
    e->setSelection(nStartChar, end - nStartChar);
}

// ---- CListCtrl ----

int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn) {
    ui::ListView* v = ListOf(m_hWnd);
    if (!v || !pColumn) return -1;
    CString heading = (pColumn->mask & LVCF_TEXT) && pColumn->pszText ? CString(pColumn->pszText) : CString();
    int nFormat = (pColumn->mask & LVCF_FMT) ? pColumn->fmt : LVCFMT_LEFT;
    int nWidth = (pColumn->mask & LVCF_WIDTH) ? pColumn->cx : 0;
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

int CListCtrl::InsertItem(const LVITEM* pItem) {
    ui::ListView* v = ListOf(m_hWnd);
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
    return nBar == SB_HORZ ? v->HorizontalPos() : v->TopRow();
}

