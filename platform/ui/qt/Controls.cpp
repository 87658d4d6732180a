// The controls' own messages, answered by the toolkit's widgets.
#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/base/CodePage.h"
#include "platform/ui/Backend.h"
#include "platform/ui/qt/Handle.h"
#include "platform/ui/qt/Qt.h"
#include "platform/ui/qt/Widgets.h"

namespace {

// These helpers give null when the handle's widget is not of that type, which lets
// SendControlMessage try each type in turn.
ui::ListView* ListOf(HWND hWnd) { return dynamic_cast<ui::ListView*>(WidgetOf(hWnd)); }
ui::EditBox* EditOf(HWND hWnd) { return dynamic_cast<ui::EditBox*>(WidgetOf(hWnd)); }
ui::CheckBox* CheckOf(HWND hWnd) { return dynamic_cast<ui::CheckBox*>(WidgetOf(hWnd)); }

LRESULT CheckMessage(ui::CheckBox* c, UINT message, WPARAM wParam) {
    switch (message) {
        case BM_GETCHECK:
            return c->isChecked() ? BST_CHECKED : BST_UNCHECKED;
        case BM_SETCHECK:
            // Only BST_CHECKED checks the box; any other value unchecks it.
            c->setChecked(wParam == BST_CHECKED);
            return 0;
        default:
            return 0;
    }
}

LRESULT EditMessage(ui::EditBox* e, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case EM_LIMITTEXT:
            // The limit is handed on as a byte count.
            e->SetByteLimit(static_cast<int>(wParam));
            return 0;
        case EM_GETLIMITTEXT:
            // A limit of 0 or less is reported as the fixed value 0x7FFFFFFE.
            return e->ByteLimit() > 0 ? e->ByteLimit() : 0x7FFFFFFE;
        case EM_SETSEL: {
            const int start = static_cast<int>(wParam);
            // A negative start clears the selection.
            if (start < 0) {
                e->deselect();
                return 0;
            }
            // A negative end selects to the end of the text; the toolkit takes a length, so start
            // 2 and end 5 select 3 characters.
            const int end = lParam < 0 ? static_cast<int>(e->text().size()) : static_cast<int>(lParam);
            e->setSelection(start, end - start);
            return 0;
        }
        default:
            return 0;
    }
}

