#include "platform/ui/Dc.h"

#include <QApplication>
#include <QPalette>
#include <QTextLayout>
#include <cstring>

#include "platform/ui/Layout.h"
#include "platform/ui/qt/Dc.h"
#include "platform/ui/qt/Handle.h"
#include "platform/ui/qt/Icon.h"
#include "platform/ui/qt/Qt.h"

namespace ui {

QColor ToQColor(COLORREF clr) { return QColor(GetRValue(clr), GetGValue(clr), GetBValue(clr)); }

COLORREF FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

CPainterDC::CPainterDC(QPainter& painter) {
    m_dc.painter = &painter;
    m_dc.dc = this;
    m_hDC = &m_dc;
}

CPainterDC::~CPainterDC() { m_hDC = nullptr; }

namespace {
QWidget* g_painting = nullptr;
}

PaintScope::PaintScope(QWidget* widget) : m_previous(g_painting) { g_painting = widget; }

PaintScope::~PaintScope() { g_painting = m_previous; }

QWidget* PaintScope::Current() { return g_painting; }

}  // namespace ui

DWORD GetSysColor(int nIndex) {
    QPalette pal = QApplication::palette();
    switch (nIndex) {
        case COLOR_WINDOW:
            return ui::FromQColor(pal.color(QPalette::Active, QPalette::Base));
        case COLOR_WINDOWTEXT:
            return ui::FromQColor(pal.color(QPalette::Active, QPalette::Text));
        case COLOR_HIGHLIGHT:
            return ui::FromQColor(pal.color(QPalette::Active, QPalette::Highlight));
        case COLOR_HIGHLIGHTTEXT:
            return ui::FromQColor(pal.color(QPalette::Active, QPalette::HighlightedText));
        default:
            return ui::FromQColor(pal.color(QPalette::Active, QPalette::Window));
    }
}

int GetSystemMetrics(int nIndex) {
    switch (nIndex) {
        case SM_CXICON:
        case SM_CYICON:
            return 32;
        default:
            return 0;
    }
}

CDC::CDC() = default;

CDC::~CDC() = default;

CDC* CDC::FromHandle(HDC hDC) { return hDC ? hDC->dc : nullptr; }

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
    if (!m_hDC || !m_hDC->painter || !lpRect) return;
    m_hDC->painter->fillRect(QRect(QPoint(lpRect->left, lpRect->top), QPoint(lpRect->right - 1, lpRect->bottom - 1)),
                             ui::ToQColor(clr));
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
    RECT rc{x, y, x + cx, y + cy};
    FillSolidRect(&rc, clr);
}

void CDC::FillRect(LPCRECT lpRect, COLORREF clr) { FillSolidRect(lpRect, clr); }

COLORREF CDC::SetTextColor(COLORREF crColor) {
    if (!m_hDC) return 0;
    COLORREF old = m_hDC->textColor;
    m_hDC->textColor = crColor;
    return old;
}

COLORREF CDC::GetTextColor() const { return m_hDC ? m_hDC->textColor : 0; }

COLORREF CDC::SetBkColor(COLORREF crColor) {
    if (!m_hDC) return 0;
    COLORREF old = m_hDC->bkColor;
    m_hDC->bkColor = crColor;
    return old;
}

COLORREF CDC::GetBkColor() const { return m_hDC ? m_hDC->bkColor : 0; }

int CDC::SetBkMode(int nBkMode) {
    if (!m_hDC) return 0;
    int old = m_hDC->bkMode;
    m_hDC->bkMode = nBkMode;
    return old;
}

int CDC::GetBkMode() const { return m_hDC ? m_hDC->bkMode : 0; }

