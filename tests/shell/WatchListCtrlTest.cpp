// The watch list: its columns and cells, the rows it draws (colours by the
// exact drawing state, cells at the column widths from the scrolled left
// edge, texts with prefix marks), its Delete key and double-click reaching
// the window that holds it, and the row's menu from the right button and the
// keyboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/WatchEntry.h"
#include "platform/ui/Dc.h"
#include "res/Texts.h"
#include "res/resource.h"
#include "shell/WatchListCtrl.h"
#include "tests/support/InputDriver.h"
#include "tests/support/MainWindowTest.h"
#include "tests/support/Pictures.h"

using namespace testkit;

namespace {

// Holds the list as the main window does, and logs what the list asks of it.
class CListOwnerDlg : public CDialog, public IWatchListOwner {
public:
    CListOwnerDlg() : CDialog(IDD_MAIN) {}
    void DeleteSelected() override { m_calls.push_back("delete"); }
    void EditEntry(int nIndex) override { m_calls.push_back("edit " + std::to_string(nIndex)); }
    BOOL HasPreviousVersion(int nIndex) override { return m_withPrevious.count(nIndex) != 0; }
    void ShowDiff(int nIndex) override { m_calls.push_back("diff " + std::to_string(nIndex)); }
    void OpenInBrowser(int nIndex) override { m_calls.push_back("browser " + std::to_string(nIndex)); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        m_commands.push_back(LOWORD(wParam));
        return CDialog::OnCommand(wParam, lParam);
    }

    CWatchListCtrl m_list;
    std::vector<std::string> m_calls;
    std::vector<UINT> m_commands;  // as they came, whatever they are
    std::set<int> m_withPrevious;  // rows whose entry has a previous version

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_WATCH_LIST, m_list); }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_list.AddColumn(TXT_COL_NAME, 0, 64, LVCFMT_LEFT);
        m_list.AddColumn(TXT_COL_URL, 1, 256, LVCFMT_LEFT);
        m_list.AddColumn(TXT_COL_STATUS, 2, 64, LVCFMT_LEFT);
        return TRUE;
    }
};

const COLORREF kMagenta = RGB(255, 0, 255);

// One row drawn by DrawItem onto an image, with the device context as it was
// afterwards.
struct Drawn {
    Image image;
    COLORREF textColor;
    int bkMode;
    COLORREF bkColor;
};

// The leftmost and rightmost columns left of x1 whose pixels differ from the
// background; {-1, -1} when there are none.
std::pair<int, int> InkRange(const Image& image, COLORREF background, int x1) {
    int lo = -1, hi = -1;
    for (int x = 0; x < std::min(x1, image.width); ++x)
        for (int y = 0; y < image.height; ++y)
            if (image.At(x, y) != background) {
                if (lo < 0) lo = x;
                hi = x;
                break;
            }
    return {lo, hi};
}

int CountPixels(const Image& image, COLORREF color, int x0, int x1) {
    int n = 0;
    for (int x = x0; x < x1; ++x)
        for (int y = 0; y < image.height; ++y) n += image.At(x, y) == color;
    return n;
}

bool IsListView(const CWnd& wnd) {
    char name[32] = "";
    GetClassName(wnd.m_hWnd, name, sizeof name);
    return std::string(name) == "SysListView32";
}

