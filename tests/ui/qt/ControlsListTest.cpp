// The report list: rows, selection and focus, the rows it asks its class to
// draw, the notifications it sends, and its heading.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include "platform/ui/Controls.h"
#include "platform/ui/Dc.h"
#include "tests/ui/TestResources.h"
#include "tests/ui/qt/QtTestUtil.h"

namespace {

class CRecordingList : public CListCtrl {
public:
    struct Draw {
        DRAWITEMSTRUCT dis;
        bool hasDc;
    };
    struct Note {
        UINT code;
        int item;
        WORD key;
    };
    std::vector<Draw> m_draws;
    std::vector<Note> m_notes;

    void DrawItem(LPDRAWITEMSTRUCT p) override { m_draws.push_back({*p, CDC::FromHandle(p->hDC) != nullptr}); }

protected:
    void OnClick(NMHDR* p, LRESULT*) { m_notes.push_back({p->code, reinterpret_cast<NMITEMACTIVATE*>(p)->iItem, 0}); }
    void OnDblClick(NMHDR* p, LRESULT*) {
        m_notes.push_back({p->code, reinterpret_cast<NMITEMACTIVATE*>(p)->iItem, 0});
    }
    void OnKeyDown(NMHDR* p, LRESULT*) { m_notes.push_back({p->code, -1, reinterpret_cast<NMLVKEYDOWN*>(p)->wVKey}); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecordingList, CListCtrl)
ON_NOTIFY_REFLECT(NM_CLICK, &CRecordingList::OnClick)
ON_NOTIFY_REFLECT(NM_DBLCLK, &CRecordingList::OnDblClick)
ON_NOTIFY_REFLECT(LVN_KEYDOWN, &CRecordingList::OnKeyDown)
END_MESSAGE_MAP()

class CListDlg : public CDialog {
public:
    CListDlg() : CDialog(IDD_TEST_LIST) {}
    CRecordingList m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_TEST_LIST, m_list); }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_list.InsertColumn(0, "name", LVCFMT_LEFT, 64);
        m_list.InsertColumn(1, "url", LVCFMT_LEFT, 256);
        m_list.InsertColumn(2, "status", LVCFMT_LEFT, 64);
        return TRUE;
    }
};

class ListCtrl : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_open.Created());
        m_view = dynamic_cast<ui::ListView*>(WidgetOf(m_list.m_hWnd));
        ASSERT_NE(m_view, nullptr);
    }

    // A row as the program adds one: column 0 inserts it selected and focused.
    void AddRow(const char* name, LPARAM param = 0) {
        LVITEM item = {};
        item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
        item.iItem = m_list.GetItemCount();
        item.pszText = const_cast<LPTSTR>(name);
        item.lParam = param;
        item.state = item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        ASSERT_EQ(m_list.InsertItem(&item), item.iItem);
        m_list.SetItemText(item.iItem, 1, "http://127.0.0.1/");
        m_list.SetItemText(item.iItem, 2, "status");
    }
    UINT State(int i) { return m_list.GetItemState(i, LVIS_SELECTED | LVIS_FOCUSED); }
    void FocusList() {
        Activate(m_open.Window());
        m_view->setFocus(Qt::TabFocusReason);
    }
    std::vector<CRecordingList::Draw> Paint() {
        m_list.m_draws.clear();
        m_view->viewport()->grab();
        return m_list.m_draws;
    }
    QPoint RowPoint(int row) const { return QPoint(10, row * m_view->RowHeight() + m_view->RowHeight() / 2); }

    CListDlg m_dlg;
    OpenDialog m_open{m_dlg};
    CRecordingList& m_list = m_dlg.m_list;
    ui::ListView* m_view = nullptr;
};

TEST_F(ListCtrl, TheInsertedRowIsSelectedAndFocusedAndNoOtherIs) {
    AddRow("a", 7);
    AddRow("b");
    AddRow("c");
    EXPECT_EQ(m_list.GetItemCount(), 3);
    EXPECT_EQ(m_list.SendMessage(LVM_GETITEMCOUNT), 3);
    EXPECT_EQ(State(0), 0u);
    EXPECT_EQ(State(1), 0u);
    EXPECT_EQ(State(2), static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(m_list.GetSelectedCount(), 1u);
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_SELECTED), 2);
    EXPECT_EQ(m_list.GetNextItem(2, LVNI_SELECTED), -1);
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_ALL), 0);
    EXPECT_EQ(m_list.GetNextItem(1, LVNI_ALL), 2);
    EXPECT_EQ(m_list.GetItemData(0), 7);
    EXPECT_EQ(m_list.GetItemText(1, 0), CString("b"));
    EXPECT_EQ(m_list.GetItemText(1, 1), CString("http://127.0.0.1/"));
    EXPECT_EQ(m_list.GetItemText(5, 0), CString(""));

    // A row inserted in front takes the selection; the others move down.
    LVITEM item = {};
    item.mask = LVIF_TEXT | LVIF_STATE;
    item.iItem = 0;
    item.pszText = const_cast<LPTSTR>("front");
    item.state = item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    EXPECT_EQ(m_list.InsertItem(&item), 0);
    EXPECT_EQ(m_list.GetItemText(3, 0), CString("c"));
    EXPECT_EQ(State(3), 0u);
    EXPECT_EQ(State(0), static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));

    // Without states the selection and focus stay on their rows.
    EXPECT_EQ(m_list.InsertItem(0, "plain"), 0);
    EXPECT_EQ(State(1), static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(m_list.GetSelectedCount(), 1u);
}

