// The interval dialog. It keeps no copy of the interval or of the
// comparison rules: it shows and sets the main window's m_nInterval and
// m_compareRules, and only on OK.
#pragma once

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

class CConfigDlg : public CDialog {
public:
    explicit CConfigDlg(CWnd* pParent);
    ~CConfigDlg() override;

    CEdit m_editInterval;
    CButton m_checkText;
    CButton m_checkDigits;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};

// The typed interval: leading white space, one optional sign, then decimal
// digits up to the first other character; no digits give 0. A number beyond
// 32 bits stops at the nearest 32-bit limit.
int ParseInterval(LPCTSTR lpszText);