class WatchList : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dlg.CreateModalWindow());
        ASSERT_TRUE(IsListView(m_list));
    }
    void TearDown() override { m_dlg.DestroyModalWindow(); }

    void AddRow(const char* name, const char* url = "", const char* status = "") {
        int nRow = m_list.GetItemCount();
        ASSERT_TRUE(m_list.InsertCell(name, nRow, 0, 0));
        ASSERT_TRUE(m_list.InsertCell(url, nRow, 1, 0));
        ASSERT_TRUE(m_list.InsertCell(status, nRow, 2, 0));
    }
    UINT State(int nRow) const { return m_list.GetItemState(nRow, LVIS_SELECTED | LVIS_FOCUSED); }
    int Total() const { return m_list.GetColumnWidth(0) + m_list.GetColumnWidth(1) + m_list.GetColumnWidth(2); }
    int RowHeight() const {
        CRect rc;
        EXPECT_TRUE(m_list.GetItemRect(0, rc, LVIR_BOUNDS));
        return rc.Height();
    }

    // Draws row nItem as the list would: the row's rectangle starts at minus
    // the scroll position; the device context comes transparent. The image
    // is wider than the row, and starts magenta, which nothing draws.
    Drawn Draw(int nItem, UINT nState) {
        const int nScroll = m_list.GetScrollPos(SB_HORZ);
        const int h = RowHeight();
        Drawn d{};
        d.image = DrawImage(Total() + 40, h, kMagenta, &m_list, [&](CDC& dc) {
            dc.SetBkMode(TRANSPARENT);
            dc.SetBkColor(RGB(1, 2, 3));
            dc.SetTextColor(RGB(4, 5, 6));
            DRAWITEMSTRUCT dis{};
            dis.CtlType = ODT_LISTVIEW;
            dis.CtlID = IDC_WATCH_LIST;
            dis.itemID = static_cast<UINT>(nItem);
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState = nState;
            dis.hwndItem = m_list.m_hWnd;
            dis.hDC = dc.GetSafeHdc();
            dis.rcItem = RECT{-nScroll, 0, Total() - nScroll, h};
            m_list.DrawItem(&dis);
            d.textColor = dc.GetTextColor();
            d.bkMode = dc.GetBkMode();
            d.bkColor = dc.GetBkColor();
        });
        return d;
    }
    void Scroll(int nPos) {
        m_list.Scroll(CSize(nPos - m_list.GetScrollPos(SB_HORZ), 0));
        ASSERT_EQ(m_list.GetScrollPos(SB_HORZ), nPos) << "the columns are not wider than the list";
    }

    // The menu as it opened: its point in the list's client coordinates,
    // its items and which of them were greyed.
    struct ShownMenu {
        POINT pt;
        std::vector<UINT> ids;
        std::vector<bool> grayed;
        CWnd* pOwner;
    };
    ShownMenu LastMenu() {
        const CScriptedPresenter::Menu& m = m_presenter.m_menus.back();
        CRect rc(m.x, m.y, m.x, m.y);
        m_list.ScreenToClient(rc);
        ShownMenu shown{{rc.left, rc.top}, {}, {}, m.pOwner};
        for (const auto& item : m.items) {
            shown.ids.push_back(item.id);
            shown.grayed.push_back(item.bGrayed);
        }
        return shown;
    }
    int SelectedRow() const { return m_list.GetNextItem(-1, LVNI_SELECTED); }

    CScriptedPresenter m_presenter;
    CListOwnerDlg m_dlg;
    CWatchListCtrl& m_list = m_dlg.m_list;
};

const std::vector<UINT> kRowMenu = {ID_ROW_DIFF, ID_ROW_BROWSER, 0, ID_ROW_EDIT, ID_ROW_DELETE};

