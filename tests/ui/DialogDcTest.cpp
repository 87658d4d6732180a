// Drawing through a device context, in a dialog's font: DrawText's prefix
// marks and clipping, and DrawIcon's picture and place.
#include <gtest/gtest.h>

#include "platform/ui/Dc.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Icon.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestWindow.h"
#include "tests/ui/TestResources.h"

using namespace testkit;

namespace {

const COLORREF kWhite = RGB(255, 255, 255);

class DialogDrawText : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_open.Created()); }

    // A text drawn in black on white at the top left of a 120 by 30 image.
    std::vector<COLORREF> Drawn(LPCTSTR text, UINT format = 0, RECT rc = {0, 0, 120, 30}) {
        return DrawnBy([&](CDC& dc) { dc.DrawText(text, -1, &rc, format); });
    }
    // The same of a UTF-16 text.
    std::vector<COLORREF> Drawn(const std::u16string& text) {
        RECT rc = {0, 0, 120, 30};
        return DrawnBy([&](CDC& dc) { dc.DrawTextW(text, &rc, 0); });
    }
    template <class Draw>
    std::vector<COLORREF> DrawnBy(Draw draw) {
        return DrawImage(120, 30, kWhite, &m_dlg,
                         [&](CDC& dc) {
                             dc.SetBkMode(TRANSPARENT);
                             dc.SetTextColor(RGB(0, 0, 0));
                             draw(dc);
                         })
            .pixels;
    }

    CDialog m_dlg{IDD_TEST_EDITS};
    OpenDialog m_open{m_dlg};
};

bool InkBelow(const std::vector<COLORREF>& image, int y0) {
    for (size_t i = static_cast<size_t>(y0) * 120; i < image.size(); ++i)
        if (image[i] != kWhite) return true;
    return false;
}

bool InkRightOf(const std::vector<COLORREF>& image, int x0) {
    for (size_t i = 0; i < image.size(); ++i)
        if (static_cast<int>(i % 120) >= x0 && image[i] != kWhite) return true;
    return false;
}

TEST_F(DialogDrawText, PrefixMarksShowAsUnderlinesNotAsAmpersands) {
    EXPECT_NE(Drawn("&A"), Drawn("A")) << "the A is underlined";
    EXPECT_EQ(Drawn("A&"), Drawn("A")) << "a lone trailing ampersand shows nothing";
    EXPECT_EQ(Drawn("A&&B"), Drawn("A&B", DT_NOPREFIX)) << "two ampersands show one";
    EXPECT_EQ(Drawn("&A", DT_NOPREFIX), Drawn("&A", DT_NOPREFIX));
    EXPECT_NE(Drawn("&A", DT_NOPREFIX), Drawn("&A")) << "DT_NOPREFIX shows the ampersand";
    // The underline sits under the glyph: the rows below the text's own
    // descent carry ink only where the mark is.
    std::vector<COLORREF> plain = Drawn("A");
    std::vector<COLORREF> marked = Drawn("&A");
    int firstDiff = -1;
    for (size_t i = 0; i < plain.size() && firstDiff < 0; ++i)
        if (plain[i] != marked[i]) firstDiff = static_cast<int>(i / 120);
    EXPECT_GE(firstDiff, 9) << "only the underline differs, below the top of the letter";
}

TEST_F(DialogDrawText, CutAtTheRightEdgeOfItsRectangleWithoutEllipsis) {
    const char* wide = "WWWWWWWWWWWWWWWWWWWW";
    EXPECT_TRUE(InkRightOf(Drawn(wide), 40));
    std::vector<COLORREF> cut = Drawn(wide, 0, RECT{0, 0, 40, 30});
    EXPECT_FALSE(InkRightOf(cut, 40));
    EXPECT_TRUE(InkRightOf(cut, 30));
    EXPECT_FALSE(InkBelow(Drawn("W", 0, RECT{0, 0, 120, 5}), 5)) << "and at its bottom edge";
}

TEST_F(DialogDrawText, JapaneseTextIsDrawn) {
    // "未更新" in code page 932.
    EXPECT_TRUE(InkRightOf(Drawn("\x96\xa2\x8d\x58\x90\x56"), 20));
}

// A page's text reaches the screen as it is, with the characters that code
// page 932 lacks; text that it has looks as the program's own does.
TEST_F(DialogDrawText, UnicodeTextKeepsWhatCodePage932Lacks) {
    EXPECT_EQ(Drawn(u"\u672a\u66f4\u65b0"), Drawn("\x96\xa2\x8d\x58\x90\x56"));
    const std::vector<COLORREF> accented = Drawn(u"caf\u00e9 \u00e0 \u00f1");
    EXPECT_NE(accented, Drawn("caf? ? ?"));
    EXPECT_NE(accented, Drawn("cafe a n"));
    EXPECT_TRUE(InkRightOf(accented, 20));
}

TEST(DialogDrawIcon, TheIconsLargeImageAtItsTopLeftCorner) {
    Image image = DrawImage(64, 64, kWhite, nullptr, [](CDC& dc) {
        EXPECT_TRUE(dc.DrawIcon(10, 20, ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_TEST_LARGE_ONLY))));
        EXPECT_FALSE(dc.DrawIcon(0, 0, nullptr));
    });
    int inside = 0, outside = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            if (image.At(x, y) == kWhite) continue;
            (x >= 10 && x < 42 && y >= 20 && y < 52 ? inside : outside)++;
        }
    EXPECT_GT(inside, 200) << "the green square";
    EXPECT_EQ(outside, 0);
}

}  // namespace
