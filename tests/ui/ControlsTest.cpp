// The edit box and the up-down control of the templates, through the
// framework's API and the user's keys, clicks and pastes: the up-down steps
// its buddy's number within the default range, and an edit box's limit
// counts code page 932 bytes.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "tests/support/InputDriver.h"
#include "tests/support/TestWindow.h"
#include "tests/support/Texts.h"
#include "tests/ui/TestResources.h"

using namespace testkit;

namespace {

// The system's VK_END, which the layer's names leave out.
const UINT kEnd = 0x23;

// Both passes share the cases, so the arrow and the key must agree. The ends clamp: 0 up stays 0
// and 100 down stays 100. Empty text counts as 0 and leading spaces are skipped, so down gives 1
// and 8.
TEST(ControlsUpDown, StepsTheEditsNumberWithinTheDefaultRangeByArrowAndByKey) {
    CDialog dlg(IDD_TEST_SPIN);
    OpenDialog open(dlg);
    ASSERT_TRUE(open.Created());
    CWnd* pEdit = dlg.GetDlgItem(IDC_TEST_NUMBER);
    CWnd* pSpin = dlg.GetDlgItem(IDC_TEST_SPIN);
    ASSERT_TRUE(pEdit && pSpin);
    CRect spin;
    pSpin->GetClientRect(spin);
    // The default range runs from 100 down to 0: up lowers the number.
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
            pEdit->SetWindowText(c.text);
            if (byKey)
                PressKey(*pEdit, c.up ? VK_UP : VK_DOWN);
            else
                Click(*pSpin, POINT{spin.Width() / 2, c.up ? spin.Height() / 4 : spin.Height() * 3 / 4});
            EXPECT_EQ(TextOf(pEdit), c.expected)
                << (byKey ? "key " : "arrow ") << (c.up ? "up on " : "down on ") << '"' << c.text << '"';
        }
    }
}

// Without an up-down buddy the arrows must not change the number: up then down leaves 60 as it
// was.
TEST(ControlsUpDown, ArrowKeysInAnEditWithoutUpDownLeaveItsText) {
    CDialog dlg(IDD_TEST_EDITS);
    OpenDialog open(dlg);
    ASSERT_TRUE(open.Created());
    CWnd* pEdit = dlg.GetDlgItem(IDC_TEST_EDIT2);
    ASSERT_NE(pEdit, nullptr);
    pEdit->SetWindowText("60");
    PressKey(*pEdit, VK_UP);
    PressKey(*pEdit, VK_DOWN);
    EXPECT_EQ(TextOf(pEdit), "60");
}

// Members are built in declaration order, so the dialog object exists before OpenDialog opens it,
// and SetUp subclasses the edit only after that.
class EditLimit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_open.Created());
        ASSERT_TRUE(m_edit.SubclassDlgItem(IDC_TEST_EDIT, &m_dlg));
    }
    std::string Text() {
        CString s;
        m_edit.GetWindowText(s);
        // Bytes() gives the text as stored, in code page 932, which is why the expected strings go
        // through Cp.
        return s.Bytes();
    }

    CDialog m_dlg{IDD_TEST_EDITS};
    OpenDialog m_open{m_dlg};
    CEdit m_edit;
};

// A kanji or hiragana takes two bytes and half-width kana one. A typed double-byte character that
// would pass the limit is dropped whole, and a paste is cut to what fits: limit 6 with abcd leaves
// room for XY only. Limit 0 means no limit.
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
        // The limit is set before the text in each round, so every case starts from its own limit.
        m_edit.LimitText(c.limit);
        m_edit.SetWindowText(Cp(c.start).c_str());
        m_edit.SetSel(c.cursor, c.cursor);
        if (c.typed)
            TypeText(m_edit, c.inserted);  // one key event a character, with its text
        else
            PasteText(m_edit, c.inserted);
        EXPECT_EQ(Text(), Cp(c.expected)) << c.name;
    }
}

TEST_F(EditLimit, SelectionReplacedByTypingCountsOnlyWhatStays) {
    m_edit.LimitText(4);
    m_edit.SetWindowText("abcd");
    m_edit.SetSel(1, 3);
    // The selected bc is replaced, so 2 of the 4 bytes stay and XY fits while Z does not.
    TypeText(m_edit, "XYZ");
    EXPECT_EQ(Text(), "aXYd");
}

// The program's SetWindowText is not held to the limit; only user input is, and GetLimitText still
// reports 3.
TEST_F(EditLimit, TheProgramsOwnTextIsNotCut) {
    m_edit.LimitText(3);
    m_edit.SetWindowText("abcdef");
    EXPECT_EQ(Text(), "abcdef");
    EXPECT_EQ(m_edit.GetLimitText(), 3u);
    // End puts the caret after the text, so the typed g would be appended.
    PressKey(m_edit, kEnd);
    TypeText(m_edit, "g");
    EXPECT_EQ(Text(), "abcdef") << "but typing adds nothing to a box over its limit";
    PressKey(m_edit, VK_BACK);
    EXPECT_EQ(Text(), "abcde") << "deleting still works";
}

TEST_F(EditLimit, NoLimitByDefault) {
    // 5000 bytes pass unchanged when LimitText was never called.
    std::string longText(5000, 'x');
    PasteText(m_edit, longText);
    EXPECT_EQ(Text(), longText);
}

}  // namespace
