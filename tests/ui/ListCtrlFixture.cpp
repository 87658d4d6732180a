/*
 * Implements the recording list and the fixture. The list keeps each draw request and each
 * reflected click, double click and key notification in arrival order. SetUp needs m_open to have
 * created the dialog, and so to have bound m_list, before it runs.
 */
#include "tests/ui/ListCtrlFixture.h"

#include "platform/ui/Dc.h"
#include "tests/ui/TestResources.h"

void CRecordingList::DrawItem(LPDRAWITEMSTRUCT p) { m_draws.push_back({*p, CDC::FromHandle(p->hDC) != nullptr}); }

void CRecordingList::OnClick(NMHDR* p, LRESULT*) {
    // The header is read as an NMITEMACTIVATE to get the row, which is -1 where no row was hit;
    // key stays 0.
    m_notes.push_back({p->code, reinterpret_cast<NMITEMACTIVATE*>(p)->iItem, 0});
}

void CRecordingList::OnDblClick(NMHDR* p, LRESULT*) {
    m_notes.push_back({p->code, reinterpret_cast<NMITEMACTIVATE*>(p)->iItem, 0});
}

void CRecordingList::OnKeyDown(NMHDR* p, LRESULT*) {
    // Key notifications carry no row, so item is -1.
    m_notes.push_back({p->code, -1, reinterpret_cast<NMLVKEYDOWN*>(p)->wVKey});
}

// clang-format off
BEGIN_MESSAGE_MAP(CRecordingList, CListCtrl)
    ON_NOTIFY_REFLECT(NM_CLICK, &CRecordingList::OnClick)
    ON_NOTIFY_REFLECT(NM_DBLCLK, &CRecordingList::OnDblClick)
    ON_NOTIFY_REFLECT(LVN_KEYDOWN, &CRecordingList::OnKeyDown)
END_MESSAGE_MAP()
// clang-format on

CListDlg::CListDlg() : CDialog(IDD_TEST_LIST) {}

// Binds the template's list to m_list, so the notifications the list reflects reach
// CRecordingList's message map.
void CListDlg::DoDataExchange(CDataExchange* pDX) { DDX_Control(pDX, IDC_TEST_LIST, m_list); }

void ListCtrlFixture::SetUp() {
    ASSERT_TRUE(m_open.Created());
    ASSERT_NE(m_list.m_hWnd, nullptr);
    m_list.InsertColumn(0, "\x96\xbc\x91\x4f", LVCFMT_LEFT, 64);  // "名前" in code page 932
    m_list.InsertColumn(1, "url", LVCFMT_LEFT, 256);
    m_list.InsertColumn(2, "status", LVCFMT_LEFT, 64);
}

void ListCtrlFixture::AddRows(int n) {
    // Each row goes at the end and must get index i, so this expects an empty list.
    for (int i = 0; i < n; ++i) ASSERT_EQ(m_list.InsertItem(m_list.GetItemCount(), "row"), i);
}

void ListCtrlFixture::AddRow(const char* name, LPARAM param) {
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

UINT ListCtrlFixture::State(int nItem) { return m_list.GetItemState(nItem, LVIS_SELECTED | LVIS_FOCUSED); }

CRect ListCtrlFixture::Row(int nItem) {
    CRect rc;
    EXPECT_TRUE(m_list.GetItemRect(nItem, rc, LVIR_BOUNDS)) << nItem;
    return rc;
}

POINT ListCtrlFixture::RowPoint(int nItem) {
    CRect first = Row(0);
    // Only row 0's rectangle is read, so rows past the end work too. With top 24 and height 17,
    // row 2 gives y = 24 + 34 + 8 = 66, the middle of that row. This holds only while the list is
    // not scrolled down.
    return POINT{first.left + 10, first.top + nItem * first.Height() + first.Height() / 2};
}
