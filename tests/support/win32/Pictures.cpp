// Pictures on the Win32 backend: the window painted into a bitmap of the
// system's (WM_PRINT, children included), and device contexts over a bitmap.
#include "tests/support/Pictures.h"

#include "platform/ui/win32/Win32.h"

namespace testkit {

namespace {

// Draws into a 32-bit bitmap of cx by cy and reads its pixels back.
Image Capture(int cx, int cy, const std::function<void(HDC)>& paint) {
    Image image;
    // A zero or negative size gives an empty Image, and no bitmap is made.
    if (cx <= 0 || cy <= 0) return image;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = cx;
    // A negative height makes the bitmap top-down, so pixel i is row i / cx, column i % cx, the
    // same order as Image.
    bi.bmiHeader.biHeight = -cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    paint(dc);
    // GDI may batch its drawing, and the flush makes the bits complete before they are read.
    GdiFlush();
    image.width = cx;
    image.height = cy;
    const auto* p = static_cast<const DWORD*>(bits);
    // Each DWORD holds 0x00RRGGBB. 0x00FF8000 becomes RGB(255, 128, 0).
    for (int i = 0; i < cx * cy; ++i) image.pixels.push_back(RGB((p[i] >> 16) & 0xFF, (p[i] >> 8) & 0xFF, p[i] & 0xFF));
    // The bitmap is deselected first, because a bitmap still selected into a DC cannot be deleted.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return image;
}

}  // namespace

Image Snapshot(CWnd& wnd) {
    HWND h = wnd.m_hWnd;
    if (!::IsWindow(h)) return Image();
    RECT rc;
    ::GetClientRect(h, &rc);
    // Client rectangles start at (0, 0), so right and bottom are the width and height.
    return Capture(rc.right, rc.bottom, [h](HDC dc) {
        ::SendMessageW(h, WM_PRINT, reinterpret_cast<WPARAM>(dc),
                       PRF_CLIENT | PRF_CHILDREN | PRF_ERASEBKGND | PRF_OWNED);
    });
}

Image DrawImage(int cx, int cy, COLORREF clrFill, const CWnd* pFontOf, const std::function<void(CDC&)>& draw) {
    return Capture(cx, cy, [&](HDC dc) {
        RECT rc = {0, 0, cx, cy};
        HBRUSH brush = CreateSolidBrush(clrFill);
        FillRect(dc, &rc, brush);
        DeleteObject(brush);
        // A window with no font set makes WM_GETFONT give null. The default GUI font is then used.
        HFONT font = pFontOf && ::IsWindow(pFontOf->m_hWnd)
                         ? reinterpret_cast<HFONT>(::SendMessageW(pFontOf->m_hWnd, WM_GETFONT, 0, 0))
                         : nullptr;
        HGDIOBJ oldFont = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
        CDC* pDC = CDC::FromHandle(dc);
        draw(*pDC);
        // Puts the DC's own font back before the DC is deleted.
        SelectObject(dc, oldFont);
    });
}

}  // namespace testkit