TEST_F(WatchList, ColumnsAndCells) {
    const char* headings[] = {"名前", "url", "更新"};
    const int widths[] = {64, 256, 64};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m_list.GetColumnWidth(i), widths[i]) << i;
        char heading[32] = "";
        LVCOLUMN column{};
        column.mask = LVCF_TEXT;
        column.pszText = heading;
        column.cchTextMax = sizeof heading;
        EXPECT_TRUE(m_list.GetColumn(i, &column)) << i;
        EXPECT_EQ(std::string(heading), Cp(headings[i])) << i;
    }

    AddRow("a", "http://127.0.0.1/a", "x");
    AddRow("b", "http://127.0.0.1/b", "y");
    AddRow("c", "http://127.0.0.1/c", "z");
    EXPECT_EQ(m_list.SendMessage(LVM_GETITEMCOUNT), 3);
    EXPECT_EQ(m_list.GetItemText(1, 0), CString("b"));
    EXPECT_EQ(m_list.GetItemText(1, 1), CString("http://127.0.0.1/b"));
    EXPECT_EQ(m_list.GetItemText(1, 2), CString("y"));
    EXPECT_EQ(State(2), static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED)) << "the row inserted last";
    EXPECT_EQ(State(0), 0U);
    EXPECT_EQ(State(1), 0U);
    EXPECT_EQ(m_list.GetSelectedCount(), 1U);

    // A row inserted in front takes the selection and the focus as well, and
    // carries the item data given.
    ASSERT_TRUE(m_list.InsertCell("front", 0, 0, 7));
    EXPECT_EQ(m_list.GetItemText(0, 0), CString("front"));
    EXPECT_EQ(m_list.GetItemData(0), 7);
    EXPECT_EQ(m_list.GetItemData(1), 0);
    EXPECT_EQ(State(0), static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(State(3), 0U);
    EXPECT_EQ(m_list.GetSelectedCount(), 1U);

    // Other columns fill a cell of a row that exists and insert nothing.
    EXPECT_FALSE(m_list.InsertCell("late", 9, 1, 0));
    EXPECT_EQ(m_list.GetItemCount(), 4);
}

// Selection colours only for exactly selected plus focus (0x11): any other
// state, selected alone and the pair with any further flag included, draws
// the window colours. The whole row is filled and nothing beyond it; the
// device context's background mode and colour stay as they came.
TEST_F(WatchList, DrawItemColoursByTheExactState) {
    AddRow("WWW");
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    ASSERT_NE(window, highlight);
    const UINT states[] = {0x00, 0x01, 0x10, 0x11, 0x11 | 0x04, 0x11 | 0x08, 0x11 | 0x20, 0x11 | 0x100, 0x01 | 0x04};
    for (UINT nState : states) {
        SCOPED_TRACE(nState);
        const bool bSelected = nState == 0x11;
        const COLORREF background = bSelected ? highlight : window;
        const COLORREF text = GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
        Drawn d = Draw(0, nState);
        EXPECT_EQ(d.textColor, text);
        EXPECT_EQ(d.bkMode, TRANSPARENT);
        EXPECT_EQ(d.bkColor, RGB(1, 2, 3));
        // Columns 1 and 2 are empty: background only, to the row's right end.
        EXPECT_EQ(CountPixels(d.image, background, 64, Total()), (Total() - 64) * d.image.height);
        EXPECT_EQ(CountPixels(d.image, kMagenta, Total(), d.image.width), 40 * d.image.height);
        // The name is drawn in the text colour over the background.
        EXPECT_GT(CountPixels(d.image, text, 0, 64), 0);
        EXPECT_GT(CountPixels(d.image, background, 0, 64), 0);
    }
}

// Each cell starts where the one before it ends: column 0 from the row's left
// edge to the width of column 0 minus the scroll position, the others at
// their current widths. A text wider than its cell is cut at its right edge.
TEST_F(WatchList, DrawItemCellsFollowTheColumnWidthsAndTheScroll) {
    const std::string wide(100, 'W');
    AddRow(wide.c_str());
    AddRow("", wide.c_str());
    AddRow("", "", wide.c_str());
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    struct Case {
        int w0, w1, w2, scroll;
    } cases[] = {{64, 256, 64, 0}, {40, 600, 70, 30}, {40, 600, 70, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w0 << "/" << c.w1 << "/" << c.w2 << " scrolled " << c.scroll);
        m_list.Scroll(CSize(-m_list.GetScrollPos(SB_HORZ), 0));
        m_list.SetColumnWidth(0, c.w0);
        m_list.SetColumnWidth(1, c.w1);
        m_list.SetColumnWidth(2, c.w2);
        Scroll(c.scroll);
        const int edges[] = {-c.scroll, c.w0 - c.scroll, c.w0 + c.w1 - c.scroll, c.w0 + c.w1 + c.w2 - c.scroll};
        for (int col = 0; col < 3; ++col) {
            SCOPED_TRACE(col);
            auto ink = InkRange(Draw(col, 0).image, window, Total() - c.scroll);
            const int left = edges[col], right = edges[col + 1];
            if (right <= 0) {
                EXPECT_EQ(ink.first, -1) << "the cell is scrolled out of sight";
                continue;
            }
            // The text starts right at the cell's left edge and fills it.
            EXPECT_GE(ink.first, std::max(left, 0));
            EXPECT_LE(ink.first, std::max(left, 0) + 2);
            EXPECT_LE(ink.second, right - 1);
            EXPECT_GE(ink.second, right - 4);
        }
    }
}

