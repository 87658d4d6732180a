/*
 * Describes the program's five dialogs as static tables, one control per row in creation and tab
 * order, and publishes them to the layer as one list. Each template points at its own item array
 * and gets its count from that array's type, so adding a control only means adding a row. Sizes
 * and positions are in dialog units of the template's font.
 */
#include "platform/ui/Styles.h"
#include "res/resource.h"
#include "res/ui/Resources.h"

namespace {

// Shared style sets for the rows below; kLabel carries WS_GROUP, so each label starts a new group
// for arrow-key movement.
const DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
const DWORD kDefButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
const DWORD kEdit = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
const DWORD kLabel = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT;
const DWORD kCheck = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
// DS_SETFONT makes each template's face name and point size apply to all of its controls.
const DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

const char kUiGothic[] = "MS UI Gothic";
const char kPGothic[] = "ＭＳ Ｐゴシック";  // full-width M, S, P; ASCII space

// The icon static shows the picture named by iconId and has no text.
const DialogItem kAboutItems[] = {
    {DlgItemClass::Static, IDC_STATIC, nullptr, IDI_APP, 11, 17, 20, 20, WS_CHILD | WS_VISIBLE | SS_ICON},
    {DlgItemClass::Static, IDC_STATIC, "Pelkin Version 1.0", 0, 40, 10, 119, 8, kLabel | SS_NOPREFIX},
    {DlgItemClass::Static, IDC_STATIC, kCopyrightLine, 0, 40, 25, 119, 8, kLabel},
    {DlgItemClass::Button, IDOK, "OK", 0, 178, 7, 50, 14,
     WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON},
};

// An owner-drawn report list that allows one selection, so the owner paints every row; the default
// button, IDOK, is labelled as the exit.
const DialogItem kMainItems[] = {
    {DlgItemClass::Button, IDC_START, "開始", 0, 265, 10, 50, 14, kButton},
    {DlgItemClass::Button, IDC_NEW, "新規登録", 0, 265, 30, 50, 14, kButton},
    {DlgItemClass::Button, IDC_DELETE, "削除", 0, 265, 50, 50, 14, kButton},
    {DlgItemClass::Button, IDC_REFRESH, "情報更新", 0, 265, 70, 50, 14, kButton},
    {DlgItemClass::Button, IDOK, "終了", 0, 265, 90, 50, 14, kDefButton},
    {DlgItemClass::ListView, IDC_WATCH_LIST, "List1", 0, 10, 10, 245, 180,
     WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDRAWFIXED},
};

// The name edit is listed first, so it is created first and is first in tab order, although its
// label comes last.
const DialogItem kUrlEntryItems[] = {
    {DlgItemClass::Edit, IDC_NAME_EDIT, nullptr, 0, 5, 20, 120, 14, kEdit | ES_LEFT},
    {DlgItemClass::Edit, IDC_URL_EDIT, nullptr, 0, 5, 60, 120, 14, kEdit | ES_LEFT},
    {DlgItemClass::Button, IDOK, "登録", 0, 135, 10, 50, 14, kDefButton},
    {DlgItemClass::Button, IDCANCEL, "取り消し", 0, 135, 30, 50, 14, kButton},
    {DlgItemClass::Static, IDC_STATIC, "URLを指定してください", 0, 5, 50, 110, 8, kLabel},
    {DlgItemClass::Static, IDC_STATIC, "名前を入力してください", 0, 5, 10, 115, 8, kLabel},
};

// UDS_AUTOBUDDY binds the spin to the control created just before it, so the interval edit and the
// spin must stay adjacent; UDS_SETBUDDYINT writes the spin's position into that edit as a number.
const DialogItem kConfigItems[] = {
    {DlgItemClass::Edit, IDC_INTERVAL_EDIT, nullptr, 0, 5, 15, 55, 14, kEdit | ES_RIGHT},
    {DlgItemClass::UpDown, IDC_INTERVAL_SPIN, "Spin1", 0, 60, 15, 9, 14,
     WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS},
    // What counts as a change, below the interval; the tab goes through them
    // before the buttons.
    {DlgItemClass::Button, IDC_COMPARE_TEXT, "本文だけを比べる", 0, 5, 35, 140, 10, kCheck},
    {DlgItemClass::Button, IDC_IGNORE_DIGITS, "数字の違いを無視する", 0, 5, 48, 140, 10, kCheck},
    {DlgItemClass::Button, IDOK, "OK", 0, 95, 5, 50, 14, kDefButton},
    {DlgItemClass::Button, IDCANCEL, "ｷｬﾝｾﾙ", 0, 95, 22, 50, 14, kButton},
    {DlgItemClass::Static, IDC_STATIC, "更新状況を検査する秒数", 0, 5, 5, 85, 8, kLabel},
};

// The difference of a page since its previous version: what happened above,
// the lines below; the list scrolls both ways.
const DialogItem kDiffItems[] = {
    {DlgItemClass::Static, IDC_DIFF_TIME, "", 0, 7, 7, 386, 8, kLabel | SS_NOPREFIX},
    {DlgItemClass::ListView, IDC_DIFF_VIEW, "List1", 0, 7, 20, 386, 200,
     WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDRAWFIXED},
    {DlgItemClass::Button, IDC_DIFF_BROWSER, "ブラウザで開く(&B)", 0, 7, 227, 80, 14, kButton},
    {DlgItemClass::Button, IDCANCEL, "閉じる", 0, 343, 227, 50, 14, kDefButton},
};

// Reads the count from the array type, so a table and its count cannot drift apart.
template <size_t N>
constexpr int Count(const DialogItem (&)[N]) {
    return static_cast<int>(N);
}

// Only the main dialog is extended, visible at creation and marked WS_EX_APPWINDOW, which puts it
// on the taskbar; the three values after each point size are weight, italic and charset.
const DialogTemplate kTemplates[] = {
    {IDD_ABOUT, false, kModal, 0, 0, 0, 235, 55, "Pelkinのﾊﾞｰｼﾞｮﾝ情報", kPGothic, 9, 0, 0, 1, kAboutItems,
     Count(kAboutItems)},
    {IDD_MAIN, true, kModal | WS_VISIBLE, WS_EX_APPWINDOW, 0, 0, 323, 201, "Zandowa", kUiGothic, 10, 0, 0, 1,
     kMainItems, Count(kMainItems)},
    {IDD_URL_ENTRY, false, kModal, 0, 0, 0, 195, 86, "URL指定", kUiGothic, 10, 0, 0, 1, kUrlEntryItems,
     Count(kUrlEntryItems)},
    {IDD_CONFIG, false, kModal, 0, 0, 0, 154, 64, "コンフィグ", kUiGothic, 10, 0, 0, 1, kConfigItems,
     Count(kConfigItems)},
    {IDD_DIFF, false, kModal, 0, 0, 0, 400, 248, "変更点", kUiGothic, 10, 0, 0, 1, kDiffItems, Count(kDiffItems)},
};

}  // namespace

// The only name outside the anonymous namespace; the layer reaches every table through it.
const AfxResourceList<DialogTemplate> kProgramDialogs = AfxResources(kTemplates);
