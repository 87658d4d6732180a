/*
 * Turns calls on the edit box, the check box and the report list objects into control messages
 * sent through ui::SendControlMessage, so each object only reaches state the control itself keeps.
 * Most wrappers rely on Send to give 0 for a handle that is not a window, and some also check
 * first so they can return -1 instead. CopyText copies a CString's code page 932 bytes into a
 * caller's buffer without splitting a double-byte character. For owner drawing, OnChildNotify
 * takes the reflected WM_DRAWITEM to the virtual DrawItem that a derived class overrides.
 */
#include "platform/ui/Controls.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/base/CodePage.h"
#include "platform/ui/Backend.h"

namespace {

// Wrappers without their own IsWindow check therefore report 0, FALSE or an empty result on a
// destroyed or never-bound control.
LRESULT Send(HWND hCtl, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return IsWindow(hCtl) ? ui::SendControlMessage(hCtl, message, wParam, lParam) : 0;
}

template <class T>
LPARAM Ptr(T* p) {
    return reinterpret_cast<LPARAM>(p);
}

}  // namespace

// Returns the byte count without the NUL. It writes nothing and returns 0 for a null buffer or a
// size of 0 or less. Example: the bytes 'a' plus one double-byte character with cchTextMax 3 give
// nMax 2. 'a' advances n to 1, the lead byte would need bytes 1 and 2, which passes nMax, so only
// "a" is copied and 1 is returned.
int ui::CopyText(const CString& text, LPTSTR pszText, int cchTextMax) {
    if (!pszText || cchTextMax <= 0) return 0;
    const std::string& bytes = text.Bytes();
    const size_t nMax = std::min(bytes.size(), static_cast<size_t>(cchTextMax - 1));
    size_t n = 0;
    while (n < nMax) {
        // A lead byte that is the very last byte of the text has no second byte, so it counts as
        // one byte.
        const size_t nChar = cp932::IsLeadByte(static_cast<unsigned char>(bytes[n])) && n + 1 < bytes.size() ? 2 : 1;
        if (n + nChar > nMax) break;
        n += nChar;
    }
    std::memcpy(pszText, bytes.data(), n);
    pszText[n] = '\0';
    return static_cast<int>(n);
}

// ---- CButton ----

int CButton::GetCheck() const { return static_cast<int>(Send(m_hWnd, BM_GETCHECK)); }
// The check state travels in wParam. lParam stays 0.
void CButton::SetCheck(int nCheck) { Send(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(nCheck)); }

// ---- CEdit ----

void CEdit::LimitText(int nChars) { Send(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(nChars > 0 ? nChars : 0)); }
// Send gives 0 when there is no control, which is also the value LimitText uses to mean no limit.
UINT CEdit::GetLimitText() const { return static_cast<UINT>(Send(m_hWnd, EM_GETLIMITTEXT)); }
// The start goes in wParam and the end in lParam, matching EM_SETSEL.
void CEdit::SetSel(int nStartChar, int nEndChar) { Send(m_hWnd, EM_SETSEL, static_cast<WPARAM>(nStartChar), nEndChar); }

// ---- CListCtrl ----

int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn) {
    // -1 matches the result of a failed insert, so callers test a single value.
    if (!IsWindow(m_hWnd) || !pColumn) return -1;
    return static_cast<int>(Send(m_hWnd, LVM_INSERTCOLUMN, static_cast<WPARAM>(nCol), Ptr(pColumn)));
}

// Text and format are always set. Width and subitem are added to the mask only when they are not
// -1, so the defaults leave both to the control.
int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
    LVCOLUMN column = {};
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.pszText = const_cast<LPTSTR>(lpszColumnHeading);
    column.fmt = nFormat;
    if (nWidth != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = nWidth;
    }
    if (nSubItem != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &column);
}

int CListCtrl::GetColumnWidth(int nCol) const {
    return static_cast<int>(Send(m_hWnd, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(nCol)));
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
    // The width travels in the low word of lParam.
    return Send(m_hWnd, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nCol), MAKELPARAM(cx, 0)) != 0;
}

BOOL CListCtrl::GetColumn(int nCol, LVCOLUMN* pColumn) const {
    return pColumn && Send(m_hWnd, LVM_GETCOLUMN, static_cast<WPARAM>(nCol), Ptr(pColumn)) != 0;
}

int CListCtrl::InsertItem(const LVITEM* pItem) {
    // Only rows can be inserted here. A cell's text goes in afterwards through SetItemText, so a
    // nonzero iSubItem is refused with -1.
    if (!IsWindow(m_hWnd) || !pItem || pItem->iSubItem != 0) return -1;
    return static_cast<int>(Send(m_hWnd, LVM_INSERTITEM, 0, Ptr(pItem)));
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem) {
    LVITEM item = {};
    item.mask = LVIF_TEXT;
    item.iItem = nItem;
    item.pszText = const_cast<LPTSTR>(lpszItem);
    return InsertItem(&item);
}

