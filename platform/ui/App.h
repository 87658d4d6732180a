// The application object and the program's start. The one CWinApp-derived
// global object is constructed before main(); AfxWinMain creates the toolkit's
// application, has the toolkit speak Japanese (its own texts, such as an edit
// box's context menu, whatever the user's locale), calls InitInstance (which
// runs the main window) and returns.
//
// The session ends on SIGTERM, SIGINT or SIGHUP, or when the desktop session
// ends: the layer then closes the popup menus and message boxes open as if
// dismissed, cancels the dialogs above the main window from the top down and
// sends the main window the command IDCANCEL (the program's exit path), all
// before it answers, since the system may end the process then; each modal
// loop ends when it next looks, the main window's even if the window did not
// end itself, so the program returns from AfxWinMain as usual.
#pragma once

#include "platform/ui/Icon.h"
#include "platform/ui/Wnd.h"

#define ID_HELP 0xE146

class CWinApp : public CCmdTarget {
public:
    CWinApp();
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // The program's start: returns FALSE to end without a loop of the
    // framework's own (the dialog-based program's way).
    virtual BOOL InitInstance();

    // The look of dialogs and controls is the toolkit's; kept for the callers.
    BOOL Enable3dControlsStatic() { return TRUE; }
    HICON LoadIcon(UINT nIDResource) const;

    // The help command (ID_HELP): opens the help file named after the
    // executable with ".HLP"; there is none, so it says that help failed to
    // start.
    void OnHelp();

    CWnd* m_pMainWnd = nullptr;

    DECLARE_MESSAGE_MAP()
};

// The application object, or null when none is constructed.
CWinApp* AfxGetApp();

int AfxWinMain(int argc, char** argv);

// The string resource with that id (empty and FALSE when absent).
BOOL AfxLoadString(UINT nID, CString& rString);

// A web address: "http://" or "https://" (in any case) and at least one
// character more, none of them a control character. Only such an address
// is ever handed to a browser, which would take anything else (a file, a
// script, an option of its own) as well.
BOOL AfxIsWebAddress(LPCTSTR lpszUrl);
// Opens the web address, as it is, in the user's browser; FALSE for what is
// no web address and when no browser could be started.
BOOL AfxOpenWebPage(LPCTSTR lpszUrl);

// Ends the session as described above; what the signals and the desktop's
// session end call. Safe to call from any of the layer's event loops.
void AfxEndSession();
