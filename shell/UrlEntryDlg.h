// The entry dialog: a name and a URL. It keeps no strings of its own: it
// shows and fills the main window's m_strName and m_strUrl.
#pragma once

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

class CUrlEntryDlg : public CDialog {
public:
    explicit CUrlEntryDlg(CWnd* pParent);

    CEdit m_editName;
    CEdit m_editUrl;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};