// Texts are drawn with prefix marks: an ampersand marks the next character,
// two of them show one.
TEST_F(WatchList, DrawItemTakesAmpersandsAsPrefixMarks) {
    struct Case {
        const char* name;
        bool ink;
    } cases[] = {{"&", false}, {"&&", true}, {"", false}};
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    for (const Case& c : cases) {
        while (m_list.GetItemCount() > 0) m_list.DeleteItem(0);
        AddRow(c.name);
        EXPECT_EQ(InkRange(Draw(0, 0).image, window, Total()).first >= 0, c.ink) << c.name;
    }
}

// The list's own painting reaches DrawItem: the last inserted row shows the
// selection colours while the list has the focus, and no row does without it.
TEST_F(WatchList, TheListPaintsItsRowsThroughDrawItem) {
    AddRow("a");
    AddRow("b");
    AddRow("c");
    Activate(m_dlg);
    m_list.SetFocus();
    ASSERT_EQ(CWnd::GetFocus(), &m_list);
    const COLORREF colWindow = GetSysColor(COLOR_WINDOW);
    const COLORREF colHighlight = GetSysColor(COLOR_HIGHLIGHT);
    auto rowColor = [&](const Image& image, int nRow) {
        CRect rc;
        EXPECT_TRUE(m_list.GetItemRect(nRow, rc, LVIR_BOUNDS));
        return image.At(rc.left + 200, (rc.top + rc.bottom) / 2);  // in the empty URL cell
    };
    Image focused = Snapshot(m_list);
    CRect first;
    ASSERT_TRUE(m_list.GetItemRect(0, first, LVIR_BOUNDS));
    ASSERT_GT(focused.width, first.left + 200);
    EXPECT_EQ(rowColor(focused, 0), colWindow);
    EXPECT_EQ(rowColor(focused, 1), colWindow);
    EXPECT_EQ(rowColor(focused, 2), colHighlight);

    m_dlg.GetDlgItem(IDC_START)->SetFocus();
    Image unfocused = Snapshot(m_list);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rowColor(unfocused, i), colWindow) << i;
}

TEST_F(WatchList, TheDeleteKeyAsksTheOwnerToDeleteOtherKeysDoNot) {
    AddRow("a");
    AddRow("b");
    struct Case {
        UINT nVirtKey;
        std::vector<std::string> calls;
    } cases[] = {
        {VK_DELETE, {"delete"}}, {VK_BACK, {}}, {VK_UP, {}}, {VK_DOWN, {}}, {VK_INSERT, {}}, {'A', {}},
    };
    for (const Case& c : cases) {
        m_dlg.m_calls.clear();
        PressKey(m_list, c.nVirtKey);
        EXPECT_EQ(m_dlg.m_calls, c.calls) << c.nVirtKey;
    }
    EXPECT_EQ(m_list.GetItemCount(), 2) << "the list itself deletes nothing";
}

TEST_F(WatchList, ADoubleClickOnARowAsksTheOwnerToEditIt) {
    AddRow("a");
    AddRow("b");
    AddRow("c");
    struct Case {
        int nRow;
        std::vector<std::string> calls;
    } cases[] = {
        {0, {"edit 0"}}, {2, {"edit 2"}}, {1, {"edit 1"}}, {4, {}},  // below the last row
    };
    ASSERT_GT(m_list.GetCountPerPage(), 4) << "the list shows the place below the last row";
    for (const Case& c : cases) {
        m_dlg.m_calls.clear();
        DoubleClick(m_list, RowPoint(m_list, c.nRow));
        EXPECT_EQ(m_dlg.m_calls, c.calls) << c.nRow;
    }
}