BOOL CListCtrl::DeleteItem(int nItem) { return Send(m_hWnd, LVM_DELETEITEM, static_cast<WPARAM>(nItem)) != 0; }
BOOL CListCtrl::DeleteAllItems() { return Send(m_hWnd, LVM_DELETEALLITEMS) != 0; }
int CListCtrl::GetItemCount() const { return static_cast<int>(Send(m_hWnd, LVM_GETITEMCOUNT)); }

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText) {
    LVITEM item = {};
    item.iSubItem = nSubItem;
    // A null text is sent as an empty one, which clears the cell.
    item.pszText = const_cast<LPTSTR>(lpszText ? lpszText : "");
    return Send(m_hWnd, LVM_SETITEMTEXT, static_cast<WPARAM>(nItem), Ptr(&item)) != 0;
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
    if (!IsWindow(m_hWnd)) return CString();
    // Asked again with room to spare until the whole text fits.
    for (std::string text(256, '\0');; text.resize(text.size() * 2)) {
        LVITEM item = {};
        item.iSubItem = nSubItem;
        item.pszText = text.data();
        item.cchTextMax = static_cast<int>(text.size());
        const int n = static_cast<int>(Send(m_hWnd, LVM_GETITEMTEXT, static_cast<WPARAM>(nItem), Ptr(&item)));
        // Any count within two bytes of the buffer size is treated as possibly cut off, so the
        // buffer doubles. Example: a 300-byte text gives at most 255 bytes into 256 slots, which
        // is not below 254, so it retries with 512 slots, gets 300, and 300 is below 510.
        if (n < static_cast<int>(text.size()) - 2) return CString(text.data(), n);
    }
}

LPARAM CListCtrl::GetItemData(int nItem) const {
    LVITEM item = {};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    // A failed query and a row whose stored value is 0 both return 0.
    return Send(m_hWnd, LVM_GETITEM, 0, Ptr(&item)) ? item.lParam : 0;
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
    return static_cast<UINT>(Send(m_hWnd, LVM_GETITEMSTATE, static_cast<WPARAM>(nItem), nMask));
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
    LVITEM item = {};
    item.state = nState;
    item.stateMask = nMask;
    return Send(m_hWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), Ptr(&item)) != 0;
}

UINT CListCtrl::GetSelectedCount() const { return static_cast<UINT>(Send(m_hWnd, LVM_GETSELECTEDCOUNT)); }

int CListCtrl::GetNextItem(int nItem, int nFlags) const {
    if (!IsWindow(m_hWnd)) return -1;
    // The flags go in the low word of lParam.
    return static_cast<int>(Send(m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(nItem), MAKELPARAM(nFlags, 0)));
}

int CListCtrl::GetScrollPos(int nBar) const {
    if (!IsWindow(m_hWnd)) return 0;
    // Vertically the position is the index of the top row, not pixels. Any other nBar is read as
    // horizontal.
    if (nBar == SB_VERT) return static_cast<int>(Send(m_hWnd, LVM_GETTOPINDEX));
    return ui::GetScrollPos(m_hWnd, SB_HORZ);
}

// cx travels in wParam and cy in lParam.
BOOL CListCtrl::Scroll(CSize size) { return Send(m_hWnd, LVM_SCROLL, static_cast<WPARAM>(size.cx), size.cy) != 0; }

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
    // Only LVIR_BOUNDS is served, and rows outside 0..count-1 are refused before any message is
    // sent.
    if (!IsWindow(m_hWnd) || !lpRect || nCode != LVIR_BOUNDS || nItem < 0 || nItem >= GetItemCount()) return FALSE;
    // LVM_GETITEMRECT reads the requested part from the rectangle's left field, so the code must
    // be put there first.
    lpRect->left = LVIR_BOUNDS;
    return Send(m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(nItem), Ptr(lpRect)) != 0;
}

int CListCtrl::GetCountPerPage() const { return static_cast<int>(Send(m_hWnd, LVM_GETCOUNTPERPAGE)); }

// The class that draws its rows overrides this.
void CListCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Every other reflected message keeps the base handling.
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    // Marks the draw as done for the sender.
    if (pResult) *pResult = TRUE;
    return TRUE;
}

LRESULT CListCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == LVM_GETITEMCOUNT) return GetItemCount();
    return CWnd::DefWindowProc(message, wParam, lParam);
}
