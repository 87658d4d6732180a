// The painting of a window through CPaintDC on the Qt backend, seen in the
// toolkit's grab of the window, which paints it though it is hidden. The
// Win32 test kit's picture cannot show it: a hidden window gets no WM_PAINT
// there, and WM_PRINT never reaches a window that paints with BeginPaint.
// Drawing through a device context is tested with every backend
// (tests/ui/DialogDcTest.cpp).
#include <gtest/gtest.h>

#include <QImage>

#include "platform/ui/Dc.h"
#include "tests/ui/TestResources.h"
#include "tests/ui/qt/QtTestUtil.h"

namespace {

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
