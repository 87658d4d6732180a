#include "shell/WatchListCtrl.h"

#include "platform/ui/Dc.h"
#include "platform/ui/Menu.h"
#include "res/resource.h"

// clang-format off
BEGIN_MESSAGE_MAP(CWatchListCtrl, CListCtrl)
    ON_NOTIFY_REFLECT(NM_CLICK, &CWatchListCtrl::OnItemClick)
    ON_NOTIFY_REFLECT(LVN_KEYDOWN, &CWatchListCtrl::OnListKeyDown)
    ON_NOTIFY_REFLECT(NM_DBLCLK, &CWatchListCtrl::OnItemDblClick)
    ON_NOTIFY_REFLECT(NM_RCLICK, &CWatchListCtrl::OnItemRightClick)
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()
// clang-format on

int CWatchListCtrl::AddColumn(LPCTSTR lpszHeading, int nColumn, int nWidth, int nFormat) {
    LVCOLUMN lvc = {};
    lvc.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    lvc.fmt = nFormat;
    lvc.cx = nWidth * static_cast<int>(GetDpiForWindow(m_hWnd)) / USER_DEFAULT_SCREEN_DPI;
    lvc.pszText = const_cast<LPTSTR>(lpszHeading);
    return InsertColumn(nColumn, &lvc);
}

BOOL CWatchListCtrl::InsertCell(LPCTSTR lpszText, int nRow, int nColumn, LPARAM lParam) {
    if (nColumn != 0) return SetItemText(nRow, nColumn, lpszText);
    LVITEM lvi = {};
    lvi.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
    lvi.iItem = nRow;
    lvi.iSubItem = 0;
    lvi.pszText = const_cast<LPTSTR>(lpszText);
    lvi.lParam = lParam;
    lvi.state = LVIS_SELECTED | LVIS_FOCUSED;
    lvi.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    return InsertItem(&lvi) != -1;
}

// Selection colours only for a row that is exactly selected and focused; the
// cells follow the current column widths and the horizontal scroll.
void CWatchListCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    int nItem = static_cast<int>(lpDrawItemStruct->itemID);
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect rcItem(lpDrawItemStruct->rcItem);
    int nScroll = GetScrollPos(SB_HORZ);

    if (lpDrawItemStruct->itemState == (ODS_SELECTED | ODS_FOCUS)) {
        pDC->FillRect(rcItem, GetSysColor(COLOR_HIGHLIGHT));
        pDC->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        pDC->FillRect(rcItem, GetSysColor(COLOR_WINDOW));
        pDC->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    }

    CRect rcCell(rcItem.left, rcItem.top, GetColumnWidth(0) - nScroll, rcItem.bottom);
    for (int nColumn = 0; nColumn < 3; ++nColumn) {
        if (nColumn > 0) {
            rcCell.left = rcCell.right;
            rcCell.right = rcCell.left + GetColumnWidth(nColumn);
        }
        CString strText = GetItemText(nItem, nColumn);
        pDC->DrawText(strText, strText.GetLength(), rcCell, 0);
    }
}

IWatchListOwner* CWatchListCtrl::Owner() const { return dynamic_cast<IWatchListOwner*>(GetParent()); }

void CWatchListCtrl::OnItemClick(NMHDR*, LRESULT* pResult) { *pResult = 0; }

void CWatchListCtrl::OnListKeyDown(NMHDR* pNMHDR, LRESULT* pResult) {
    const NMLVKEYDOWN* pKey = reinterpret_cast<NMLVKEYDOWN*>(pNMHDR);
    IWatchListOwner* pOwner = Owner();
    if (pKey->wVKey == VK_DELETE && pOwner != nullptr) pOwner->DeleteSelected();
    *pResult = 0;
}

void CWatchListCtrl::OnItemDblClick(NMHDR* pNMHDR, LRESULT* pResult) {
    const NMITEMACTIVATE* pItem = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR);
    IWatchListOwner* pOwner = Owner();
    if (pItem->iItem != -1 && pOwner != nullptr) pOwner->EditEntry(pItem->iItem);
    *pResult = 0;
}

void CWatchListCtrl::ShowRowMenu(int nRow, POINT ptClient) {
    IWatchListOwner* pOwner = Owner();
    CMenu menu;
    if (pOwner == nullptr || !menu.LoadMenu(IDR_ROW_MENU)) return;
    CMenu* pPopup = menu.GetSubMenu(0);
    if (pPopup == nullptr) return;
    pPopup->EnableMenuItem(ID_ROW_DIFF, MF_BYCOMMAND | (pOwner->HasPreviousVersion(nRow) ? MF_ENABLED : MF_GRAYED));
    ClientToScreen(&ptClient);
    pPopup->TrackPopupMenu(0, ptClient.x, ptClient.y, GetParent());
}

// The row was selected by the press; the menu opens where the button came
// up. Taking the click keeps the list from asking again with WM_CONTEXTMENU.
void CWatchListCtrl::OnItemRightClick(NMHDR* pNMHDR, LRESULT* pResult) {
    const NMITEMACTIVATE* pItem = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR);
    *pResult = 0;
    if (pItem->iItem == -1) return;
    ShowRowMenu(pItem->iItem, pItem->ptAction);
    *pResult = 1;
}

// Only the keyboard's request: a click reaches the rows as NM_RCLICK, and
// one beside them opens nothing. The menu belongs to the focused row when
// it is selected, and opens on that row.
void CWatchListCtrl::OnContextMenu(CWnd*, CPoint point) {
    if (point.x != -1 || point.y != -1) return;
    int nRow = GetNextItem(-1, LVNI_FOCUSED | LVNI_SELECTED);
    CRect rcRow;
    if (nRow == -1 || !GetItemRect(nRow, rcRow, LVIR_BOUNDS)) return;
    ShowRowMenu(nRow, POINT{rcRow.left > 0 ? rcRow.left : 0, (rcRow.top + rcRow.bottom) / 2});
}
