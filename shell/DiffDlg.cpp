/*
 * Builds and shows the difference window for one entry. OnInitDialog finds the entry in the main
 * window, diffs its previous and baseline files, sets a heading from the result, sizes three
 * columns and hands the lines to CDiffView. CDiffView keeps the lines itself and paints each row
 * by hand: colours come from the line's kind, and the text column comes from the UTF-16 line. Its
 * cells keep a code page 932 copy for the number columns. The browser button passes the entry's
 * index back to the owner.
 */
#include "shell/DiffDlg.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "platform/base/CodePage.h"
#include "platform/file/File.h"
#include "platform/ui/Dc.h"
#include "res/Texts.h"
#include "res/resource.h"
#include "shell/MonitorDlg.h"

namespace {

const COLORREF kRemovedBack = RGB(255, 215, 215);
const COLORREF kAddedBack = RGB(210, 245, 210);
const COLORREF kSkippedText = RGB(110, 110, 110);

// A removed or added line says so in its text too, for a reader who cannot
// tell the colours apart.
std::u16string Marked(const CDiffLine& line) {
    // Unchanged lines get two spaces so their text lines up under the two-character marks; a
    // skipped run shows only an ellipsis, whatever its text.
    switch (line.nKind) {
        case CDiffLine::kRemoved:
            return u"- " + line.strText;
        case CDiffLine::kAdded:
            return u"+ " + line.strText;
        case CDiffLine::kSkipped:
            return u"\u2026";
        default:
            return u"  " + line.strText;
    }
}

CString LineNumber(int n) {
    CString str;
    // A number of 0 or less leaves the cell empty.
    if (n > 0) str.Format("%d", n);
    return str;
}

// Half-width units of the longest line: a character outside ASCII and the
// half-width kana takes about two.
int WidestLine(const std::vector<CDiffLine>& lines) {
    size_t nWidest = 0;
    for (const CDiffLine& line : lines) {
        // Starts at 2 for the mark Marked puts in front. For example "ab" plus one kanji gives 2 +
        // 1 + 1 + 2 = 6; the result is capped at 4000.
        size_t n = 2;
        for (char16_t c : line.strText) n += (c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F)) ? 1 : 2;
        nWidest = std::max(nWidest, n);
    }
    return static_cast<int>(std::min<size_t>(nWidest, 4000));
}

}  // namespace

void CDiffView::SetLines(std::vector<CDiffLine> lines) {
    // Old rows go first, so row i and m_lines[i] always match; DrawItem relies on that pairing.
    DeleteAllItems();
    m_lines = std::move(lines);
    for (int i = 0; i < static_cast<int>(m_lines.size()); ++i) {
        const CDiffLine& line = m_lines[static_cast<size_t>(i)];
        InsertItem(i, LineNumber(line.nOldLine));
        SetItemText(i, 1, LineNumber(line.nNewLine));
        // The cell keeps the code page 932 form, while DrawItem paints the text column from the
        // UTF-16 line, so characters outside that code page still show.
        SetItemText(i, 2, CString(cp932::FromUtf16(Marked(line))));
    }
}

void CDiffView::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    const size_t nItem = lpDrawItemStruct->itemID;
    if (nItem >= m_lines.size()) return;
    const CDiffLine& line = m_lines[nItem];
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect rcItem(lpDrawItemStruct->rcItem);

    COLORREF clrBack = GetSysColor(COLOR_WINDOW);
    COLORREF clrText = GetSysColor(COLOR_WINDOWTEXT);
    if (line.nKind == CDiffLine::kRemoved) clrBack = kRemovedBack;
    if (line.nKind == CDiffLine::kAdded) clrBack = kAddedBack;
    if (line.nKind == CDiffLine::kSkipped) clrText = kSkippedText;
    // Selection colours win over every kind colour.
    if (lpDrawItemStruct->itemState & ODS_SELECTED) {
        clrBack = GetSysColor(COLOR_HIGHLIGHT);
        clrText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    pDC->FillRect(rcItem, clrBack);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(clrText);

    // Cells start at the row's left less the horizontal scroll position, so painting follows a
    // scrolled list; each cell is its column's width, and text keeps 2 pixels off either edge.
    CRect rcCell(rcItem.left - GetScrollPos(SB_HORZ), rcItem.top, 0, rcItem.bottom);
    for (int nColumn = 0; nColumn < 3; ++nColumn) {
        rcCell.right = rcCell.left + GetColumnWidth(nColumn);
        CRect rcText(rcCell.left + 2, rcCell.top, rcCell.right - 2, rcCell.bottom);
        if (nColumn < 2)
            pDC->DrawText(GetItemText(static_cast<int>(nItem), nColumn), rcText, DT_NOPREFIX | DT_SINGLELINE);
        else
            pDC->DrawTextW(Marked(line), rcText, DT_NOPREFIX | DT_SINGLELINE | DT_EXPANDTABS);
        rcCell.left = rcCell.right;
    }
}

