// The program's four dialogs as the layer builds them from their templates,
// seen through the framework's API: the controls in template order with
// their classes, ids, texts and places, the tab order, the default button,
// the first focus, which window shows itself, and the main window's size in
// the base units of its font. What only the toolkit can show (fonts, window
// kinds) is checked on the templates in tests/res and, for the rules that
// turn a template into windows, in the layer's own tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Dialog.h"
#include "res/resource.h"
#include "res/ui/Resources.h"
#include "tests/support/InputDriver.h"
#include "tests/support/TestWindow.h"
#include "tests/support/Texts.h"

using namespace testkit;

namespace {

// Each kind maps to one window class through ClassOf; labels and icons share the same class.
enum class Kind { Button, Edit, Label, Icon, List, UpDown };

// The position and size are given in dialog units and are turned into pixels with MapDialogRect
// before being compared.
struct Control {
    Kind kind;
    int id;
    const char* text;  // UTF-8; null: not checked
    int x, y, cx, cy;  // dialog units
};

// appWindow is checked as visibility after creation, tabOrder lists the control ids in Tab order
// starting from the first focus, and defaultId is compared with the low word of GetDefID.
struct Expected {
    UINT id;
    const char* caption;
    bool appWindow;
    std::vector<Control> controls;
    std::vector<int> tabOrder;
    int defaultId;
};

// The vector is built once and a reference to it is returned, so ValuesIn reads a vector that
// lives for the whole run.
const std::vector<Expected>& Dialogs() {
    static const std::vector<Expected> dialogs = {
        {IDD_MAIN,
         "Zandowa",
         true,
         {{Kind::Button, 1000, "開始", 265, 10, 50, 14},
          {Kind::Button, 1001, "新規登録", 265, 30, 50, 14},
          {Kind::Button, 1007, "削除", 265, 50, 50, 14},
          {Kind::Button, 1008, "情報更新", 265, 70, 50, 14},
          {Kind::Button, IDOK, "終了", 265, 90, 50, 14},
          {Kind::List, 1002, "List1", 10, 10, 245, 180}},
         {1000, 1001, 1007, 1008, IDOK, 1002},
         IDOK},
        {IDD_URL_ENTRY,
         "URL指定",
         false,
         {{Kind::Edit, 1004, "", 5, 20, 120, 14},
          {Kind::Edit, 1003, "", 5, 60, 120, 14},
          {Kind::Button, IDOK, "登録", 135, 10, 50, 14},
          {Kind::Button, IDCANCEL, "取り消し", 135, 30, 50, 14},
          {Kind::Label, -1, "URLを指定してください", 5, 50, 110, 8},
          {Kind::Label, -1, "名前を入力してください", 5, 10, 115, 8}},
         {1004, 1003, IDOK, IDCANCEL},
         IDOK},
        {IDD_CONFIG,
         "コンフィグ",
         false,
         // The edit gives the up-down its right end.
         {{Kind::Edit, 1005, "", 5, 15, 55 - 9, 14},
          {Kind::UpDown, 1006, "Spin1", 5 + 55 - 9, 15, 9, 14},
          {Kind::Button, 1012, "本文だけを比べる", 5, 35, 140, 10},
          {Kind::Button, 1013, "数字の違いを無視する", 5, 48, 140, 10},
          {Kind::Button, IDOK, "OK", 95, 5, 50, 14},
          {Kind::Button, IDCANCEL, "ｷｬﾝｾﾙ", 95, 22, 50, 14},
          {Kind::Label, -1, "更新状況を検査する秒数", 5, 5, 85, 8}},
         {1005, 1012, 1013, IDOK, IDCANCEL},
         IDOK},
        {IDD_DIFF,
         "変更点",
         false,
         {{Kind::Label, 1010, "", 7, 7, 386, 8},
          {Kind::List, 1009, "List1", 7, 20, 386, 200},
          {Kind::Button, 1011, "ブラウザで開く(&B)", 7, 227, 80, 14},
          {Kind::Button, IDCANCEL, "閉じる", 343, 227, 50, 14}},
         {1009, 1011, IDCANCEL},
         IDCANCEL},
        {IDD_ABOUT,
         "Pelkinのﾊﾞｰｼﾞｮﾝ情報",
         false,
         {{Kind::Icon, -1, nullptr, 11, 17, 0, 0},
          {Kind::Label, -1, "Pelkin Version 1.0", 40, 10, 119, 8},
          {Kind::Label, -1, kCopyrightLine, 40, 25, 119, 8},
          {Kind::Button, IDOK, "OK", 178, 7, 50, 14}},
         {IDOK},
         IDOK},
    };
    return dialogs;
}

// Google Test calls this to name a parameter in failure output, so it prints the dialog id instead
// of a dump of the struct.
void PrintTo(const Expected& e, std::ostream* os) { *os << "dialog " << e.id; }

const char* ClassOf(Kind kind) {
    switch (kind) {
        case Kind::Button:
            return "Button";
        case Kind::Edit:
            return "Edit";
        case Kind::Label:
        case Kind::Icon:
            return "Static";
        case Kind::List:
            return "SysListView32";
        case Kind::UpDown:
            return "msctls_updown32";
    }
    // This is reached only for a value outside the enum, and the empty name then matches no
    // control.
    return "";
}

std::string ClassOf(const CWnd& wnd) {
    // The 32-character buffer holds the longest expected name, msctls_updown32, which has 15
    // characters; a longer name would be cut short.
    char name[32] = "";
    GetClassName(wnd.m_hWnd, name, sizeof name);
    return name;
}

// The window's text in code page 932, as the layer holds it.
std::string Bytes(const CWnd& wnd) {
    CString text;
    wnd.GetWindowText(text);
    return text.Bytes();
}

class ProgramDialogs : public ::testing::TestWithParam<Expected> {};

TEST_P(ProgramDialogs, ControlsInTemplateOrderWithTheirIdsTextsAndPlaces) {
    const Expected& e = GetParam();
    CDialog dlg(e.id);
    OpenDialog open(dlg);
    ASSERT_TRUE(open.Created());
    EXPECT_EQ(Bytes(dlg), Cp(e.caption));
    std::vector<CWnd*> controls;
    // The child windows are walked in z-order, which is template order; the cap of 20 stops the
    // walk even if the chain never ends.
    for (CWnd* p = dlg.GetWindow(GW_CHILD); p && controls.size() < 20; p = p->GetWindow(GW_HWNDNEXT))
        controls.push_back(p);
    ASSERT_EQ(controls.size(), e.controls.size());
    for (size_t i = 0; i < controls.size(); ++i) {
        const Control& c = e.controls[i];
        CWnd& ctl = *controls[i];
        SCOPED_TRACE(testing::Message() << "control " << i + 1);
        EXPECT_EQ(ClassOf(ctl), ClassOf(c.kind));
        EXPECT_EQ(ctl.GetDlgCtrlID(), c.id);
        EXPECT_EQ(ctl.GetParent(), &dlg);
        if (c.text) {
            EXPECT_EQ(Bytes(ctl), Cp(c.text));
        }
        CRect place;
        ctl.GetWindowRect(place);
        dlg.ScreenToClient(place);
        // A rectangle of zero size converts only the top-left corner from dialog units to pixels.
        CRect corner(c.x, c.y, c.x, c.y);
        dlg.MapDialogRect(corner);
        EXPECT_EQ(place.left, corner.left);
        EXPECT_EQ(place.top, corner.top);
        // An icon static is checked at 32 by 32 pixels; edits and up-downs get no size check, only
        // a check of their corner.
        if (c.kind == Kind::Icon) {
            EXPECT_EQ(place.Width(), 32) << "an icon static takes its icon's size";
            EXPECT_EQ(place.Height(), 32) << "an icon static takes its icon's size";
        } else if (c.kind != Kind::UpDown && c.kind != Kind::Edit) {
            CRect size(0, 0, c.cx, c.cy);
            dlg.MapDialogRect(size);
            EXPECT_EQ(place.Width(), size.right);
            EXPECT_EQ(place.Height(), size.bottom);
        }
    }
}

TEST_P(ProgramDialogs, TabOrderDefaultButtonAndFirstFocus) {
    const Expected& e = GetParam();
    CDialog dlg(e.id);
    OpenDialog open(dlg);
    ASSERT_TRUE(open.Created());

    std::vector<int> order;
    // Passing null returns the first tab stop, and the loop stops when it wraps back to that
    // control or after 20 steps.
    CWnd* first = dlg.GetNextDlgTabItem(nullptr);
    ASSERT_NE(first, nullptr);
    CWnd* cur = first;
    do {
        order.push_back(cur->GetDlgCtrlID());
        cur = dlg.GetNextDlgTabItem(cur);
    } while (cur && cur != first && order.size() < 20);
    EXPECT_EQ(order, e.tabOrder);

    Activate(dlg);
    CWnd* focus = CWnd::GetFocus();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->GetDlgCtrlID(), e.tabOrder.front()) << "the focus starts on the first tab stop";
    // GetDefID returns the id in its low word; the high word is DC_HASDEFID.
    EXPECT_EQ(LOWORD(dlg.GetDefID()), e.defaultId);
}