TEST_F(ListCtrl, DeleteItemMovesTheRowsBelowUp) {
    AddRow("a");
    AddRow("b");
    AddRow("c");
    m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(m_list.GetSelectedCount(), 1u) << "single selection";
    EXPECT_TRUE(m_list.DeleteItem(1));
    EXPECT_EQ(m_list.GetItemCount(), 2);
    EXPECT_EQ(m_list.GetItemText(1, 0), CString("c"));
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_SELECTED), 0);
    EXPECT_TRUE(m_list.DeleteItem(0));
    EXPECT_EQ(m_list.GetSelectedCount(), 0u);
    EXPECT_EQ(m_list.GetNextItem(-1, LVNI_SELECTED), -1);
    EXPECT_FALSE(m_list.DeleteItem(5));
    EXPECT_EQ(m_list.GetItemCount(), 1);
}

TEST_F(ListCtrl, DrawItemGetsSelectedAndFocusOnlyWhileTheListHasTheFocus) {
    AddRow("a");
    AddRow("b");
    AddRow("c");
    FocusList();
    auto draws = Paint();
    ASSERT_EQ(draws.size(), 3u);
    for (UINT i = 0; i < 3; ++i) {
        const DRAWITEMSTRUCT& d = draws[i].dis;
        EXPECT_EQ(d.itemID, i);
        EXPECT_EQ(d.itemState, i == 2 ? static_cast<UINT>(ODS_SELECTED | ODS_FOCUS) : 0u) << i;
        EXPECT_EQ(d.CtlType, static_cast<UINT>(ODT_LISTVIEW));
        EXPECT_EQ(d.CtlID, static_cast<UINT>(IDC_TEST_LIST));
        EXPECT_EQ(d.itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
        EXPECT_EQ(d.hwndItem, m_list.m_hWnd);
        EXPECT_TRUE(draws[i].hasDc);
    }

    // Focus on one row, selection on another.
    m_list.SetItemState(1, LVIS_FOCUSED, LVIS_FOCUSED);
    draws = Paint();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[1].dis.itemState, static_cast<UINT>(ODS_FOCUS));
    EXPECT_EQ(draws[2].dis.itemState, static_cast<UINT>(ODS_SELECTED));

    m_open.Window()->Control(IDC_TEST_BUTTON)->setFocus(Qt::TabFocusReason);
    draws = Paint();
    ASSERT_EQ(draws.size(), 3u);
    for (const auto& d : draws) EXPECT_EQ(d.dis.itemState, 0u) << "no selection shown without the focus";
}

TEST_F(ListCtrl, RowRectanglesSpanTheColumnsFromTheScrolledLeftEdge) {
    AddRow("a");
    AddRow("b");
    auto draws = Paint();
    ASSERT_EQ(draws.size(), 2u);
    int h = m_view->RowHeight();
    EXPECT_EQ(h, QFontMetrics(m_view->font()).height() + 1);
    for (int i = 0; i < 2; ++i) {
        const RECT& rc = draws[i].dis.rcItem;
        EXPECT_EQ(rc.left, 0);
        EXPECT_EQ(rc.right, 64 + 256 + 64);
        EXPECT_EQ(rc.top, i * h);
        EXPECT_EQ(rc.bottom, (i + 1) * h);
    }

    m_list.SetColumnWidth(1, 600);
    ASSERT_GT(m_view->horizontalScrollBar()->maximum(), 30) << "the columns are wider than the list";
    m_view->horizontalScrollBar()->setValue(30);
    EXPECT_EQ(m_list.GetScrollPos(SB_HORZ), 30);
    draws = Paint();
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws[0].dis.rcItem.left, -30);
    EXPECT_EQ(draws[0].dis.rcItem.right, 64 + 600 + 64 - 30);
}

TEST_F(ListCtrl, ColumnsAreResizedThroughTheHeading) {
    AddRow("a");
    QHeaderView* header = m_view->Header();
    QWidget* target = header->viewport();
    int y = header->height() / 2;
    QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, QPoint(63, y));
    QTest::mouseMove(target, QPoint(80, y));
    QTest::mouseMove(target, QPoint(100, y));
    QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, QPoint(100, y));
    EXPECT_GT(m_list.GetColumnWidth(0), 64);
    EXPECT_EQ(m_list.GetColumnWidth(1), 256);
    auto draws = Paint();
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws[0].dis.rcItem.right, m_list.GetColumnWidth(0) + 256 + 64);
}

