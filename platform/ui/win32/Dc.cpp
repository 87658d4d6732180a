#include "platform/ui/Dc.h"

#include <map>
#include <memory>

#include "platform/base/String.h"
#include "platform/ui/win32/Win32.h"

namespace {

// The objects behind device contexts: those the layer made, and stand-ins
// for the system's own (the rows of an owner-drawn list), kept for reuse.
std::map<HDC, CDC*>& Attached() {
    static auto* dcs = new std::map<HDC, CDC*>;
    return *dcs;
}

std::map<HDC, std::unique_ptr<CDC>>& StandIns() {
    static auto* dcs = new std::map<HDC, std::unique_ptr<CDC>>;
    return *dcs;
}

}  // namespace

CDC::CDC() = default;

CDC::~CDC() {
    auto it = Attached().find(m_hDC);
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
    if (!m_hDC || !lpRect) return;
    COLORREF old = ::SetBkColor(m_hDC, clr);
    ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
    RECT rc{x, y, x + cx, y + cy};
    FillSolidRect(&rc, clr);
}

void CDC::FillRect(LPCRECT lpRect, COLORREF clr) {
    if (!m_hDC || !lpRect) return;
    HBRUSH brush = CreateSolidBrush(clr);
    ::FillRect(m_hDC, lpRect, brush);
    DeleteObject(brush);
}

COLORREF CDC::SetTextColor(COLORREF crColor) { return m_hDC ? ::SetTextColor(m_hDC, crColor) : 0; }
COLORREF CDC::GetTextColor() const { return m_hDC ? ::GetTextColor(m_hDC) : 0; }
COLORREF CDC::SetBkColor(COLORREF crColor) { return m_hDC ? ::SetBkColor(m_hDC, crColor) : 0; }
COLORREF CDC::GetBkColor() const { return m_hDC ? ::GetBkColor(m_hDC) : 0; }
int CDC::SetBkMode(int nBkMode) { return m_hDC ? ::SetBkMode(m_hDC, nBkMode) : 0; }
int CDC::GetBkMode() const { return m_hDC ? ::GetBkMode(m_hDC) : 0; }

int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
    if (!m_hDC || !lpszString || !lpRect) return 0;
    CString text = nCount < 0 ? CString(lpszString) : CString(lpszString, nCount);
    std::wstring wide = ui::ToWide(text);
    // A lone prefix mark at the end marks nothing and shows nothing.
    if (!(nFormat & DT_NOPREFIX)) {
        size_t marks = 0;
        while (marks < wide.size() && wide[wide.size() - 1 - marks] == L'&') ++marks;
        if (marks % 2) wide.pop_back();
    }
    return DrawTextW(m_hDC, wide.c_str(), static_cast<int>(wide.size()), lpRect, nFormat);
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
    return DrawText(str, str.GetLength(), lpRect, nFormat);
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon) {
    if (!m_hDC || !hIcon) return FALSE;
    return DrawIconEx(m_hDC, x, y, hIcon, 32, 32, 0, nullptr, DI_NORMAL);
}

struct CPaintDC::Impl {
    HWND hWnd = nullptr;
    PAINTSTRUCT ps = {};
};

CPaintDC::CPaintDC(CWnd* pWnd) : m_pImpl(std::make_unique<Impl>()) {
    if (!pWnd || !::IsWindow(pWnd->m_hWnd)) return;
    m_pImpl->hWnd = pWnd->m_hWnd;
    m_hDC = BeginPaint(m_pImpl->hWnd, &m_pImpl->ps);
    if (m_hDC) Attached()[m_hDC] = this;
}

CPaintDC::~CPaintDC() {
    if (!m_hDC) return;
    Attached().erase(m_hDC);
    EndPaint(m_pImpl->hWnd, &m_pImpl->ps);
    m_hDC = nullptr;
}
