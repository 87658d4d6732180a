#include "platform/ui/Controls.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/base/CodePage.h"
#include "platform/ui/win32/Win32.h"

namespace {

// The control's own handling, past the layer's routing of its messages
// (which would come back to these functions).
LRESULT Call(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcW(ui::SuperProc(hWnd), hWnd, message, wParam, lParam);
}

}  // namespace

// ---- CEdit ----

namespace {

const wchar_t kByteLimit[] = L"ZandowaByteLimit";
const wchar_t kEditSuper[] = L"ZandowaEditSuper";

size_t Bytes(const std::wstring& s) { return cp932::FromUtf16(std::u16string(s.begin(), s.end())).size(); }

std::wstring TextOf(HWND hWnd) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hWnd)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(hWnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring ClipboardText(HWND hWnd) {
    std::wstring text;
    if (!OpenClipboard(hWnd)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (auto* p = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = p;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// The longest start of the text that takes at most nRoom bytes, never half
// of a character; a single-line box takes the first line only.
std::wstring Fit(const std::wstring& text, size_t nRoom) {
    std::wstring out;
    size_t used = 0;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == L'\r' || text[i] == L'\n') break;
        size_t n = (IS_HIGH_SURROGATE(text[i]) && i + 1 < text.size()) ? 2 : 1;
        std::wstring ch = text.substr(i, n);
        size_t bytes = Bytes(ch);
        if (used + bytes > nRoom) break;
        out += ch;
        used += bytes;
        i += n;
    }
    return out;
}

// The edit box's procedure while it has a limit in bytes: a typed character
// that would leave more code page 932 bytes than the limit is refused, and
// a paste is cut to what fits (the system's own limit counts characters).
LRESULT CALLBACK LimitedEditProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto super = reinterpret_cast<WNDPROC>(GetPropW(hWnd, kEditSuper));
    auto limit = static_cast<size_t>(reinterpret_cast<uintptr_t>(GetPropW(hWnd, kByteLimit)));
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(super));
        RemovePropW(hWnd, kEditSuper);
        RemovePropW(hWnd, kByteLimit);
        return CallWindowProcW(super, hWnd, message, wParam, lParam);
    }
    bool bTyped = message == WM_CHAR && wParam >= 0x20 && wParam != 0x7F;
    if (limit && (bTyped || message == WM_PASTE)) {
        std::wstring text = TextOf(hWnd);
        DWORD start = 0, end = 0;
        CallWindowProcW(super, hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        start = std::min<DWORD>(start, static_cast<DWORD>(text.size()));
        end = std::min<DWORD>(std::max(start, end), static_cast<DWORD>(text.size()));
        size_t kept = Bytes(text.substr(0, start)) + Bytes(text.substr(end));
        size_t room = kept < limit ? limit - kept : 0;
        std::wstring inserted = bTyped ? std::wstring(1, static_cast<wchar_t>(wParam)) : ClipboardText(hWnd);
        std::wstring fits = Fit(inserted, room);
        if (bTyped && fits.size() == inserted.size()) return CallWindowProcW(super, hWnd, message, wParam, lParam);
        if (!fits.empty()) CallWindowProcW(super, hWnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(fits.c_str()));
        if (fits.size() < inserted.size()) MessageBeep(MB_OK);
        return 0;
    }
    return CallWindowProcW(super, hWnd, message, wParam, lParam);
}

}  // namespace

void CEdit::LimitText(int nChars) {
    if (!::IsWindow(m_hWnd)) return;
    if (!GetPropW(m_hWnd, kEditSuper)) {
        LONG_PTR super = SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LimitedEditProc));
        SetPropW(m_hWnd, kEditSuper, reinterpret_cast<HANDLE>(super));
    }
    SetPropW(m_hWnd, kByteLimit, reinterpret_cast<HANDLE>(static_cast<uintptr_t>(nChars > 0 ? nChars : 0)));
    Call(m_hWnd, EM_LIMITTEXT, 0, 0);
}

UINT CEdit::GetLimitText() const {
    if (!::IsWindow(m_hWnd)) return 0;
    auto limit = reinterpret_cast<uintptr_t>(GetPropW(m_hWnd, kByteLimit));
    return limit ? static_cast<UINT>(limit) : 0x7FFFFFFE;
}

void CEdit::SetSel(int nStartChar, int nEndChar) {
    if (::IsWindow(m_hWnd)) Call(m_hWnd, EM_SETSEL, static_cast<WPARAM>(nStartChar), nEndChar);
}

// ---- CListCtrl ----

int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn) {
    if (!::IsWindow(m_hWnd) || !pColumn) return -1;
    std::wstring heading = ui::ToWide((pColumn->mask & LVCF_TEXT) && pColumn->pszText ? pColumn->pszText : "");
    LVCOLUMNW col = {};
    col.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH | LVCF_SUBITEM;
    col.fmt = (pColumn->mask & LVCF_FMT) ? pColumn->fmt : LVCFMT_LEFT;
    col.cx = (pColumn->mask & LVCF_WIDTH) ? pColumn->cx : 0;
    col.iSubItem = (pColumn->mask & LVCF_SUBITEM) ? pColumn->iSubItem : nCol;
    col.pszText = heading.data();
    return static_cast<int>(Call(m_hWnd, LVM_INSERTCOLUMNW, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(&col)));
}

int CListCtrl::GetColumnWidth(int nCol) const {
    return ::IsWindow(m_hWnd) ? static_cast<int>(Call(m_hWnd, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(nCol), 0)) : 0;
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
    return ::IsWindow(m_hWnd) && Call(m_hWnd, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nCol), MAKELPARAM(cx, 0)) != 0;
}

