// The one seam for all modal user interface: dialogs, message boxes and popup
// menus run through the presenter installed here. The real presenter shows
// windows and runs modal loops that keep delivering timer ticks; a test
// installs its own to read what would be shown and script the answers.
#pragma once

#include "platform/ui/Wnd.h"

class CDialog;

class IModalPresenter {
public:
    virtual ~IModalPresenter() = default;
    // Runs a dialog whose window has been created and initialised (the layer
    // calls CDialog's creation before and its destruction after); returns the
    // value given to EndDialog.
    virtual INT_PTR RunDialog(CDialog& dlg) = 0;
    // Shows a message box; returns the id of the button that closed it.
    virtual int MessageBox(CWnd* pOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) = 0;
    // Shows a popup menu at screen position x, y; returns the chosen command
    // id, or 0 when the menu closed without a choice. The caller sends the
    // command to the owner.
    virtual UINT TrackPopupMenu(HMENU hMenu, int x, int y, CWnd* pOwner) = 0;
};

// Installs a presenter (null restores the real one); returns the previous.
IModalPresenter* AfxSetModalPresenter(IModalPresenter* pPresenter);
IModalPresenter& AfxGetModalPresenter();