TEST_P(ProgramDialogs, OnlyTheMainWindowShowsItself) {
    const Expected& e = GetParam();
    CDialog dlg(e.id);
    OpenDialog open(dlg);
    ASSERT_TRUE(open.Created());
    EXPECT_EQ(dlg.IsWindowVisible(), e.appWindow) << "only the main window's template says WS_VISIBLE";
}

// Each instance is named after its id, as in "Dialog" followed by the number, so a failure names
// the dialog.
INSTANTIATE_TEST_SUITE_P(All, ProgramDialogs, ::testing::ValuesIn(Dialogs()),
                         [](const ::testing::TestParamInfo<Expected>& info) {
                             return "Dialog" + std::to_string(info.param.id);
                         });

// IPA P Gothic at 13 pixels: its 52 letters take 400 pixels (7.7 on
// average, rounded to 8), its lines 14.
TEST(ProgramDialogs, MainWindowIsSizedInTheBaseUnitsOfIpaPGothic10) {
    CDialog dlg(IDD_MAIN);
    OpenDialog open(dlg);
    ASSERT_TRUE(open.Created());
    // With base units of 8 by 14 pixels, 4 dialog units across come to 8 pixels and 8 dialog units
    // down come to 14 pixels.
    CRect units(0, 0, 4, 8);
    dlg.MapDialogRect(units);
    EXPECT_EQ(units.right, 8);
    EXPECT_EQ(units.bottom, 14);
    CRect client;
    dlg.GetClientRect(client);
    EXPECT_EQ(client.Width(), 646);
    EXPECT_EQ(client.Height(), 352);
    // This is the 終了 button: x 265 × 8 / 4 = 530, y 90 × 14 / 8 = 157.5, rounded to 158, right
    // edge 315 → 630, and bottom edge 104 → 182.
    RECT r{265, 90, 315, 104};
    dlg.MapDialogRect(&r);
    EXPECT_EQ(r.left, 530);
    EXPECT_EQ(r.top, 158);
    EXPECT_EQ(r.right, 630);
    EXPECT_EQ(r.bottom, 182);
}

}  // namespace
