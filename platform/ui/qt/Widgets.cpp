/*
 * Helpers shared by the toolkit widgets. They forward a message to the window object behind a
 * widget, turn dialog-template UTF-8 text and font descriptions into toolkit strings and fonts,
 * and measure dialog base units. They also count a text's length in code page 932 and map toolkit
 * key codes to virtual-key codes. TemplateFont registers the font substitutions before it builds a
 * font.
 */
#include "platform/ui/qt/Widgets.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "platform/base/CodePage.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Icon.h"
#include "platform/ui/qt/Dc.h"
#include "platform/ui/qt/Handle.h"
#include "platform/ui/qt/Icon.h"
#include "platform/ui/qt/Qt.h"

namespace ui {

LRESULT SendTo(QWidget* widget, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* pWnd = CWnd::FromHandle(HandleOf(widget));
    // A widget with no window object behind it yields 0.
    return pWnd ? pWnd->SendMessage(message, wParam, lParam) : 0;
}

// Template text goes from UTF-8 through code page 932 and ToQ, so it comes out as the program's
// own conversion gives it; a null pointer gives an empty string.
QString TemplateText(const char* utf8) { return utf8 ? ToQ(cp932::FromUtf8(utf8).c_str()) : QString(); }

namespace {

// The faces the templates name are not on this system; IPA P Gothic shows
// the same Japanese texts at the same sizes.
void InsertFontSubstitutes() {
    // Substitutions are registered once per process; later calls return at once.
    static bool bDone = false;
    if (bDone) return;
    bDone = true;
    for (const char* face : {"MS UI Gothic", "ＭＳ Ｐゴシック", "MS PGothic"})
        QFont::insertSubstitution(TemplateText(face), QStringLiteral("IPAPGothic"));
}

}  // namespace

QFont TemplateFont(const DialogTemplate& t) {
    InsertFontSubstitutes();
    QFont font(TemplateText(t.faceName));
    // Points at 96 pixels an inch, as the window system sizes dialog fonts.
    font.setPixelSize(MulDiv(t.pointSize, 96, 72));
    // Weight 0 means the normal weight; any other value is held within 1 to 1000.
    font.setWeight(t.weight == 0 ? QFont::Normal : static_cast<QFont::Weight>(std::clamp<int>(t.weight, 1, 1000)));
    font.setItalic(t.italic != 0);
    return font;
}

BaseUnits MeasureBaseUnits(const QFont& font) {
    QFontMetrics fm(font);
    // The advance of the 52 letters goes to AverageCharWidth, and the font's line height is the
    // vertical unit.
    int advance = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {AverageCharWidth(advance), fm.height()};
}

// Counts the length of the code page 932 form, not UTF-16 units.
int Cp932Length(const QString& s) { return FromQ(s).GetLength(); }

WORD VirtualKey(int qtKey) {
    // Letters, digits and F1 to F24 map by offset, e.g. Qt::Key_C gives 'C'; keys not listed below
    // give 0.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<WORD>('A' + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<WORD>('0' + (qtKey - Qt::Key_0));
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return static_cast<WORD>(VK_F1 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
        case Qt::Key_Backspace:
            return 0x08;
        case Qt::Key_Tab:
            return 0x09;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Shift:
            return 0x10;
        case Qt::Key_Control:
            return 0x11;
        case Qt::Key_Alt:
            return 0x12;
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Space:
            return VK_SPACE;
        case Qt::Key_PageUp:
            return 0x21;
        case Qt::Key_PageDown:
            return 0x22;
        case Qt::Key_End:
            return 0x23;
        case Qt::Key_Home:
            return 0x24;
        case Qt::Key_Left:
            return 0x25;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Right:
            return 0x27;
        case Qt::Key_Down:
            return VK_DOWN;
        case Qt::Key_Insert:
            return 0x2D;
        case Qt::Key_Menu:
            return VK_APPS;
        case Qt::Key_Delete:
            return VK_DELETE;
        default:
            return 0;
    }
}

}  // namespace ui