// A right click on a row selects only that row and opens the row's menu
// where the button was, owned by the list's window; 変更点 is greyed for a
// row without a previous version. Beside the rows nothing opens and the
// selection stays.
TEST_F(WatchList, ARightClickOnARowSelectsItAndOpensItsMenuThere) {
    AddRow("a");
    AddRow("b");
    AddRow("c");
    m_dlg.m_withPrevious = {1};
    struct Case {
        int nRow;  // clicked
        int nSelected;
        bool bMenu;
    } cases[] = {
        {0, 0, true}, {1, 1, true}, {4, 1, false}, {2, 2, true}, {0, 0, true},
    };
    ASSERT_GT(m_list.GetCountPerPage(), 4) << "the list shows the place below the last row";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nRow);
        const size_t nMenusBefore = m_presenter.m_menus.size();
        const POINT pt = RowPoint(m_list, c.nRow);
        RightClick(m_list, pt);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(State(i), i == c.nSelected ? static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED) : 0U) << i;
        ASSERT_EQ(m_presenter.m_menus.size(), nMenusBefore + (c.bMenu ? 1 : 0));
        EXPECT_TRUE(m_dlg.m_calls.empty());
        EXPECT_TRUE(m_dlg.m_commands.empty()) << "closed without a choice";
        if (!c.bMenu) continue;
        const ShownMenu m = LastMenu();
        EXPECT_EQ(m.pt.x, pt.x);
        EXPECT_EQ(m.pt.y, pt.y);
        EXPECT_EQ(m.pOwner, &m_dlg);
        EXPECT_EQ(m.ids, kRowMenu);
        const bool bNoPrevious = c.nRow != 1;
        EXPECT_EQ(m.grayed, (std::vector<bool>{bNoPrevious, false, false, false, false}));
    }
}

// The chosen item comes to the list's window as its command, once; a menu
// closed without a choice sends nothing.
TEST_F(WatchList, TheChosenItemOfTheRowMenuReachesTheOwnerAsItsCommand) {
    AddRow("a");
    AddRow("b");
    const UINT answers[] = {ID_ROW_DIFF, ID_ROW_BROWSER, ID_ROW_EDIT, ID_ROW_DELETE, 0};
    for (UINT nAnswer : answers) {
        m_dlg.m_commands.clear();
        m_presenter.m_menuAnswers = {nAnswer};
        RightClick(m_list, RowPoint(m_list, 0));
        EXPECT_EQ(m_dlg.m_commands, nAnswer ? std::vector<UINT>{nAnswer} : std::vector<UINT>{}) << nAnswer;
        EXPECT_TRUE(m_dlg.m_calls.empty()) << "the owner's window decides what a command does";
    }
}

