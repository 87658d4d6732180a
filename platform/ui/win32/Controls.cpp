/*
 * Sends messages to the native controls and stands in for the few whose texts or limits the
 * program gives in a different form. SendControlMessage picks a helper by message. The list-view
 * helpers rebuild the program's code page 932 structures as their wide forms and hand them to the
 * control's own procedure through Call. Edit boxes get a limit in code page 932 bytes through two
 * window properties: the box's previous procedure and the limit. LimitText subclasses the box once
 * with LimitedEditProc, which checks typed characters and pastes against the limit and puts the
 * old procedure back at WM_NCDESTROY.
 */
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

// The limit is stored as a pointer-sized number. The presence of kEditSuper marks a box that is
// already subclassed.
const wchar_t kByteLimit[] = L"ZandowaByteLimit";
const wchar_t kEditSuper[] = L"ZandowaEditSuper";

// The length of the text once converted to code page 932; wchar_t holds UTF-16 on this platform.
size_t Bytes(const std::wstring& s) { return cp932::FromUtf16(std::u16string(s.begin(), s.end())).size(); }

std::wstring TextOf(HWND hWnd) {
    // One more unit for the terminating zero, then cut down to the count that GetWindowTextW
    // actually copied.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hWnd)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(hWnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring ClipboardText(HWND hWnd) {
    std::wstring text;
    // The result is empty when the clipboard cannot be opened or holds no Unicode text.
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
        // A surrogate pair is weighed and kept as a whole. Example with room 3 and "aあb": "a"
        // takes 1 byte and "あ" 2, making 3, and "b" would make 4, so "aあ" is the result.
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
    // A missing property reads as 0, which means no limit, so every message passes straight
    // through.
    auto limit = static_cast<size_t>(reinterpret_cast<uintptr_t>(GetPropW(hWnd, kByteLimit)));
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(super));
        RemovePropW(hWnd, kEditSuper);
        RemovePropW(hWnd, kByteLimit);
        return CallWindowProcW(super, hWnd, message, wParam, lParam);
    }
    // Only printable characters count as typed; backspace, other control characters and DEL go
    // through unchecked.
    bool bTyped = message == WM_CHAR && wParam >= 0x20 && wParam != 0x7F;
    if (limit && (bTyped || message == WM_PASTE)) {
        std::wstring text = TextOf(hWnd);
        DWORD start = 0, end = 0;
        CallWindowProcW(super, hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        start = std::min<DWORD>(start, static_cast<DWORD>(text.size()));
        // The selection is clamped to the text, and its end is never before its start.
        end = std::min<DWORD>(std::max(start, end), static_cast<DWORD>(text.size()));
        // The selection is about to be replaced, so only the bytes outside it stay. Example: with
        // limit 10 and a text of 8 bytes with 2 selected, kept is 6 and room is 4.
        size_t kept = Bytes(text.substr(0, start)) + Bytes(text.substr(end));
        size_t room = kept < limit ? limit - kept : 0;
        std::wstring inserted = bTyped ? std::wstring(1, static_cast<wchar_t>(wParam)) : ClipboardText(hWnd);
        std::wstring fits = Fit(inserted, room);
        // A character that fits goes on as the original WM_CHAR, so the box handles it as usual.
        // One that does not fit leaves fits empty and ends in the beep below.
        if (bTyped && fits.size() == inserted.size()) return CallWindowProcW(super, hWnd, message, wParam, lParam);
        // A paste goes in as EM_REPLACESEL with only the part that fits; TRUE makes it undoable.
        if (!fits.empty()) CallWindowProcW(super, hWnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(fits.c_str()));
        if (fits.size() < inserted.size()) MessageBeep(MB_OK);
        return 0;
    }
    return CallWindowProcW(super, hWnd, message, wParam, lParam);
}

// A limit in bytes, which the edit box's own limit (in characters) cannot
// say: the box is given the procedure above.
LRESULT LimitText(HWND hWnd, size_t nBytes) {
    if (!GetPropW(hWnd, kEditSuper)) {
        // SetWindowLongPtrW returns the procedure it replaces, which LimitedEditProc passes
        // everything on to. A second call changes only the limit.
        LONG_PTR super = SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LimitedEditProc));
        SetPropW(hWnd, kEditSuper, reinterpret_cast<HANDLE>(super));
    }
    SetPropW(hWnd, kByteLimit, reinterpret_cast<HANDLE>(static_cast<uintptr_t>(nBytes)));
    // The system's own limit is lifted to its maximum, leaving the byte check as the only one. A
    // limit of 0 keeps the subclass but checks nothing.
    return Call(hWnd, EM_LIMITTEXT, 0, 0);
}

LRESULT GetLimitText(HWND hWnd) {
    auto limit = reinterpret_cast<uintptr_t>(GetPropW(hWnd, kByteLimit));
    // Without a byte limit the answer is the system's maximum for a single-line box after
    // EM_LIMITTEXT with 0.
    return limit ? static_cast<LRESULT>(limit) : 0x7FFFFFFE;
}

