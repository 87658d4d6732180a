// Shows one dialog of the templates, filled the way the program fills it,
// and creates a file once the dialog is on the screen; it runs until it is
// killed. Usage: ui_screens DIALOG-ID READY-FILE
#include <cstdio>
#include <cstdlib>

#include "platform/ui/App.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Styles.h"
#include "res/Texts.h"
#include "res/resource.h"
#include "res/ui/Resources.h"

namespace {

// Rows drawn as the watch list draws them: selection colours only for the
// selected row while the list has the focus.
class CSampleList : public CListCtrl {
public:
    void DrawItem(LPDRAWITEMSTRUCT p) override {
        CDC* pDC = CDC::FromHandle(p->hDC);
        CRect rc(p->rcItem);
        bool bSelected = p->itemState == (ODS_SELECTED | ODS_FOCUS);
        pDC->FillSolidRect(rc, GetSysColor(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        pDC->SetTextColor(GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        CRect cell(rc.left, rc.top, GetColumnWidth(0) - GetScrollPos(SB_HORZ), rc.bottom);
        for (int col = 0; col < 3; ++col) {
            if (col > 0) {
                cell.left = cell.right;
                cell.right = cell.left + GetColumnWidth(col);
            }
            CString text = GetItemText(static_cast<int>(p->itemID), col);
            pDC->DrawText(text, text.GetLength(), cell, 0);
        }
    }
};

// The ready file is written by a timer of the dialog's own, so the dialog
// has been through its first round of painting by then.
const UINT_PTR kReadyTimer = 1;
const char* g_pszReadyFile = nullptr;

class CSampleDlg : public CDialog {
public:
    explicit CSampleDlg(UINT id) : CDialog(id) {}
    CSampleList m_list;
    CEdit m_edit1;
    CEdit m_edit2;

protected:
    void OnTimer(UINT nIDEvent) {
        if (nIDEvent != kReadyTimer) return;
        KillTimer(kReadyTimer);
        if (std::FILE* f = std::fopen(g_pszReadyFile, "wb")) std::fclose(f);
    }

    void DoDataExchange(CDataExchange* pDX) override {
        switch (m_nIDTemplate) {
            case IDD_MAIN:
                DDX_Control(pDX, IDC_WATCH_LIST, m_list);
                break;
            case IDD_URL_ENTRY:
                DDX_Control(pDX, IDC_NAME_EDIT, m_edit1);
                DDX_Control(pDX, IDC_URL_EDIT, m_edit2);
                break;
            case IDD_CONFIG:
                DDX_Control(pDX, IDC_INTERVAL_EDIT, m_edit1);
                break;
        }
    }

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        if (m_nIDTemplate == IDD_MAIN) {
            // The watch list's widths, at the window's DPI as it sets them.
            const int dpi = static_cast<int>(GetDpiForWindow(m_hWnd));
            m_list.InsertColumn(0, TXT_COL_NAME, LVCFMT_LEFT, 64 * dpi / USER_DEFAULT_SCREEN_DPI);
            m_list.InsertColumn(1, TXT_COL_URL, LVCFMT_LEFT, 256 * dpi / USER_DEFAULT_SCREEN_DPI);
            m_list.InsertColumn(2, TXT_COL_STATUS, LVCFMT_LEFT, 64 * dpi / USER_DEFAULT_SCREEN_DPI);
            const struct {
                const char* name;
                const char* url;
                LPCTSTR status;
            } rows[] = {
                {"\x83\x6a\x83\x85\x81\x5b\x83\x58", "http://127.0.0.1/news.html", TXT_NOT_UPDATED},  // ニュース
                {"R&D", "http://127.0.0.1/rd/index.html", TXT_UPDATED},
                {"\x93\x56\x8b\x43", "http://127.0.0.1/weather", TXT_ERROR},  // 天気
            };
            for (const auto& r : rows) {
                LVITEM item = {};
                item.mask = LVIF_TEXT | LVIF_STATE;
                item.iItem = m_list.GetItemCount();
                item.pszText = const_cast<LPTSTR>(r.name);
                item.state = item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
                int row = m_list.InsertItem(&item);
                m_list.SetItemText(row, 1, r.url);
                m_list.SetItemText(row, 2, r.status);
            }
        } else if (m_nIDTemplate == IDD_URL_ENTRY) {
            m_edit1.SetWindowText("\x83\x6a\x83\x85\x81\x5b\x83\x58");
            m_edit2.SetWindowText(TXT_HTTP_PREFIX);
        } else if (m_nIDTemplate == IDD_CONFIG) {
            m_edit1.SetWindowText("60");
        }
        SetTimer(kReadyTimer, 500);
        return TRUE;
    }

    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CSampleDlg, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()
// clang-format on

UINT g_nDialog = 0;
int g_nResult = 0;

class CScreensApp : public CWinApp {
public:
    BOOL InitInstance() override {
        AfxSetResources(&ProgramResources());
        CSampleDlg dlg(g_nDialog);
        m_pMainWnd = &dlg;
        g_nResult = dlg.DoModal() == -1 ? 1 : 0;
        m_pMainWnd = nullptr;
        return FALSE;
    }
};

CScreensApp theApp;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    g_nDialog = static_cast<UINT>(std::atoi(argv[1]));
    g_pszReadyFile = argv[2];
    AfxWinMain(argc, argv);
    return g_nResult;
}
