// The up-down control on the Qt backend: its own position, which it steps
// from when the edit holds no number in range, and its place against the
// edit's right edge. Its steps, and the edit box's limit, through the
// framework's API and the user's input are tested with every backend
// (tests/ui/ControlsTest.cpp).
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "platform/ui/Controls.h"
#include "tests/ui/TestResources.h"
#include "tests/ui/qt/QtTestUtil.h"

namespace {

class ConfigDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_open.Created());
        m_edit = dynamic_cast<ui::EditBox*>(ControlOf(m_dlg, IDC_TEST_NUMBER));
        m_spin = dynamic_cast<ui::UpDown*>(ControlOf(m_dlg, IDC_TEST_SPIN));
        ASSERT_NE(m_edit, nullptr);
        ASSERT_NE(m_spin, nullptr);
    }
    void ClickArrow(bool up) {
        QPoint at(m_spin->width() / 2, up ? m_spin->height() / 4 : m_spin->height() * 3 / 4);
        QTest::mouseClick(m_spin, Qt::LeftButton, Qt::NoModifier, at);
    }

    CDialog m_dlg{IDD_TEST_SPIN};
    OpenDialog m_open{m_dlg};
    ui::EditBox* m_edit = nullptr;
    ui::UpDown* m_spin = nullptr;
};

TEST_F(ConfigDialog, UpDownStepsFromItsOwnPositionWhenTheEditHoldsNoNumberInRange) {
    for (const char* text : {"abc", "150", "-3", "1x"}) {
        m_edit->setText("40");
        ClickArrow(false);
        ASSERT_EQ(m_spin->Pos(), 41);
        m_edit->setText(text);
        ClickArrow(false);
        EXPECT_EQ(m_edit->text(), QStringLiteral("42")) << text;
    }
}

TEST_F(ConfigDialog, UpDownSitsAgainstTheEditsRightEdgeAndTakesNoFocus) {
    ui::BaseUnits u = m_open.Window()->Units();
    RECT edit = ui::DialogToPixels(5, 15, 55, 14, u);
    EXPECT_EQ(m_edit->geometry().left(), edit.left);
    EXPECT_EQ(m_edit->geometry().right() + 1, m_spin->geometry().left());
    EXPECT_EQ(m_spin->geometry().right() + 1, edit.right) << "the edit gave up the up-down's width";
    EXPECT_EQ(m_spin->geometry().top(), m_edit->geometry().top());
    EXPECT_EQ(m_spin->height(), m_edit->height());
    EXPECT_EQ(m_spin->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(m_edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

}  // namespace
