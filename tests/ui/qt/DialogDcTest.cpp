// Drawing through a device context: DrawText's prefix marks and clipping,
// and the painting of a window through CPaintDC.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/ui/Dc.h"
#include "platform/ui/Icon.h"
#include "platform/ui/qt/Dc.h"
#include "tests/ui/TestResources.h"
#include "tests/ui/qt/QtTestUtil.h"

namespace {

// A text drawn in black on white at the top left of a 120 by 30 image.
QImage Drawn(LPCTSTR text, UINT format = 0, RECT rc = {0, 0, 120, 30}) {
    QImage image(120, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(13);
    p.setFont(font);
    ui::CPainterDC dc(p);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.DrawText(text, -1, &rc, format);
    return image;
}

bool InkBelow(const QImage& image, int y0) {
    for (int y = y0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != QColor(Qt::white).rgb()) return true;
    return false;
}

bool InkRightOf(const QImage& image, int x0) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = x0; x < image.width(); ++x)
            if (image.pixel(x, y) != QColor(Qt::white).rgb()) return true;
    return false;
}

TEST(DialogDrawText, PrefixMarksShowAsUnderlinesNotAsAmpersands) {
    EXPECT_NE(Drawn("&A"), Drawn("A")) << "the A is underlined";
    EXPECT_EQ(Drawn("A&"), Drawn("A")) << "a lone trailing ampersand shows nothing";
    EXPECT_EQ(Drawn("A&&B"), Drawn("A&B", DT_NOPREFIX)) << "two ampersands show one";
    EXPECT_EQ(Drawn("&A", DT_NOPREFIX), Drawn("&A", DT_NOPREFIX));
    EXPECT_NE(Drawn("&A", DT_NOPREFIX), Drawn("&A")) << "DT_NOPREFIX shows the ampersand";
    // The underline sits under the glyph: the rows below the text's own
    // descent carry ink only where the mark is.
    QImage plain = Drawn("A");
    QImage marked = Drawn("&A");
    int firstDiff = -1;
    for (int y = 0; y < plain.height() && firstDiff < 0; ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (plain.pixel(x, y) != marked.pixel(x, y)) {
                firstDiff = y;
                break;
            }
    EXPECT_GE(firstDiff, 9) << "only the underline differs, below the top of the letter";
}

TEST(DialogDrawText, CutAtTheRightEdgeOfItsRectangleWithoutEllipsis) {
    const char* wide = "WWWWWWWWWWWWWWWWWWWW";
    EXPECT_TRUE(InkRightOf(Drawn(wide), 40));
    QImage cut = Drawn(wide, 0, RECT{0, 0, 40, 30});
    EXPECT_FALSE(InkRightOf(cut, 40));
    EXPECT_TRUE(InkRightOf(cut, 30));
    EXPECT_FALSE(InkBelow(Drawn("W", 0, RECT{0, 0, 120, 5}), 5)) << "and at its bottom edge";
}

TEST(DialogDrawText, JapaneseTextIsDrawn) {
    // "未更新" in code page 932.
    EXPECT_TRUE(InkRightOf(Drawn("\x96\xa2\x8d\x58\x90\x56"), 20));
}

TEST(DialogDrawIcon, TheIconsLargeImageAtItsTopLeftCorner) {
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        ui::CPainterDC dc(p);
        EXPECT_TRUE(dc.DrawIcon(10, 20, ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_TEST_LARGE_ONLY))));
        EXPECT_FALSE(dc.DrawIcon(0, 0, nullptr));
    }
    int inside = 0, outside = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            if (image.pixel(x, y) == QColor(Qt::white).rgb()) continue;
            (x >= 10 && x < 42 && y >= 20 && y < 52 ? inside : outside)++;
        }
    EXPECT_GT(inside, 200) << "the green square";
    EXPECT_EQ(outside, 0);
}

class CPaintedDlg : public CDialog {
public:
    CPaintedDlg() : CDialog(IDD_TEST_ICON) {}
    int m_nPaints = 0;

protected:
    void OnPaint() {
        ++m_nPaints;
        CPaintDC dc(this);
        dc.FillSolidRect(0, 0, 10, 10, RGB(255, 0, 0));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintedDlg, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(DialogPaint, WmPaintDrawsThroughCPaintDcOnTheWindow) {
    CPaintedDlg dlg;
    OpenDialog open(dlg);
    ASSERT_TRUE(open.Created());
    QImage shot = open.Window()->grab().toImage();
    EXPECT_GE(dlg.m_nPaints, 1);
    EXPECT_EQ(QColor(shot.pixel(5, 5)), QColor(255, 0, 0));
    EXPECT_NE(QColor(shot.pixel(20, 5)), QColor(255, 0, 0));
}

}  // namespace