CDiffDlg::CDiffDlg(CWnd* pParent, int nIndex) : CDialog(IDD_DIFF, pParent), m_nIndex(nIndex) {}

// clang-format off
BEGIN_MESSAGE_MAP(CDiffDlg, CDialog)
    ON_BN_CLICKED(IDC_DIFF_BROWSER, &CDiffDlg::OnBrowser)
END_MESSAGE_MAP()
// clang-format on

void CDiffDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DIFF_VIEW, m_view);
}

BOOL CDiffDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CMonitorDlg* pOwner = dynamic_cast<CMonitorDlg*>(GetParent());
    // Without a CMonitorDlg parent, or with an index outside its entries, the window opens empty
    // and m_nResult keeps kOk.
    if (pOwner == nullptr || m_nIndex < 0 || m_nIndex >= pOwner->m_entries.GetSize()) return TRUE;
    const CWatchEntry* pEntry = static_cast<CWatchEntry*>(pOwner->m_entries.GetAt(m_nIndex));

    CString strTitle;
    strTitle.Format(TXT_FMT_DIFF_TITLE, pEntry->m_szName);
    SetWindowText(strTitle);

    CString strPrevious;
    CString strBaseline;
    strPrevious.Format(TXT_FMT_PREVIOUS, pEntry->m_szName);
    strBaseline.Format(TXT_FMT_BASELINE, pEntry->m_szName);
    // Only files the checks may write are read: a name they refuse has none.
    CPageDiff diff;
    // Preset so that a name the checks refuse is reported as having no previous version.
    diff.nResult = CPageDiff::kNoPrevious;
    if (pOwner->IsSnapshotName(strPrevious) && pOwner->IsSnapshotName(strBaseline))
        diff = DiffPages(strPrevious, strBaseline, 3, pOwner->m_compareRules);
    m_nResult = diff.nResult;

    CString strHeading;
    switch (diff.nResult) {
        case CPageDiff::kOk: {
            CFileStatus status;
            // The heading is the baseline file's modification time in local time; if its status or
            // the conversion fails, the time is left out.
            const std::tm* pTime = CFile::GetStatus(strBaseline, status) ? std::localtime(&status.m_mtime) : nullptr;
            if (pTime != nullptr)
                strHeading.Format(TXT_FMT_DIFF_TIME, pTime->tm_year + 1900, pTime->tm_mon + 1, pTime->tm_mday,
                                  pTime->tm_hour, pTime->tm_min, pTime->tm_sec);
            if (diff.lines.empty()) {
                // Two spaces separate the time, when there is one, from the no-lines text.
                if (!strHeading.IsEmpty()) strHeading += "  ";
                strHeading += TXT_DIFF_NO_LINES.c_str();
            }
            break;
        }
        case CPageDiff::kNoPrevious:
            strHeading = TXT_DIFF_NO_PREVIOUS.c_str();
            break;
        case CPageDiff::kTooLarge:
            strHeading = TXT_DIFF_TOO_LARGE.c_str();
            break;
        case CPageDiff::kUnreadable:
            strHeading = TXT_DIFF_UNREADABLE.c_str();
            break;
    }
    GetDlgItem(IDC_DIFF_TIME)->SetWindowText(strHeading);

    // The line numbers take what five digits need; the text as much as its
    // longest line.
    CRect rcUnits(0, 0, 24, 0);
    MapDialogRect(&rcUnits);
    CRect rcView;
    m_view.GetClientRect(&rcView);
    const int nNumber = rcUnits.Width();
    CRect rcText(0, 0, WidestLine(diff.lines) * 2, 0);  // a half-width character is 4 units across
    MapDialogRect(&rcText);
    m_view.InsertColumn(0, TXT_COL_DIFF_OLD, LVCFMT_RIGHT, nNumber);
    m_view.InsertColumn(1, TXT_COL_DIFF_NEW, LVCFMT_RIGHT, nNumber);
    // The text column is never narrower than what the view leaves after both number columns, so
    // rows reach the view's right edge.
    m_view.InsertColumn(2, TXT_COL_DIFF_TEXT, LVCFMT_LEFT, std::max(rcText.Width(), rcView.Width() - 2 * nNumber));
    // The lines are moved in last, after the columns exist; diff.lines is not used after this.
    m_view.SetLines(std::move(diff.lines));
    return TRUE;
}

void CDiffDlg::OnBrowser() {
    if (auto* pOwner = dynamic_cast<IWatchListOwner*>(GetParent())) pOwner->OpenInBrowser(m_nIndex);
}