LRESULT ListMessage(ui::ListView* v, UINT message, WPARAM wParam, LPARAM lParam) {
    // wParam is the row index for item messages and the column index for column messages.
    const int nItem = static_cast<int>(wParam);
    auto* pItem = reinterpret_cast<LVITEM*>(lParam);
    switch (message) {
        case LVM_INSERTCOLUMN: {
            auto* pColumn = reinterpret_cast<const LVCOLUMN*>(lParam);
            CString heading = (pColumn->mask & LVCF_TEXT) && pColumn->pszText ? CString(pColumn->pszText) : CString();
            int nFormat = (pColumn->mask & LVCF_FMT) ? pColumn->fmt : LVCFMT_LEFT;
            int nWidth = (pColumn->mask & LVCF_WIDTH) ? pColumn->cx : 0;
            // Without LVCF_SUBITEM, the column's sub-item is its insert position.
            int nSubItem = (pColumn->mask & LVCF_SUBITEM) ? pColumn->iSubItem : nItem;
            return v->InsertColumn(nItem, heading, nFormat, nWidth, nSubItem);
        }
        case LVM_GETCOLUMN: {
            auto* pColumn = reinterpret_cast<LVCOLUMN*>(lParam);
            // An index outside the columns fails without touching the structure.
            if (nItem < 0 || nItem >= v->ColumnCount()) return FALSE;
            if (pColumn->mask & LVCF_WIDTH) pColumn->cx = v->ColumnWidth(nItem);
            if (pColumn->mask & LVCF_TEXT)
                ui::CopyText(FromQ(v->Header()->model()->headerData(nItem, Qt::Horizontal).toString()),
                             pColumn->pszText, pColumn->cchTextMax);
            return TRUE;
        }
        case LVM_GETCOLUMNWIDTH:
            return v->ColumnWidth(nItem);
        case LVM_SETCOLUMNWIDTH:
            // The low word goes through short, so a negative width keeps its sign.
            return v->SetColumnWidth(nItem, static_cast<short>(LOWORD(lParam)));
        case LVM_INSERTITEM: {
            CString text = (pItem->mask & LVIF_TEXT) && pItem->pszText ? CString(pItem->pszText) : CString();
            LPARAM lItemParam = (pItem->mask & LVIF_PARAM) ? pItem->lParam : 0;
            // Without LVIF_STATE the mask is 0, so the given state bits are not applied.
            UINT nStateMask = (pItem->mask & LVIF_STATE) ? pItem->stateMask : 0;
            return v->InsertItem(pItem->iItem, text, lItemParam, pItem->state, nStateMask);
        }
        case LVM_DELETEITEM:
            return v->DeleteItem(nItem);
        case LVM_DELETEALLITEMS:
            v->DeleteAllItems();
            return TRUE;
        case LVM_GETITEMCOUNT:
            return v->Count();
        case LVM_SETITEMTEXT:
            return v->SetText(nItem, pItem->iSubItem, CString(pItem->pszText));
        case LVM_GETITEMTEXT:
            // Reads the sub-item and the buffer from the structure and returns what CopyText
            // returns.
            return ui::CopyText(v->Text(nItem, pItem->iSubItem), pItem->pszText, pItem->cchTextMax);
        case LVM_GETITEM:
            // Only iItem is read and only lParam is filled, even if the mask asks for more.
            if (pItem->iItem < 0 || pItem->iItem >= v->Count()) return FALSE;
            if (pItem->mask & LVIF_PARAM) pItem->lParam = v->Param(pItem->iItem);
            return TRUE;
        case LVM_GETITEMSTATE:
            return v->State(nItem, static_cast<UINT>(lParam));
        case LVM_SETITEMSTATE:
            return v->SetState(nItem, pItem->state, pItem->stateMask);
        case LVM_GETSELECTEDCOUNT:
            return v->SelectedCount();
        case LVM_GETNEXTITEM:
            // Only the low word of lParam carries the search flags.
            return v->NextItem(nItem, static_cast<short>(LOWORD(lParam)));
        case LVM_GETTOPINDEX:
            return v->TopRow();
        case LVM_SCROLL:
            // The horizontal scroll moves by wParam pixels.
            v->horizontalScrollBar()->setValue(v->horizontalScrollBar()->value() + static_cast<int>(wParam));
            // The vertical bar is moved in rows here: lParam 45 with a row height of 20 scrolls 2
            // rows.
            v->verticalScrollBar()->setValue(v->verticalScrollBar()->value() +
                                             static_cast<int>(lParam) / v->RowHeight());
            return TRUE;
        case LVM_GETITEMRECT: {
            if (nItem < 0 || nItem >= v->Count()) return FALSE;
            RECT rc = v->RowRect(nItem);
            // RowRect is in viewport coordinates; adding the viewport's offset in the list moves
            // it below the header into the list's own coordinates.
            QPoint origin = v->viewport()->mapTo(v, QPoint(0, 0));
            *reinterpret_cast<RECT*>(lParam) = {rc.left + origin.x(), rc.top + origin.y(), rc.right + origin.x(),
                                                rc.bottom + origin.y()};
            return TRUE;
        }
        case LVM_GETCOUNTPERPAGE:
            // Only whole rows count: a viewport 205 high with rows of 20 gives 10.
            return v->viewport()->height() / v->RowHeight();
        default:
            return 0;
    }
}

}  // namespace

// Handles that are none of these three widgets return 0.
LRESULT ui::SendControlMessage(HWND hCtl, UINT message, WPARAM wParam, LPARAM lParam) {
    if (ui::ListView* v = ListOf(hCtl)) return ListMessage(v, message, wParam, lParam);
    if (ui::EditBox* e = EditOf(hCtl)) return EditMessage(e, message, wParam, lParam);
    if (ui::CheckBox* c = CheckOf(hCtl)) return CheckMessage(c, message, wParam);
    return 0;
}

int ui::GetScrollPos(HWND hWnd, int nBar) {
    ui::ListView* v = ListOf(hWnd);
    // Only a list's horizontal bar has a position; every other bar and widget gives 0.
    return v && nBar == SB_HORZ ? v->HorizontalPos() : 0;
}
