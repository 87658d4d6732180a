// What the Qt backend builds from a dialog template, on the tests' own
// templates: the widget of each control in template order with its place,
// the focus chain, the default button's look, the first focus, the font that
// stands in for the template's and the kind of window. Each template's
// caption, controls' ids, classes and texts, tab order and default button
// through the framework's API are tested with every backend
// (tests/ui/DialogTest.cpp).
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>
#include <vector>

#include "tests/ui/TestResources.h"
#include "tests/ui/qt/QtTestUtil.h"

namespace {

// The widget class that IsKind requires for each expected control.
enum class Kind { Button, Edit, Label, Icon, List, UpDown };

// One control's template entry. An id of -1 marks a static with no id of its own.
struct Control {
    Kind kind;
    int id;
    int x, y, cx, cy;  // dialog units
};

// Per template: the font's point size, and whether it opens as a visible Qt::Window. It also holds
// the controls in template order, the ids of the tab stops in focus order from the first, and the
// one push button with the default look.
struct Expected {
    UINT id;
    int pointSize;
    bool appWindow;
    std::vector<Control> controls;
    std::vector<int> tabOrder;
    int defaultId;
};

const std::vector<Expected>& Dialogs() {
    // Built once on first call. IDD_TEST_ICON's icon has a size of 0,0 because the widget takes
    // its icon's size instead. In IDD_TEST_SPIN the edit spans 46 units from x 5, and the up-down
    // starts at 51 and ends at 60, where the pair's combined width ends.
    static const std::vector<Expected> dialogs = {
        {IDD_TEST_LIST,
         10,
         true,
         {{Kind::Button, IDC_TEST_BUTTON, 265, 10, 50, 14},
          {Kind::Button, IDOK, 265, 30, 50, 14},
          {Kind::List, IDC_TEST_LIST, 10, 10, 245, 180}},
         {IDC_TEST_BUTTON, IDOK, IDC_TEST_LIST},
         IDOK},
        {IDD_TEST_EDITS,
         10,
         false,
         {{Kind::Edit, IDC_TEST_EDIT, 5, 20, 120, 14},
          {Kind::Edit, IDC_TEST_EDIT2, 5, 60, 120, 14},
          {Kind::Button, IDOK, 135, 10, 50, 14},
          {Kind::Button, IDCANCEL, 135, 30, 50, 14},
          {Kind::Label, -1, 5, 50, 110, 8},
          {Kind::Label, -1, 5, 10, 115, 8}},
         {IDC_TEST_EDIT, IDC_TEST_EDIT2, IDOK, IDCANCEL},
         IDOK},
        {IDD_TEST_SPIN,
         10,
         false,
         // The edit gives the up-down its right end.
         {{Kind::Edit, IDC_TEST_NUMBER, 5, 15, 55 - 9, 14},
          {Kind::UpDown, IDC_TEST_SPIN, 5 + 55 - 9, 15, 9, 14},
          {Kind::Button, IDOK, 95, 5, 50, 14},
          {Kind::Button, IDCANCEL, 95, 22, 50, 14},
          {Kind::Label, -1, 5, 5, 85, 8}},
         {IDC_TEST_NUMBER, IDOK, IDCANCEL},
         IDOK},
        {IDD_TEST_ICON,
         9,
         false,
         {{Kind::Icon, -1, 11, 17, 0, 0},
          {Kind::Label, -1, 40, 10, 119, 8},
          {Kind::Label, -1, 40, 25, 119, 8},
          {Kind::Button, IDOK, 178, 7, 50, 14}},
         {IDOK},
         IDOK},
    };
    return dialogs;
}

// gtest prints a failing parameter through this, so it shows as "dialog <id>".
void PrintTo(const Expected& e, std::ostream* os) { *os << "dialog " << e.id; }

bool IsKind(QWidget* w, Kind kind) {
    switch (kind) {
        case Kind::Button:
            return dynamic_cast<QPushButton*>(w) != nullptr;
        case Kind::Edit:
            return dynamic_cast<ui::EditBox*>(w) != nullptr;
        case Kind::Label:
            return dynamic_cast<ui::StaticText*>(w) != nullptr;
        case Kind::Icon:
            // An icon counts only as a QLabel that is not a ui::StaticText, so a text label never
            // passes as an icon.
            return dynamic_cast<QLabel*>(w) != nullptr && dynamic_cast<ui::StaticText*>(w) == nullptr;
        case Kind::List:
            return dynamic_cast<ui::ListView*>(w) != nullptr;
        case Kind::UpDown:
            return dynamic_cast<ui::UpDown*>(w) != nullptr;
    }
    return false;
}

class DialogTemplates : public ::testing::TestWithParam<Expected> {};

TEST_P(DialogTemplates, ControlsInTemplateOrderWithTheirWidgetsAndPlaces) {
    const Expected& e = GetParam();
    CDialog dlg(e.id);
    OpenDialog open(dlg);
    ASSERT_TRUE(open.Created());
    ui::DialogWindow* w = open.Window();
    // Same index as e.controls: widgets are expected in template order.
    const std::vector<QWidget*>& controls = w->Controls();
    ASSERT_EQ(controls.size(), e.controls.size());
    // Dialog units become pixels as x·cx/4 and y·cy/8. With cx of 8, for example, x 265 lands at
    // pixel 530.
    ui::BaseUnits u = w->Units();
    for (size_t i = 0; i < controls.size(); ++i) {
        const Control& c = e.controls[i];
        QWidget* ctl = controls[i];
        SCOPED_TRACE(testing::Message() << "control " << i + 1 << ", id " << c.id);
        EXPECT_TRUE(IsKind(ctl, c.kind));
        EXPECT_EQ(ctl->parentWidget(), w);
        EXPECT_EQ(ctl->x(), ui::MulDiv(c.x, u.cx, 4));
        EXPECT_EQ(ctl->y(), ui::MulDiv(c.y, u.cy, 8));
        if (c.kind == Kind::Icon) {
            EXPECT_EQ(ctl->size(), QSize(32, 32)) << "an icon static takes its icon's size";
            EXPECT_FALSE(static_cast<QLabel*>(ctl)->pixmap().isNull());
        } else if (c.kind != Kind::UpDown && c.kind != Kind::Edit) {
            EXPECT_EQ(ctl->width(), ui::MulDiv(c.cx, u.cx, 4));
            EXPECT_EQ(ctl->height(), ui::MulDiv(c.cy, u.cy, 8));
        }
        if (c.kind == Kind::Label || c.kind == Kind::Icon || c.kind == Kind::UpDown) {
            // Statics and up-downs never take focus, which also keeps them out of the tab order
            // walked in the next test.
            EXPECT_EQ(ctl->focusPolicy(), Qt::NoFocus);
        }
    }
}

TEST_P(DialogTemplates, TabOrderDefaultButtonAndFirstFocus) {
    const Expected& e = GetParam();
    CDialog dlg(e.id);
    OpenDialog open(dlg);
    ASSERT_TRUE(open.Created());
    ui::DialogWindow* w = open.Window();

    std::vector<int> order;
    QWidget* first = w->FirstTabStop();
    ASSERT_NE(first, nullptr);
    QWidget* cur = first;
    do {
        // Only widgets that accept Tab focus and belong to this window count. The 20-entry cap
        // ends the walk should the chain never return to first.
        if ((cur->focusPolicy() & Qt::TabFocus) && cur->window() == w) order.push_back(IdOf(cur));
        cur = cur->nextInFocusChain();
    } while (cur != first && order.size() < 20);
    EXPECT_EQ(order, e.tabOrder);

    // The focus starts on the first tab stop, not the default button: IDD_TEST_LIST starts on
    // IDC_TEST_BUTTON while IDOK has the default look.
    EXPECT_EQ(IdOf(w->focusWidget()), e.tabOrder.front()) << "the focus starts on the first tab stop";
    for (QWidget* ctl : w->Controls()) {
        if (auto* button = dynamic_cast<QPushButton*>(ctl)) {
            EXPECT_EQ(button->isDefault(), IdOf(button) == e.defaultId) << IdOf(button);
        }
    }
}

TEST_P(DialogTemplates, FontIsTheSubstituteAtThePointSize) {
    const Expected& e = GetParam();
    CDialog dlg(e.id);
    OpenDialog open(dlg);
    ASSERT_TRUE(open.Created());
    QFontInfo info(open.Window()->font());
    // The same family for every template. Only the size differs: 9 points for IDD_TEST_ICON and 10
    // for the others.
    EXPECT_EQ(info.family(), QStringLiteral("IPAPGothic"));
    EXPECT_EQ(info.pointSize(), e.pointSize);
    for (QWidget* ctl : open.Window()->Controls()) EXPECT_EQ(QFontInfo(ctl->font()).family(), info.family());
}

TEST_P(DialogTemplates, WindowKindCaptionBoxesAndFixedSize) {
    const Expected& e = GetParam();
    CDialog dlg(e.id);
    OpenDialog open(dlg);
    ASSERT_TRUE(open.Created());
    ui::DialogWindow* w = open.Window();
    // Only IDD_TEST_LIST is a top-level Qt::Window; the other templates open as Qt::Dialog.
    EXPECT_EQ(w->windowType(), e.appWindow ? Qt::Window : Qt::Dialog);
    Qt::WindowFlags f = w->windowFlags();
    EXPECT_TRUE(f & Qt::WindowTitleHint);
    EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_EQ(w->isVisible(), e.appWindow) << "only the list window's template says WS_VISIBLE";
}

INSTANTIATE_TEST_SUITE_P(All, DialogTemplates, ::testing::ValuesIn(Dialogs()),
                         [](const ::testing::TestParamInfo<Expected>& info) {
                             // The template id makes each name unique and keeps it to letters and
                             // digits, as gtest requires.
                             return "Dialog" + std::to_string(info.param.id);
                         });

}  // namespace
