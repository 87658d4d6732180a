/*
 * Keeps the link from DC handles to CDC objects in two registries. Attached holds objects that a
 * handle was given to through AttachDC, such as a CPaintDC, and drops them when they are
 * destroyed. StandIns owns objects that FromHandle makes for handles nobody attached, so the same
 * handle keeps giving the same object. Every drawing call returns 0 or does nothing without a
 * handle and otherwise forwards to the ui backend. The narrow DrawText converts code page 932 to
 * UTF-16.
 */
#include "platform/ui/Dc.h"

#include <map>
#include <memory>
#include <string>

#include "platform/base/CodePage.h"
#include "platform/ui/Backend.h"

namespace {

// The objects behind device contexts: those the layer made, and stand-ins
// for the ones the system hands out (the rows of an owner-drawn list), kept
// for reuse.
std::map<HDC, CDC*>& Attached() {
    // Allocated and never freed, so the map stays usable for CDC destructors that run during
    // static destruction.
    static auto* dcs = new std::map<HDC, CDC*>;
    return *dcs;
}

std::map<HDC, std::unique_ptr<CDC>>& StandIns() {
    static auto* dcs = new std::map<HDC, std::unique_ptr<CDC>>;
    return *dcs;
}

}  // namespace

// Attaching a second object to the same handle replaces the first in the map.
void ui::AttachDC(HDC hDC, CDC* pDC) {
    if (!hDC) return;
    pDC->m_hDC = hDC;
    Attached()[hDC] = pDC;
}

CDC::CDC() = default;

CDC::~CDC() {
    auto it = Attached().find(m_hDC);
    // The entry goes only if it still points to this object, so destroying an old object does not
    // unregister a newer one on the same handle.
    if (it != Attached().end() && it->second == this) Attached().erase(it);
}

CDC* CDC::FromHandle(HDC hDC) {
    if (!hDC) return nullptr;
    auto it = Attached().find(hDC);
    if (it != Attached().end()) return it->second;
    auto& slot = StandIns()[hDC];
    if (!slot) {
        slot = std::make_unique<CDC>();
        slot->m_hDC = hDC;
    }
    return slot.get();
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
    if (m_hDC && lpRect) ui::FillSolidRect(m_hDC, *lpRect, clr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
    // Right and bottom come from origin plus size: x 10, cx 5 gives right 15.
    RECT rc{x, y, x + cx, y + cy};
    FillSolidRect(&rc, clr);
}

void CDC::FillRect(LPCRECT lpRect, COLORREF clr) {
    if (m_hDC && lpRect) ui::FillRect(m_hDC, *lpRect, clr);
}

COLORREF CDC::SetTextColor(COLORREF crColor) { return m_hDC ? ui::SetTextColor(m_hDC, crColor) : 0; }
COLORREF CDC::GetTextColor() const { return m_hDC ? ui::GetTextColor(m_hDC) : 0; }
COLORREF CDC::SetBkColor(COLORREF crColor) { return m_hDC ? ui::SetBkColor(m_hDC, crColor) : 0; }
COLORREF CDC::GetBkColor() const { return m_hDC ? ui::GetBkColor(m_hDC) : 0; }
int CDC::SetBkMode(int nBkMode) { return m_hDC ? ui::SetBkMode(m_hDC, nBkMode) : 0; }
int CDC::GetBkMode() const { return m_hDC ? ui::GetBkMode(m_hDC) : 0; }

int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
    if (!m_hDC || !lpszString || !lpRect) return 0;
    std::string text = nCount < 0 ? std::string(lpszString) : std::string(lpszString, static_cast<size_t>(nCount));
    // A lone prefix mark at the end marks nothing and shows nothing. '&' is
    // never a second byte in code page 932.
    if (!(nFormat & DT_NOPREFIX)) {
        // Counts trailing ampersands. An odd count means the last one is lone. "A&&&" has 3, so it
        // becomes "A&&" and shows "A&". "A&&" has 2 and stays.
        size_t marks = 0;
        while (marks < text.size() && text[text.size() - 1 - marks] == '&') ++marks;
        if (marks % 2) text.pop_back();
    }
    return ui::DrawText(m_hDC, cp932::ToUtf16(text), lpRect, nFormat);
}

// Wide text gets no prefix trimming and no conversion.
int CDC::DrawTextW(const std::u16string& str, LPRECT lpRect, UINT nFormat) {
    if (!m_hDC || !lpRect) return 0;
    return ui::DrawText(m_hDC, str, lpRect, nFormat);
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
    return DrawText(str, str.GetLength(), lpRect, nFormat);
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon) { return m_hDC && hIcon && ui::DrawIcon(m_hDC, x, y, hIcon); }

struct CPaintDC::Impl {
    HWND hWnd = nullptr;
};

CPaintDC::CPaintDC(CWnd* pWnd) : m_pImpl(std::make_unique<Impl>()) {
    // Without a live window no handle is attached, so m_hDC stays null and every drawing call does
    // nothing.
    if (!pWnd || !IsWindow(pWnd->m_hWnd)) return;
    m_pImpl->hWnd = pWnd->m_hWnd;
    ui::AttachDC(ui::BeginPaint(m_pImpl->hWnd), this);
}

CPaintDC::~CPaintDC() {
    if (!m_hDC) return;
    HDC hDC = m_hDC;
    // The registry entry and m_hDC are cleared before EndPaint, so the base destructor that runs
    // next finds nothing to remove.
    Attached().erase(hDC);
    m_hDC = nullptr;
    ui::EndPaint(m_pImpl->hWnd, hDC);
}
