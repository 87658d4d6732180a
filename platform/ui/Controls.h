// The controls of the dialogs: the edit box, the check box and the report
// list. Push buttons, labels, the static icon and the up-down control have no class of
// their own: they work without code of the program (a push button sends
// WM_COMMAND BN_CLICKED to its dialog). The texts and states live in the
// controls; these objects only reach them.
#pragma once

#include "platform/ui/Styles.h"
#include "platform/ui/Wnd.h"

class CEdit : public CWnd {
public:
    // The most code page 932 bytes that typing or pasting may leave in the
    // box; 0 lifts the limit. Texts set by the program are not cut.
    void LimitText(int nChars = 0);
    void SetLimitText(UINT nMax) { LimitText(static_cast<int>(nMax)); }
    UINT GetLimitText() const;
    void SetSel(int nStartChar, int nEndChar);
};

// A button; for a check box, its check (BST_CHECKED or BST_UNCHECKED).
class CButton : public CWnd {
public:
    int GetCheck() const;
    void SetCheck(int nCheck);
};

// A report list of single selection whose rows its class draws: DrawItem is
// called for every row that needs drawing. Rows are addressed by index,
// cells by row and subitem.
class CListCtrl : public CWnd {
public:
    int InsertColumn(int nCol, const LVCOLUMN* pColumn);
    int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    int GetColumnWidth(int nCol) const;
    BOOL SetColumnWidth(int nCol, int cx);
    // The parts of the column that pColumn->mask asks for: LVCF_TEXT (the
    // heading into pszText, at most cchTextMax bytes with the NUL) and
    // LVCF_WIDTH. FALSE for a column that does not exist.
    BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const;

    // Returns the new row's index, or -1.
    int InsertItem(const LVITEM* pItem);
    int InsertItem(int nItem, LPCTSTR lpszItem);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    CString GetItemText(int nItem, int nSubItem) const;
    LPARAM GetItemData(int nItem) const;
    // LVIS_SELECTED and LVIS_FOCUSED.
    UINT GetItemState(int nItem, UINT nMask) const;
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    UINT GetSelectedCount() const;
    // The next row after nItem (-1: from the first) with the flags
    // (LVNI_ALL, LVNI_SELECTED), or -1.
    int GetNextItem(int nItem, int nFlags) const;
    // SB_HORZ: the horizontal scroll position in pixels; SB_VERT: the top row.
    int GetScrollPos(int nBar) const;
    // Scrolls by cx pixels across and cy pixels down (whole rows), within
    // the ends.
    BOOL Scroll(CSize size);
    // LVIR_BOUNDS: the row's rectangle across all columns, in the list's
    // client coordinates (below the heading, moved by the scrolling). FALSE
    // for a row that does not exist.
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
    // How many whole rows the list shows at once.
    int GetCountPerPage() const;

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

    // The list's own messages (LVM_GETITEMCOUNT) when the map leaves them.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // Takes WM_DRAWITEM, which the list sends its parent, to DrawItem.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
