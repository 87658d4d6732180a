/*
 * Device-context drawing onto a QPainter. An HDC__ carries the painter with its text colour,
 * background colour and background mode. BeginPaint gives it a painter only when the widget is the
 * one PaintScope marks as painting; otherwise the drawing calls find no painter and return early.
 * DrawText splits, wraps and draws prefixed text with underlines. System colours come from the
 * application palette, and metrics are fixed values.
 */
#include "platform/ui/Dc.h"

#include <QApplication>
#include <QPalette>
#include <QTextLayout>
#include <cstring>
#include <utility>

#include "platform/ui/Backend.h"
#include "platform/ui/Layout.h"
#include "platform/ui/qt/Dc.h"
#include "platform/ui/qt/Handle.h"
#include "platform/ui/qt/Icon.h"
#include "platform/ui/qt/Qt.h"

namespace ui {

// Only the red, green and blue bytes are carried, so the colour is always opaque.
QColor ToQColor(COLORREF clr) { return QColor(GetRValue(clr), GetGValue(clr), GetBValue(clr)); }

COLORREF FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

CPainterDC::CPainterDC(QPainter& painter) {
    m_dc.painter = &painter;
    AttachDC(&m_dc, this);
}

namespace {
QWidget* g_painting = nullptr;
}

// Scopes nest: each one saves the widget painting before it, and the destructor puts that widget
// back.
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
            // Any other index gets the palette's window colour.
            return ui::FromQColor(pal.color(QPalette::Active, QPalette::Window));
    }
}

// Qt's coordinates are the same at every scale: Qt scales them itself.
UINT GetDpiForWindow(HWND) { return USER_DEFAULT_SCREEN_DPI; }

int GetSystemMetrics(int nIndex) {
    switch (nIndex) {
        case SM_CXICON:
        case SM_CYICON:
            // 32 matches the size DrawIcon draws at.
            return 32;
        default:
            return 0;
    }
}

void ui::FillSolidRect(HDC hDC, const RECT& rc, COLORREF clr) {
    if (hDC->painter)
        hDC->painter->fillRect(QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top), ToQColor(clr));
}

void ui::FillRect(HDC hDC, const RECT& rc, COLORREF clr) { FillSolidRect(hDC, rc, clr); }

COLORREF ui::SetTextColor(HDC hDC, COLORREF crColor) { return std::exchange(hDC->textColor, crColor); }
COLORREF ui::GetTextColor(HDC hDC) { return hDC->textColor; }
COLORREF ui::SetBkColor(HDC hDC, COLORREF crColor) { return std::exchange(hDC->bkColor, crColor); }
COLORREF ui::GetBkColor(HDC hDC) { return hDC->bkColor; }
int ui::SetBkMode(HDC hDC, int nBkMode) { return std::exchange(hDC->bkMode, nBkMode); }
int ui::GetBkMode(HDC hDC) { return hDC->bkMode; }

namespace {

// One line of text at the pen position, with its prefix underlines.
void DrawLine(QPainter& p, const QString& line, const std::vector<int>& underlined, int x, int y, const HDC__& dc) {
    QFontMetrics fm(p.font());
    // In OPAQUE mode the line's full advance by font height is filled with the background colour
    // before the text is drawn.
    if (dc.bkMode == OPAQUE) p.fillRect(QRect(x, y, fm.horizontalAdvance(line), fm.height()), ui::ToQColor(dc.bkColor));
    p.drawText(x, y + fm.ascent(), line);
    for (int i : underlined) {
        if (i < 0 || i >= line.size()) continue;
        // A surrogate pair is underlined as one character covering two code units.
        int n = (line[i].isHighSurrogate() && i + 1 < line.size()) ? 2 : 1;
        int left = x + fm.horizontalAdvance(line.left(i));
        int right = x + fm.horizontalAdvance(line.left(i + n));
        // The underline starts at the font's underline position below the baseline and is at least
        // one pixel thick.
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
        // For "ab cd" where four characters fit, the cut falls at the blank (index 2), giving "ab"
        // and then "cd".
        int cut = rest.lastIndexOf(u' ', fit);
        // With no usable blank, or when the next character is itself a blank, the cut is at the
        // fitting width.
        if (cut <= 0 || fit >= rest.size() || rest[fit] == u' ') cut = fit;
        out << rest.left(cut);
        rest = rest.mid(cut);
        while (rest.startsWith(u' ')) rest.remove(0, 1);
    }
    return out;
}

}  // namespace

int ui::DrawText(HDC hDC, const std::u16string& str, LPRECT lpRect, UINT nFormat) {
    if (!hDC->painter) return 0;
    QString text = QString::fromStdU16String(str);
    QPainter& p = *hDC->painter;
    p.save();
    // Windows rectangles exclude their right and bottom edges, while the corners of QRect are
    // inclusive, hence the -1.
    QRect rc(QPoint(lpRect->left, lpRect->top), QPoint(lpRect->right - 1, lpRect->bottom - 1));
    // Intersects with any clip already set, so text never draws outside a clip set by the caller.
    if (!(nFormat & DT_NOCLIP)) p.setClipRect(rc, p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    p.setPen(ui::ToQColor(hDC->textColor));
    QFontMetrics fm(p.font());

    QStringList lines;
    if (nFormat & DT_SINGLELINE) {
        // A single line turns CR and LF into spaces.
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
                // Finds where the wrapped part starts in the line, so the underline indices can be
                // rebased: index 5 in a part starting at 3 becomes 2.
                int start = line.indexOf(part, offset);
                for (int i : shown.underlined)
                    if (i >= start && i < start + part.size()) marks.push_back(i - start);
                DrawLine(p, part, marks, lpRect->left, y, *hDC);
                offset = start + part.size();
                y += fm.height();
            }
        } else {
            DrawLine(p, line, shown.underlined, lpRect->left, y, *hDC);
            y += fm.height();
        }
    }
    p.restore();
    // Returns the height drawn: the number of lines drawn times the font height.
    return y - lpRect->top;
}

BOOL ui::DrawIcon(HDC hDC, int x, int y, HICON hIcon) {
    if (!hDC->painter) return FALSE;
    // Asks for the pixmap at the device's pixel ratio, so the 32 by 32 icon stays sharp when
    // scaled.
    QPixmap pm = IconPixmap(hIcon, 32, hDC->painter->device()->devicePixelRatioF());
    if (pm.isNull()) return FALSE;
    hDC->painter->drawPixmap(QRect(x, y, 32, 32), pm);
    return TRUE;
}

// A painter on the widget while its paint event runs.
HDC ui::BeginPaint(HWND hWnd) {
    auto* dc = new HDC__;
    QWidget* w = WidgetOf(hWnd);
    // A painter is made only while this widget's paint event runs; otherwise the returned DC has
    // none.
    if (w && w == ui::PaintScope::Current()) dc->painter = new QPainter(w);
    return dc;
}

void ui::EndPaint(HWND, HDC hDC) {
    // Frees the painter made by BeginPaint, which ends painting, and then frees the DC.
    delete hDC->painter;
    delete hDC;
}
