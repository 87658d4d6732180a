// The edit and the up-down control of the templates.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "platform/base/CodePage.h"
#include "platform/ui/Controls.h"
#include "tests/support/InputDriver.h"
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

// The default range runs from 100 down to 0: up lowers the number.
TEST_F(ConfigDialog, UpDownStepsTheEditsNumberWithinTheDefaultRange) {
    struct Case {
        const char* text;
        bool up;
        const char* expected;
    } cases[] = {
        {"60", true, "59"},    {"60", false, "61"},  {"0", true, "0"}, {"1", true, "0"},
        {"100", false, "100"}, {"99", false, "100"}, {"", false, "1"}, {"  7", false, "8"},
    };
    for (bool byKey : {false, true}) {
        for (const Case& c : cases) {
            m_edit->setText(QString::fromLatin1(c.text));
            if (byKey)
                QTest::keyClick(m_edit, c.up ? Qt::Key_Up : Qt::Key_Down);
            else
                ClickArrow(c.up);
            EXPECT_EQ(m_edit->text().toStdString(), c.expected)
                << (byKey ? "key " : "arrow ") << (c.up ? "up on " : "down on ") << '"' << c.text << '"';
        }
    }
}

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

TEST(ControlsUpDown, ArrowKeysInAnEditWithoutUpDownLeaveItsText) {
    CDialog dlg(IDD_TEST_EDITS);
    OpenDialog open(dlg);
    auto* edit = dynamic_cast<QLineEdit*>(ControlOf(dlg, IDC_TEST_EDIT2));
    ASSERT_NE(edit, nullptr);
    edit->setText("60");
    QTest::keyClick(edit, Qt::Key_Up);
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(edit->text(), QStringLiteral("60"));
}

class EditLimit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_open.Created());
        ASSERT_TRUE(m_edit.SubclassDlgItem(IDC_TEST_EDIT, &m_dlg));
        m_box = dynamic_cast<QLineEdit*>(WidgetOf(m_edit.m_hWnd));
        ASSERT_NE(m_box, nullptr);
    }
    std::string Text() {
        CString s;
        m_edit.GetWindowText(s);
        return s.Bytes();
    }

    CDialog m_dlg{IDD_TEST_EDITS};
    OpenDialog m_open{m_dlg};
    CEdit m_edit;
    QLineEdit* m_box = nullptr;
};

TEST_F(EditLimit, TypingAndPastingStopAtTheLimitInCodePage932Bytes) {
    struct Case {
        const char* name;
        int limit;
        const char* start;  // UTF-8
        int cursor;
        const char* inserted;  // UTF-8
        bool typed;
        const char* expected;  // UTF-8
    } cases[] = {
        {"typing stops", 5, "", 0, "abcdefg", true, "abcde"},
        {"double-byte characters count two", 5, "", 0, "あいう", true, "あい"},
        {"half-width kana count one", 5, "", 0, "ｱｲｳｴｵｶ", true, "ｱｲｳｴｵ"},
        {"a double-byte character is not split", 5, "abcd", 4, "あ", true, "abcd"},
        {"a paste is cut at its end", 6, "abcd", 2, "XYZ", false, "abXYcd"},
        {"a paste into a full box adds nothing", 4, "abcd", 4, "XYZ", false, "abcd"},
        {"a paste that fits is whole", 10, "ab", 1, "名前", false, "a名前b"},
        {"no limit", 0, "", 0, "0123456789012345678901234567890123456789", false,
         "0123456789012345678901234567890123456789"},
    };
    for (const Case& c : cases) {
        m_edit.LimitText(c.limit);
        m_box->setText(QString::fromUtf8(c.start));
        m_box->setCursorPosition(c.cursor);
        if (c.typed)
            testkit::TypeText(m_edit, c.inserted);  // one key event a character, with its text
        else
            m_box->insert(QString::fromUtf8(c.inserted));
        EXPECT_EQ(Text(), cp932::FromUtf8(c.expected)) << c.name;
    }
}

TEST_F(EditLimit, SelectionReplacedByTypingCountsOnlyWhatStays) {
    m_edit.LimitText(4);
    m_box->setText("abcd");
    m_box->setSelection(1, 2);
    QTest::keyClicks(m_box, "XYZ");
    EXPECT_EQ(Text(), "aXYd");
}

TEST_F(EditLimit, TheProgramsOwnTextIsNotCut) {
    m_edit.LimitText(3);
    m_edit.SetWindowText("abcdef");
    EXPECT_EQ(Text(), "abcdef");
    EXPECT_EQ(m_edit.GetLimitText(), 3u);
    QTest::keyClick(m_box, Qt::Key_End);
    QTest::keyClicks(m_box, "g");
    EXPECT_EQ(Text(), "abcdef") << "but typing adds nothing to a box over its limit";
    QTest::keyClick(m_box, Qt::Key_Backspace);
    EXPECT_EQ(Text(), "abcde") << "deleting still works";
}

TEST_F(EditLimit, NoLimitByDefault) {
    std::string longText(5000, 'x');
    m_box->insert(QString::fromStdString(longText));
    EXPECT_EQ(Text(), longText);
}

}  // namespace