LRESULT InsertColumn(HWND hWnd, WPARAM nCol, const LVCOLUMNA& column) {
    std::wstring heading = ui::ToWide((column.mask & LVCF_TEXT) && column.pszText ? column.pszText : "");
    LVCOLUMNW col = {};
    // All four fields are always sent. Those the caller left out default to left alignment, width
    // 0 and a subitem equal to the column's index.
    col.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH | LVCF_SUBITEM;
    col.fmt = (column.mask & LVCF_FMT) ? column.fmt : LVCFMT_LEFT;
    col.cx = (column.mask & LVCF_WIDTH) ? column.cx : 0;
    col.iSubItem = (column.mask & LVCF_SUBITEM) ? column.iSubItem : static_cast<int>(nCol);
    col.pszText = heading.data();
    return Call(hWnd, LVM_INSERTCOLUMNW, nCol, reinterpret_cast<LPARAM>(&col));
}

LRESULT GetColumn(HWND hWnd, WPARAM nCol, LVCOLUMNA& column) {
    // Headings longer than the buffer come back cut to fit it.
    wchar_t heading[260] = L"";
    LVCOLUMNW col = {};
    col.mask = LVCF_WIDTH | LVCF_TEXT;
    col.pszText = heading;
    col.cchTextMax = 260;
    if (!Call(hWnd, LVM_GETCOLUMNW, nCol, reinterpret_cast<LPARAM>(&col))) return FALSE;
    // Only the fields that the caller's mask asks for are written back.
    if (column.mask & LVCF_WIDTH) column.cx = col.cx;
    if (column.mask & LVCF_TEXT) ui::CopyText(ui::FromWide(heading), column.pszText, column.cchTextMax);
    return TRUE;
}

LRESULT InsertItem(HWND hWnd, const LVITEMA& it) {
    std::wstring text = ui::ToWide((it.mask & LVIF_TEXT) && it.pszText ? it.pszText : "");
    LVITEMW item = {};
    // Text and parameter are always set, empty and 0 when absent; the state only when the caller
    // asked for it.
    item.mask = LVIF_TEXT | LVIF_PARAM | (it.mask & LVIF_STATE);
    item.iItem = it.iItem;
    item.pszText = text.data();
    item.lParam = (it.mask & LVIF_PARAM) ? it.lParam : 0;
    item.state = it.state;
    item.stateMask = (it.mask & LVIF_STATE) ? it.stateMask : 0;
    return Call(hWnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

LRESULT SetItemText(HWND hWnd, WPARAM nItem, const LVITEMA& it) {
    std::wstring text = ui::ToWide(it.pszText);
    LVITEMW item = {};
    item.iSubItem = it.iSubItem;
    item.pszText = text.data();
    return Call(hWnd, LVM_SETITEMTEXTW, nItem, reinterpret_cast<LPARAM>(&item));
}

LRESULT GetItemText(HWND hWnd, WPARAM nItem, LVITEMA& it) {
    std::wstring text(256, L'\0');
    // The buffer doubles until the text comes back shorter than the room. Example: a 300-character
    // text in 256 gives 255, not below 255, so it retries with 512 and gets 300.
    for (;; text.resize(text.size() * 2)) {
        LVITEMW item = {};
        item.iSubItem = it.iSubItem;
        item.pszText = text.data();
        item.cchTextMax = static_cast<int>(text.size());
        int n = static_cast<int>(Call(hWnd, LVM_GETITEMTEXTW, nItem, reinterpret_cast<LPARAM>(&item)));
        if (n < static_cast<int>(text.size()) - 1)
            return ui::CopyText(ui::FromWide(text.c_str(), n), it.pszText, it.cchTextMax);
    }
}

LRESULT GetItem(HWND hWnd, LVITEMA& it) {
    LVITEMW item = {};
    // Only the item's parameter is fetched; it is the only field copied back.
    item.mask = it.mask & LVIF_PARAM;
    item.iItem = it.iItem;
    if (!Call(hWnd, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return FALSE;
    it.lParam = item.lParam;
    return TRUE;
}

}  // namespace

// The program's texts are code page 932: the messages that carry texts go to
// the control in their wide forms.
LRESULT ui::SendControlMessage(HWND hCtl, UINT message, WPARAM wParam, LPARAM lParam) {
    // Both casts are made for every message, but they are read only in the list-view cases.
    auto* pColumn = reinterpret_cast<LVCOLUMNA*>(lParam);
    auto* pItem = reinterpret_cast<LVITEMA*>(lParam);
    switch (message) {
        case EM_LIMITTEXT:
            return LimitText(hCtl, wParam);
        case EM_GETLIMITTEXT:
            return GetLimitText(hCtl);
        case LVM_INSERTCOLUMNA:
            return InsertColumn(hCtl, wParam, *pColumn);
        case LVM_GETCOLUMNA:
            return GetColumn(hCtl, wParam, *pColumn);
        case LVM_INSERTITEMA:
            return InsertItem(hCtl, *pItem);
        case LVM_SETITEMTEXTA:
            return SetItemText(hCtl, wParam, *pItem);
        case LVM_GETITEMTEXTA:
            return GetItemText(hCtl, wParam, *pItem);
        case LVM_GETITEMA:
            return GetItem(hCtl, *pItem);
        default:
            return Call(hCtl, message, wParam, lParam);
    }
}

int ui::GetScrollPos(HWND hWnd, int nBar) { return ::GetScrollPos(hWnd, nBar); }