TEST_F(ListCtrl, AHeadingClickChangesNothing) {
    AddRow("b");
    AddRow("a");
    m_list.m_notes.clear();
    QHeaderView* header = m_view->Header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(30, header->height() / 2));
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(150, header->height() / 2));
    EXPECT_EQ(m_list.GetItemText(0, 0), CString("b"));
    EXPECT_EQ(m_list.GetItemText(1, 0), CString("a"));
    EXPECT_EQ(State(1), static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(m_list.GetColumnWidth(0), 64);
    EXPECT_EQ(m_list.GetColumnWidth(1), 256);
    EXPECT_FALSE(header->isSortIndicatorShown());
    EXPECT_TRUE(m_list.m_notes.empty());
}

TEST_F(ListCtrl, ClicksSelectAndDoubleClicksTellTheRowOrMinusOne) {
    AddRow("a");
    AddRow("b");
    AddRow("c");
    QWidget* vp = m_view->viewport();
    m_list.m_notes.clear();
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, RowPoint(1));
    EXPECT_EQ(State(1), static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(State(2), 0u);
    ASSERT_EQ(m_list.m_notes.size(), 1u);
    EXPECT_EQ(m_list.m_notes[0].code, static_cast<UINT>(NM_CLICK));
    EXPECT_EQ(m_list.m_notes[0].item, 1);

    struct Case {
        QPoint at;
        int item;
    } cases[] = {
        {RowPoint(0), 0},
        {RowPoint(2), 2},
        {RowPoint(5), -1},                   // below the last row
        {QPoint(300, RowPoint(1).y()), -1},  // right of the last column
    };
    m_list.SetColumnWidth(1, 100);
    ASSERT_GT(vp->width(), 300);
    for (const Case& c : cases) {
        m_list.m_notes.clear();
        QTest::mouseDClick(vp, Qt::LeftButton, Qt::NoModifier, c.at);
        std::vector<int> dbl;
        for (const auto& n : m_list.m_notes)
            if (n.code == static_cast<UINT>(NM_DBLCLK)) dbl.push_back(n.item);
        EXPECT_EQ(dbl, std::vector<int>{c.item}) << c.at.x() << "," << c.at.y();
    }

    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, RowPoint(5));
    EXPECT_EQ(m_list.GetSelectedCount(), 0u) << "a click below the rows takes the selection away";
}

TEST_F(ListCtrl, ARightClickSelectsAndFocusesItsRowButBelowTheRowsKeepsTheSelection) {
    AddRow("a");
    AddRow("b");
    AddRow("c");
    QWidget* vp = m_view->viewport();
    m_list.SetColumnWidth(1, 100);
    ASSERT_GT(vp->width(), 300);
    Activate(m_open.Window());
    WidgetOf(m_dlg.GetDlgItem(IDC_TEST_BUTTON)->m_hWnd)->setFocus();
    ASSERT_FALSE(m_view->hasFocus());

    struct Case {
        QPoint at;
        int selected;  // the one selected and focused row afterwards
    } cases[] = {
        {RowPoint(0), 0},
        {RowPoint(1), 1},
        {RowPoint(5), 1},                   // below the last row
        {QPoint(300, RowPoint(2).y()), 1},  // right of the last column
        {RowPoint(2), 2},
    };
    m_list.m_notes.clear();
    for (const Case& c : cases) {
        QTest::mouseClick(vp, Qt::RightButton, Qt::NoModifier, c.at);
        EXPECT_TRUE(m_view->hasFocus()) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(m_list.GetSelectedCount(), 1u) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(State(c.selected), static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED)) << c.at.x() << "," << c.at.y();
    }
    EXPECT_TRUE(m_list.m_notes.empty()) << "a right click is no NM_CLICK";
}

TEST_F(ListCtrl, KeysGoToTheParentAsLvnKeydownBeforeTheListMoves) {
    AddRow("a");
    AddRow("b");
    FocusList();
    m_list.m_notes.clear();
    QTest::keyClick(m_view, Qt::Key_Delete);
    QTest::keyClick(m_view, Qt::Key_Up);
    QTest::keyClick(m_view, Qt::Key_Down);
    ASSERT_EQ(m_list.m_notes.size(), 3u);
    EXPECT_EQ(m_list.m_notes[0].code, static_cast<UINT>(LVN_KEYDOWN));
    EXPECT_EQ(m_list.m_notes[0].key, VK_DELETE);
    EXPECT_EQ(m_list.m_notes[1].key, VK_UP);
    EXPECT_EQ(m_list.m_notes[2].key, VK_DOWN);
    EXPECT_EQ(m_list.GetItemCount(), 2) << "the list itself deletes nothing";
    EXPECT_EQ(State(1), static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));
    QTest::keyClick(m_view, Qt::Key_Up);
    EXPECT_EQ(State(0), static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(m_list.GetSelectedCount(), 1u);
}

}  // namespace