// The menu key and Shift+F10 open the menu of the focused row when it is
// selected, on that row; without such a row nothing opens.
TEST_F(WatchList, TheMenuKeyOpensTheMenuOfTheFocusedSelectedRowOnIt) {
    AddRow("a");
    AddRow("b");
    AddRow("c");
    m_dlg.m_withPrevious = {0};
    Activate(m_dlg);
    m_list.SetFocus();
    struct Case {
        const char* what;
        int nFocused;
        bool bSelected;
        UINT nVirtKey;
        unsigned modifiers;
        bool bMenu;
    } cases[] = {
        {"menu key", 1, true, VK_APPS, kNoModifier, true},
        {"Shift+F10", 0, true, VK_F10, kShift, true},
        {"menu key on the last row", 2, true, VK_APPS, kNoModifier, true},
        {"focused row not selected", 1, false, VK_APPS, kNoModifier, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_list.SetItemState(-1, 0, LVIS_SELECTED);
        m_list.SetItemState(c.nFocused, LVIS_FOCUSED | (c.bSelected ? LVIS_SELECTED : 0), LVIS_SELECTED | LVIS_FOCUSED);
        ASSERT_EQ(CWnd::GetFocus(), &m_list);
        const size_t nMenusBefore = m_presenter.m_menus.size();
        PressKey(m_list, c.nVirtKey, c.modifiers);
        ASSERT_EQ(m_presenter.m_menus.size(), nMenusBefore + (c.bMenu ? 1 : 0));
        if (!c.bMenu) continue;
        const ShownMenu m = LastMenu();
        CRect rcRow;
        ASSERT_TRUE(m_list.GetItemRect(c.nFocused, rcRow, LVIR_BOUNDS));
        EXPECT_GE(m.pt.y, rcRow.top);
        EXPECT_LT(m.pt.y, rcRow.bottom);
        EXPECT_GE(m.pt.x, rcRow.left);
        EXPECT_LT(m.pt.x, rcRow.right);
        EXPECT_EQ(m.ids, kRowMenu);
        EXPECT_EQ(m.grayed.front(), c.nFocused != 0) << "変更点 of the row the menu is for";
        EXPECT_EQ(SelectedRow(), c.nFocused);
    }
    EXPECT_TRUE(m_dlg.m_calls.empty());
    EXPECT_TRUE(m_dlg.m_commands.empty());
}

TEST_F(WatchList, EnterInTheListReachesTheDefaultButtonNotAnEntry) {
    AddRow("a");
    Activate(m_dlg);
    m_list.SetFocus();
    PressKey(m_list, VK_RETURN);
    EXPECT_TRUE(m_dlg.m_calls.empty());
    EXPECT_TRUE(m_dlg.IsModalEnded());
    EXPECT_EQ(m_dlg.ModalResult(), IDOK);
}

// The same list in the main window: the Delete key and the double-click
// reach its list editing.
class WatchListInMainWindow : public MainWindowTest {};

TEST_F(WatchListInMainWindow, DeleteKeyAndDoubleClickReachTheMainWindow) {
    CMonitorDlg& main = OpenWindow();
    CWatchListCtrl& list = main.m_list;
    ASSERT_TRUE(IsListView(list));
    auto* pEntry = new CWatchEntry;
    pEntry->SetName("a");
    pEntry->SetUrl("http://127.0.0.1:9/");
    main.m_entries.Add(pEntry);
    main.AddRow("a", "http://127.0.0.1:9/", TXT_NOT_UPDATED);

    // The entry dialog opens on the double-clicked row; Cancel changes nothing.
    std::string shownName;
    m_presenter.m_anyDialog = [&](CDialog& dlg) {
        shownName = TextOf(dlg.GetDlgItem(IDC_NAME_EDIT));
        dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
    };
    DoubleClick(list, RowPoint(list, 0));
    EXPECT_EQ(m_presenter.m_dialogsRun, std::vector<UINT>{IDD_URL_ENTRY});
    EXPECT_EQ(shownName, "a");
    DoubleClick(list, RowPoint(list, 3));
    EXPECT_EQ(m_presenter.m_dialogsRun.size(), 1U) << "below the last row";

    // Delete removes the selected entry; with none left it warns. The click
    // below the rows may have taken the selection away, as a real one does:
    // the row is chosen again first.
    Click(list, RowPoint(list, 0));
    ASSERT_EQ(list.GetSelectedCount(), 1U);
    PressKey(list, VK_DELETE);
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(main.m_entries.GetSize(), 0);
    EXPECT_TRUE(m_presenter.m_boxes.empty());
    PressKey(list, VK_DELETE);
    ASSERT_EQ(m_presenter.m_boxes.size(), 1U);
    EXPECT_EQ(m_presenter.m_boxes[0].text, Cp("削除する項目を選択してください"));
    EXPECT_EQ(m_presenter.m_boxes[0].caption, Cp("警告"));
}

}  // namespace
