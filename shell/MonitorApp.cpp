/*
 * Starts the program: installs its resources, then runs the main window modally.
 */
#include "shell/MonitorApp.h"

#include "res/resource.h"
#include "res/ui/Resources.h"
#include "shell/MonitorDlg.h"

// clang-format off
BEGIN_MESSAGE_MAP(CMonitorApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()
// clang-format on

CMonitorApp theApp;

BOOL CMonitorApp::InitInstance() {
    AfxSetResources(&ProgramResources());
    Enable3dControlsStatic();
    CMonitorDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    // FALSE ends the application once the dialog closes, with no message loop.
    return FALSE;
}