BOOL CListCtrl::GetColumn(int nCol, LVCOLUMN* pColumn) const {
    if (!::IsWindow(m_hWnd) || !pColumn) return FALSE;
    wchar_t heading[260] = L"";
    LVCOLUMNW col = {};
    col.mask = LVCF_WIDTH | LVCF_TEXT;
    col.pszText = heading;
    col.cchTextMax = 260;
    if (!Call(m_hWnd, LVM_GETCOLUMNW, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(&col))) return FALSE;
    if (pColumn->mask & LVCF_WIDTH) pColumn->cx = col.cx;
    if ((pColumn->mask & LVCF_TEXT) && pColumn->pszText && pColumn->cchTextMax > 0) {
        CString text = ui::FromWide(heading);
        size_t n = std::min(static_cast<size_t>(text.GetLength()), static_cast<size_t>(pColumn->cchTextMax - 1));
        std::memcpy(pColumn->pszText, static_cast<LPCTSTR>(text), n);
        pColumn->pszText[n] = '\0';
    }
    return TRUE;
}

int CListCtrl::InsertItem(const LVITEM* pItem) {
    if (!::IsWindow(m_hWnd) || !pItem || pItem->iSubItem != 0) return -1;
    std::wstring text = ui::ToWide((pItem->mask & LVIF_TEXT) && pItem->pszText ? pItem->pszText : "");
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM | (pItem->mask & LVIF_STATE);
    item.iItem = pItem->iItem;
    item.pszText = text.data();
    item.lParam = (pItem->mask & LVIF_PARAM) ? pItem->lParam : 0;
    item.state = pItem->state;
    item.stateMask = (pItem->mask & LVIF_STATE) ? pItem->stateMask : 0;
    return static_cast<int>(Call(m_hWnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

BOOL CListCtrl::DeleteItem(int nItem) {
    return ::IsWindow(m_hWnd) && Call(m_hWnd, LVM_DELETEITEM, static_cast<WPARAM>(nItem), 0) != 0;
}

BOOL CListCtrl::DeleteAllItems() { return ::IsWindow(m_hWnd) && Call(m_hWnd, LVM_DELETEALLITEMS, 0, 0) != 0; }

int CListCtrl::GetItemCount() const {
    return ::IsWindow(m_hWnd) ? static_cast<int>(Call(m_hWnd, LVM_GETITEMCOUNT, 0, 0)) : 0;
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText) {
    if (!::IsWindow(m_hWnd)) return FALSE;
    std::wstring text = ui::ToWide(lpszText);
    LVITEMW item = {};
    item.iSubItem = nSubItem;
    item.pszText = text.data();
    return Call(m_hWnd, LVM_SETITEMTEXTW, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)) != 0;
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
    if (!::IsWindow(m_hWnd)) return CString();
    std::wstring text(256, L'\0');
    for (;;) {
        LVITEMW item = {};
        item.iSubItem = nSubItem;
        item.pszText = text.data();
        item.cchTextMax = static_cast<int>(text.size());
        int n = static_cast<int>(
            Call(m_hWnd, LVM_GETITEMTEXTW, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
        if (n < static_cast<int>(text.size()) - 1) return ui::FromWide(text.c_str(), n);
        text.resize(text.size() * 2);
    }
}

LPARAM CListCtrl::GetItemData(int nItem) const {
    if (!::IsWindow(m_hWnd)) return 0;
    LVITEMW item = {};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    return Call(m_hWnd, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)) ? item.lParam : 0;
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
    if (!::IsWindow(m_hWnd)) return 0;
    return static_cast<UINT>(Call(m_hWnd, LVM_GETITEMSTATE, static_cast<WPARAM>(nItem), nMask));
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
    if (!::IsWindow(m_hWnd)) return FALSE;
    LVITEMW item = {};
    item.state = nState;
    item.stateMask = nMask;
    return Call(m_hWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)) != 0;
}

UINT CListCtrl::GetSelectedCount() const {
    return ::IsWindow(m_hWnd) ? static_cast<UINT>(Call(m_hWnd, LVM_GETSELECTEDCOUNT, 0, 0)) : 0;
}

int CListCtrl::GetNextItem(int nItem, int nFlags) const {
    if (!::IsWindow(m_hWnd)) return -1;
    return static_cast<int>(Call(m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(nItem), MAKELPARAM(nFlags, 0)));
}

int CListCtrl::GetScrollPos(int nBar) const {
    if (!::IsWindow(m_hWnd)) return 0;
    if (nBar == SB_VERT) return static_cast<int>(Call(m_hWnd, LVM_GETTOPINDEX, 0, 0));
    return ::GetScrollPos(m_hWnd, SB_HORZ);
}

BOOL CListCtrl::Scroll(CSize size) {
    return ::IsWindow(m_hWnd) && Call(m_hWnd, LVM_SCROLL, static_cast<WPARAM>(size.cx), size.cy) != 0;
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
    if (!::IsWindow(m_hWnd) || !lpRect || nCode != LVIR_BOUNDS || nItem < 0 || nItem >= GetItemCount()) return FALSE;
    lpRect->left = LVIR_BOUNDS;
    return Call(m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpRect)) != 0;
}

int CListCtrl::GetCountPerPage() const {
    return ::IsWindow(m_hWnd) ? static_cast<int>(Call(m_hWnd, LVM_GETCOUNTPERPAGE, 0, 0)) : 0;
}
