// The difference window: what changed in an entry's page between its
// previous version ("N.old") and its baseline ("N.htc"), line by line as a
// reader sees the page. The difference is worked out when the window opens,
// never during a check.
#pragma once

#include <vector>

#include "engine/PageDiff.h"
#include "engine/WatchEntry.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

// The lines of a difference, drawn by the program: removed lines on red,
// added ones on green. Row i shows m_lines[i]; its cells hold the same text
// in code page 932 as far as the code page has it.
class CDiffView : public CListCtrl {
public:
    void SetLines(std::vector<CDiffLine> lines);
    const std::vector<CDiffLine>& GetLines() const { return m_lines; }
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

private:
    std::vector<CDiffLine> m_lines;
};

class CDiffDlg : public CDialog {
public:
    // The entry's row in the main window's list: the browser button opens
    // that entry's page.
    CDiffDlg(CWnd* pParent, int nIndex);

    CDiffView m_view;
    CPageDiff::Result m_nResult = CPageDiff::kOk;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnBrowser();

    DECLARE_MESSAGE_MAP()

private:
    int m_nIndex;
};
