// The system's drawing, its texts in UTF-16.
#include <map>
#include <string>

#include "platform/ui/Backend.h"
#include "platform/ui/win32/Win32.h"

namespace {

// The paintings that run, by window.
std::map<HWND, PAINTSTRUCT>& Paintings() {
    // Allocated on first use and never freed, so it stays usable while static objects are
    // destroyed at exit.
    static auto* paintings = new std::map<HWND, PAINTSTRUCT>;
    return *paintings;
}

}  // namespace

// One PAINTSTRUCT per window is kept until EndPaint; a second BeginPaint on the same window
// overwrites it.
HDC ui::BeginPaint(HWND hWnd) { return ::BeginPaint(hWnd, &Paintings()[hWnd]); }

void ui::EndPaint(HWND hWnd, HDC) {
    auto it = Paintings().find(hWnd);
    // EndPaint without a matching BeginPaint does nothing. The HDC parameter is ignored.
    if (it == Paintings().end()) return;
    ::EndPaint(hWnd, &it->second);
    Paintings().erase(it);
}

void ui::FillSolidRect(HDC hDC, const RECT& rc, COLORREF clr) {
    COLORREF old = ::SetBkColor(hDC, clr);
    // An opaque ExtTextOutW with no text fills the rectangle with the background colour, which is
    // then set back.
    ExtTextOutW(hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    ::SetBkColor(hDC, old);
}

void ui::FillRect(HDC hDC, const RECT& rc, COLORREF clr) {
    HBRUSH brush = CreateSolidBrush(clr);
    ::FillRect(hDC, &rc, brush);
    DeleteObject(brush);
}

COLORREF ui::SetTextColor(HDC hDC, COLORREF crColor) { return ::SetTextColor(hDC, crColor); }
COLORREF ui::GetTextColor(HDC hDC) { return ::GetTextColor(hDC); }
COLORREF ui::SetBkColor(HDC hDC, COLORREF crColor) { return ::SetBkColor(hDC, crColor); }
COLORREF ui::GetBkColor(HDC hDC) { return ::GetBkColor(hDC); }
int ui::SetBkMode(HDC hDC, int nBkMode) { return ::SetBkMode(hDC, nBkMode); }
int ui::GetBkMode(HDC hDC) { return ::GetBkMode(hDC); }

int ui::DrawText(HDC hDC, const std::u16string& text, LPRECT lpRect, UINT nFormat) {
    // WCHAR is UTF-16 here.
    return DrawTextW(hDC, reinterpret_cast<const wchar_t*>(text.c_str()), static_cast<int>(text.size()), lpRect,
                     nFormat);
}

BOOL ui::DrawIcon(HDC hDC, int x, int y, HICON hIcon) {
    // Icons are always drawn at 32 by 32 pixels.
    return DrawIconEx(hDC, x, y, hIcon, 32, 32, 0, nullptr, DI_NORMAL);
}
