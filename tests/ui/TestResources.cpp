/*
 * Holds the test program's resources as constant tables: four dialog templates with their
 * controls, one menu, two icons given as pixel rows and one string. TestResources gathers them
 * once into an AFX_RESOURCES, and a global test environment registered at static initialization is
 * handed that function before any test runs. The dialog tests check the captions, ids, texts,
 * places and tab orders laid down here, so a change to these tables must be matched in their
 * expected values.
 */
#include "tests/ui/TestResources.h"

#include <iterator>

#include "platform/ui/Styles.h"
#include "tests/support/ResourcesEnv.h"

namespace {

// Buttons and edits take WS_TABSTOP and labels do not, which is why the expected tab orders skip
// every static.
const DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
const DWORD kDefButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
const DWORD kEdit = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
const DWORD kLabel = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT;
// DS_SETFONT makes each template's face and point size apply to its dialog.
const DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

// Faces the layer knows a substitute for.
const char kUiGothic[] = "MS UI Gothic";
const char kPGothic[] = "ＭＳ Ｐゴシック";

// Fields run class, id, text, icon id, then x, y, width and height in dialog units, then style.
// The list comes last, so it is last in the tab order. LVS_SINGLESEL keeps one row selected, and
// LVS_OWNERDRAWFIXED hands its rows to DrawItem.
const DialogItem kListItems[] = {
    {DlgItemClass::Button, IDC_TEST_BUTTON, "押す", 0, 265, 10, 50, 14, kButton},
    {DlgItemClass::Button, IDOK, "終わり", 0, 265, 30, 50, 14, kDefButton},
    {DlgItemClass::ListView, IDC_TEST_LIST, "List1", 0, 10, 10, 245, 180,
     WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDRAWFIXED},
};

// Entry order sets child and tab order: the labels come last, though "上の欄" at y 10 sits above the
// first edit at y 20.
const DialogItem kEditItems[] = {
    {DlgItemClass::Edit, IDC_TEST_EDIT, nullptr, 0, 5, 20, 120, 14, kEdit | ES_LEFT},
    {DlgItemClass::Edit, IDC_TEST_EDIT2, nullptr, 0, 5, 60, 120, 14, kEdit | ES_LEFT},
    {DlgItemClass::Button, IDOK, "登録", 0, 135, 10, 50, 14, kDefButton},
    {DlgItemClass::Button, IDCANCEL, "取り消し", 0, 135, 30, 50, 14, kButton},
    {DlgItemClass::Static, IDC_STATIC, "下の欄", 0, 5, 50, 110, 8, kLabel},
    {DlgItemClass::Static, IDC_STATIC, "上の欄", 0, 5, 10, 115, 8, kLabel},
};

// The up-down starts at x 60, where the 55-wide edit ends, and UDS_AUTOBUDDY pairs it with the
// control before it in the template, the number edit.
const DialogItem kSpinItems[] = {
    {DlgItemClass::Edit, IDC_TEST_NUMBER, nullptr, 0, 5, 15, 55, 14, kEdit | ES_RIGHT},
    {DlgItemClass::UpDown, IDC_TEST_SPIN, "Spin1", 0, 60, 15, 9, 14,
     WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS},
    {DlgItemClass::Button, IDOK, "OK", 0, 95, 5, 50, 14, kDefButton},
    {DlgItemClass::Button, IDCANCEL, "ｷｬﾝｾﾙ", 0, 95, 22, 50, 14, kButton},
    {DlgItemClass::Static, IDC_STATIC, "秒数", 0, 5, 5, 85, 8, kLabel},
};

// The icon static has no text and names IDI_TEST_TWO_SIZES instead; SS_NOPREFIX keeps the "&" of
// "A & B" as a character.
const DialogItem kIconItems[] = {
    {DlgItemClass::Static, IDC_STATIC, nullptr, IDI_TEST_TWO_SIZES, 11, 17, 20, 20, WS_CHILD | WS_VISIBLE | SS_ICON},
    {DlgItemClass::Static, IDC_STATIC, "A & B", 0, 40, 10, 119, 8, kLabel | SS_NOPREFIX},
    {DlgItemClass::Static, IDC_STATIC, "ﾃｽﾄの窓", 0, 40, 25, 119, 8, kLabel},
    {DlgItemClass::Button, IDOK, "OK", 0, 178, 7, 50, 14,
     WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON},
};

template <size_t N>
constexpr int Count(const DialogItem (&)[N]) {
    return static_cast<int>(N);
}

// Sizes are in dialog units, e.g. 195 by 86 for the edits dialog, whose buttons end at 135 + 50 =
// 185. Only the list template is created visible and with WS_EX_APPWINDOW, and the icon template
// uses the other face at 9 points.
const DialogTemplate kDialogs[] = {
    {IDD_TEST_LIST, true, kModal | WS_VISIBLE, WS_EX_APPWINDOW, 0, 0, 323, 201, "一覧", kUiGothic, 10, 0, 0, 1,
     kListItems, Count(kListItems)},
    {IDD_TEST_EDITS, false, kModal, 0, 0, 0, 195, 86, "入力", kUiGothic, 10, 0, 0, 1, kEditItems, Count(kEditItems)},
    {IDD_TEST_SPIN, false, kModal, 0, 0, 0, 154, 41, "数値", kUiGothic, 10, 0, 0, 1, kSpinItems, Count(kSpinItems)},
    {IDD_TEST_ICON, false, kModal, 0, 0, 0, 235, 55, "ｱｲｺﾝ", kPGothic, 9, 0, 0, 1, kIconItems, Count(kIconItems)},
};

// The entry with id 0 and no text stands between the items; "&" marks each item's access letter.
const MenuItemResource kMenuItems[] = {
    {ID_TEST_OPEN, "開く(&O)"},
    {0, nullptr},
    {ID_TEST_CONFIG, "設定(&C)"},
    {ID_TEST_EXIT, "終了(&X)"},
};
const MenuPopupResource kPopups[] = {{"メニュー", kMenuItems, static_cast<int>(std::size(kMenuItems))}};
const MenuResource kMenus[] = {{IDR_TEST_MENU, kPopups, static_cast<int>(std::size(kPopups))}};

// Images are in XPM form: a header of width, height, colour count and characters per pixel, one
// line per colour, then one string per pixel row.
const char* const kTwoSizes32[] = {
    "32 32 2 1",
    ". c None",
    "b c #0000FF",
    "................................",
    "................................",
    "................................",
    "................................",
    "....bbbbbbbbbbbbbbbbbbbbbbbb....",
    "....bbbbbbbbbbbbbbbbbbbbbbbb....",
    "....bbbbbbbbbbbbbbbbbbbbbbbb....",
    "....bbbbbbbbbbbbbbbbbbbbbbbb....",
    "....bbbbbbbbbbbbbbbbbbbbbbbb....",
    "....bbbbbbbbbbbbbbbbbbbbbbbb....",
    "....bbbbbbbbbbbbbbbbbbbbbbbb....",
    "....bbbbbbbbbbbbbbbbbbbbbbbb....",
    "....bbbbbbbbbbbbbbbbbbbbbbbb....",
    "....bbbbbbbbbbbbbbbbbbbbbbbb....",
    "....bbbbbbbbbbbbbbbbbbbbbbbb....",
    "....bbbbbbbbbbbbbbbbbbbbbbbb....",
    "....bbbbbbbbbbbbbbbbbbbbbbbb....",
    "....bbbbbbbbbbbbbbbbbbbbbbbb....",
    "....bbbbbbbbbbbbbbbbbbbbbbbb....",
    "....bbbbbbbbbbbbbbbbbbbbbbbb....",
    "....bbbbbbbbbbbbbbbbbbbbbbbb....",
    "....bbbbbbbbbbbbbbbbbbbbbbbb....",
    "....bbbbbbbbbbbbbbbbbbbbbbbb....",
    "....bbbbbbbbbbbbbbbbbbbbbbbb....",
    "....bbbbbbbbbbbbbbbbbbbbbbbb....",
    "....bbbbbbbbbbbbbbbbbbbbbbbb....",
    "....bbbbbbbbbbbbbbbbbbbbbbbb....",
    "....bbbbbbbbbbbbbbbbbbbbbbbb....",
    "................................",
    "................................",
    "................................",
    "................................",
};

const char* const kTwoSizes16[] = {
    "16 16 2 1",        ". c None",         "r c #FF0000",      "................", "................",
    "..rrrrrrrrrrrr..", "..rrrrrrrrrrrr..", "..rrrrrrrrrrrr..", "..rrrrrrrrrrrr..", "..rrrrrrrrrrrr..",
    "..rrrrrrrrrrrr..", "..rrrrrrrrrrrr..", "..rrrrrrrrrrrr..", "..rrrrrrrrrrrr..", "..rrrrrrrrrrrr..",
    "..rrrrrrrrrrrr..", "..rrrrrrrrrrrr..", "................", "................",
};

const char* const kLargeOnly32[] = {
    "32 32 2 1",
    ". c None",
    "g c #00A000",
    "................................",
    "................................",
    "................................",
    "................................",
    "....gggggggggggggggggggggggg....",
    "....gggggggggggggggggggggggg....",
    "....gggggggggggggggggggggggg....",
    "....gggggggggggggggggggggggg....",
    "....gggggggggggggggggggggggg....",
    "....gggggggggggggggggggggggg....",
    "....gggggggggggggggggggggggg....",
    "....gggggggggggggggggggggggg....",
    "....gggggggggggggggggggggggg....",
    "....gggggggggggggggggggggggg....",
    "....gggggggggggggggggggggggg....",
    "....gggggggggggggggggggggggg....",
    "....gggggggggggggggggggggggg....",
    "....gggggggggggggggggggggggg....",
    "....gggggggggggggggggggggggg....",
    "....gggggggggggggggggggggggg....",
    "....gggggggggggggggggggggggg....",
    "....gggggggggggggggggggggggg....",
    "....gggggggggggggggggggggggg....",
    "....gggggggggggggggggggggggg....",
    "....gggggggggggggggggggggggg....",
    "....gggggggggggggggggggggggg....",
    "....gggggggggggggggggggggggg....",
    "....gggggggggggggggggggggggg....",
    "................................",
    "................................",
    "................................",
    "................................",
};
// IDI_TEST_TWO_SIZES offers a 32 and a 16 pixel image, which differ in colour too;
// IDI_TEST_LARGE_ONLY offers only the 32 one.
const IconImage kTwoSizes[] = {{32, kTwoSizes32}, {16, kTwoSizes16}};
const IconImage kLargeOnly[] = {{32, kLargeOnly32}};
const IconResource kIcons[] = {
    {IDI_TEST_TWO_SIZES, kTwoSizes, static_cast<int>(std::size(kTwoSizes))},
    {IDI_TEST_LARGE_ONLY, kLargeOnly, static_cast<int>(std::size(kLargeOnly))},
};

// Half-width katakana and a prefix mark, as the program's texts have them.
const StringResource kStrings[] = {{IDS_TEST_TEXT, "ﾃｽﾄの項目(&T)..."}};

}  // namespace

// The function-local static is built on the first call and lives until exit, so the reference
// stays valid for every test.
const AFX_RESOURCES& TestResources() {
    static const AFX_RESOURCES resources = {AfxResources(kDialogs), AfxResources(kMenus), AfxResources(kIcons),
                                            AfxResources(kStrings), nullptr};
    return resources;
}

namespace {

// The namespace-scope initializer runs before main, and gtest takes ownership of the environment;
// s_env only holds the result so that the call is made.
const auto* const s_env = ::testing::AddGlobalTestEnvironment(new testkit::CResourcesEnv(&TestResources));

}  // namespace