namespace {

// One line of text at the pen position, with its prefix underlines.
void DrawLine(QPainter& p, const QString& line, const std::vector<int>& underlined, int x, int y, const HDC__& dc) {
    QFontMetrics fm(p.font());
    if (dc.bkMode == OPAQUE) p.fillRect(QRect(x, y, fm.horizontalAdvance(line), fm.height()), ui::ToQColor(dc.bkColor));
    p.drawText(x, y + fm.ascent(), line);
    for (int i : underlined) {
        if (i < 0 || i >= line.size()) continue;
        int n = (line[i].isHighSurrogate() && i + 1 < line.size()) ? 2 : 1;
        int left = x + fm.horizontalAdvance(line.left(i));
        int right = x + fm.horizontalAdvance(line.left(i + n));
        int base = y + fm.ascent() + fm.underlinePos();
        p.fillRect(QRect(left, base, right - left, qMax(1, fm.lineWidth())), p.pen().color());
    }
}

// Breaks a line at the widths the rectangle allows: after a blank or between
// any two characters of a word that does not fit on its own.
QStringList WrapLine(const QString& line, const QFontMetrics& fm, int width) {
    QStringList out;
    QString rest = line;
    while (!rest.isEmpty()) {
        if (fm.horizontalAdvance(rest) <= width) {
            out << rest;
            break;
        }
        int fit = 0;
        while (fit < rest.size() && fm.horizontalAdvance(rest.left(fit + 1)) <= width) ++fit;
        if (fit == 0) fit = 1;
        int cut = rest.lastIndexOf(u' ', fit);
        if (cut <= 0 || fit >= rest.size() || rest[fit] == u' ') cut = fit;
        out << rest.left(cut);
        rest = rest.mid(cut);
        while (rest.startsWith(u' ')) rest.remove(0, 1);
    }
    return out;
}

}  // namespace

int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
    if (!m_hDC || !m_hDC->painter || !lpszString || !lpRect) return 0;
    size_t n = nCount < 0 ? std::strlen(lpszString) : static_cast<size_t>(nCount);
    QString text = ToQ(CString(lpszString, static_cast<int>(n)));
    QPainter& p = *m_hDC->painter;
    p.save();
    QRect rc(QPoint(lpRect->left, lpRect->top), QPoint(lpRect->right - 1, lpRect->bottom - 1));
    if (!(nFormat & DT_NOCLIP)) p.setClipRect(rc, p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    p.setPen(ui::ToQColor(m_hDC->textColor));
    QFontMetrics fm(p.font());

    QStringList lines;
    if (nFormat & DT_SINGLELINE) {
        lines << QString(text).replace(u'\r', u' ').replace(u'\n', u' ');
    } else {
        lines = text.split(u'\n');
        for (QString& l : lines)
            if (l.endsWith(u'\r')) l.chop(1);
    }
    if (nFormat & DT_EXPANDTABS)
        for (QString& l : lines) l.replace(u'\t', QString(8, u' '));

    int y = lpRect->top;
    for (const QString& raw : lines) {
        ui::PrefixedText shown;
        if (nFormat & DT_NOPREFIX)
            shown.text = raw.toStdU16String();
        else
            shown = ui::ParsePrefix(raw.toStdU16String());
        QString line = QString::fromStdU16String(shown.text);
        if ((nFormat & DT_WORDBREAK) && !(nFormat & DT_SINGLELINE)) {
            int offset = 0;
            for (const QString& part : WrapLine(line, fm, rc.width())) {
                std::vector<int> marks;
                int start = line.indexOf(part, offset);
                for (int i : shown.underlined)
                    if (i >= start && i < start + part.size()) marks.push_back(i - start);
                DrawLine(p, part, marks, lpRect->left, y, *m_hDC);
                offset = start + part.size();
                y += fm.height();
            }
        } else {
            DrawLine(p, line, shown.underlined, lpRect->left, y, *m_hDC);
            y += fm.height();
        }
    }
    p.restore();
    return y - lpRect->top;
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
    return DrawText(str, str.GetLength(), lpRect, nFormat);
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon) {
    if (!m_hDC || !m_hDC->painter || !hIcon) return FALSE;
    QPixmap pm = IconPixmap(hIcon, 32);
    if (pm.isNull()) return FALSE;
    m_hDC->painter->drawPixmap(QRect(x, y, 32, 32), pm);
    return TRUE;
}

struct CPaintDC::Impl {
    std::unique_ptr<QPainter> painter;
    HDC__ dc;
};

CPaintDC::CPaintDC(CWnd* pWnd) : m_pImpl(std::make_unique<Impl>()) {
    m_pImpl->dc.dc = this;
    m_hDC = &m_pImpl->dc;
    QWidget* w = pWnd ? WidgetOf(pWnd->m_hWnd) : nullptr;
    if (w && w == ui::PaintScope::Current()) {
        m_pImpl->painter = std::make_unique<QPainter>(w);
        m_pImpl->dc.painter = m_pImpl->painter.get();
    }
}

CPaintDC::~CPaintDC() { m_hDC = nullptr; }
