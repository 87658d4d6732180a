// Device contexts: drawing on a window while it paints, and on the rows of an
// owner-drawn control. A DC handle lives only as long as the painting that
// made it; CDC::FromHandle gives the object behind it.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Styles.h"
#include "platform/ui/Wnd.h"

class CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;

    // The object behind a live DC handle, or null.
    static CDC* FromHandle(HDC hDC);
    HDC GetSafeHdc() const { return m_hDC; }

    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    // A solid brush of that colour.
    void FillRect(LPCRECT lpRect, COLORREF clr);

    COLORREF SetTextColor(COLORREF crColor);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF crColor);
    COLORREF GetBkColor() const;
    int SetBkMode(int nBkMode);
    int GetBkMode() const;

    // Draws nCount bytes of the text (-1: up to its NUL) at the top left of
    // the rectangle, clipped to it; returns the height of the text drawn.
    int DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat);
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat);
    // Text that code page 932 may lack: a page's, as its reader sees it.
    int DrawTextW(const std::u16string& str, LPRECT lpRect, UINT nFormat);

    // The icon's 32 by 32 image with its top left corner at x, y.
    BOOL DrawIcon(int x, int y, HICON hIcon);
};

// The DC of a window's painting: valid while the window handles WM_PAINT;
// elsewhere it draws nothing.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};
