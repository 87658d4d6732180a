// Windows of the framework layer. A window handle (HWND) stands for a real
// window of the system underneath; a CWnd is the object bound to it.
// Messages and notifications keep their usual numbers and reach their
// handlers through the message maps (MsgMap.h). Every handler runs inside the
// layer's dispatch, which reports an escaping CException with the
// framework's message box and goes on with the next message.
#pragma once

#include "platform/base/Exception.h"
#include "platform/base/String.h"
#include "platform/ui/MsgMap.h"
#include "platform/ui/WinDef.h"

// The dots per inch the window is drawn at, which the program's sizes in
// pixels at USER_DEFAULT_SCREEN_DPI (96) are scaled by. Where the window
// system scales the program's pixels itself (Qt), 96.
UINT GetDpiForWindow(HWND hWnd);

class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;  // detaches from its window; the window itself lives on
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    // The object bound to a live handle; for a window with no object of its
    // own, a stand-in that lives as long as the window. Null for a dead handle.
    static CWnd* FromHandle(HWND hWnd);

    // Sends a message through the message map (and the default handling),
    // inside the layer's exception report.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Queues a message for the window; the event loop delivers it later.
    // FALSE when the window is gone.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // SW_HIDE, SW_SHOWNORMAL (also SW_RESTORE), SW_SHOW, SW_MINIMIZE
    // (also SW_SHOWMINIMIZED). Returns whether the window was visible before.
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    // Returns whether the window was disabled before.
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL SetForegroundWindow();
    // Returns the previous icon of that size.
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    HICON GetIcon(BOOL bBigIcon) const;
    // The window text is the control's text where the control shows one (a
    // button, an edit, a label), otherwise the window's title.
    void SetWindowText(LPCTSTR lpszString);
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;
    void GetClientRect(LPRECT lpRect) const;
    void GetWindowRect(LPRECT lpRect) const;
    void ScreenToClient(LPRECT lpRect) const;
    void ClientToScreen(POINT* lpPoint) const;
    // A child's parent window; a top-level window's owner.
    CWnd* GetParent() const;
    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const;
    // GW_CHILD: the first child window; GW_HWNDNEXT: the next sibling of a
    // child window. In creation order, which for a dialog's controls is
    // template order. Null when there is none.
    CWnd* GetWindow(UINT nCmd) const;
    // The control that Tab (or Shift+Tab) moves to from pWndCtl: the next
    // visible and enabled tab stop of this dialog, wrapping round; from null,
    // the first one (the last with bPrevious). Null when there is none.
    CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    void SetFocus();
    // The window that has the keyboard focus, or null.
    static CWnd* GetFocus();
    void Invalidate(BOOL bErase = TRUE);
    void UpdateWindow();
    // Binds this object to the child control nID of pParent (what data
    // exchange does to a control member).
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // Destroys the window (and its children); the object stays.
    BOOL DestroyWindow();

    // Window timers: ticks arrive as WM_TIMER through the message map, also
    // while a modal loop runs. An id that is armed already is re-armed with
    // the new period. Returns the id, or 0 without a window.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void* lpfnTimer = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);

    // The window's own copy of its system menu (Move, Close), made on first
    // use; TRUE restores the usual items and returns null. The layer opens it
    // with Alt+Space and with a right click on the window's background, and
    // sends the chosen item as WM_SYSCOMMAND.
    CMenu* GetSystemMenu(BOOL bRevert);

    // A caption of null stands for the application's name.
    int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = nullptr, UINT nType = MB_OK);

    static BOOL IsWindow(HWND hWnd);

    // The layer calls this for every message; it looks in the class's map,
    // then the bases', and falls back to DefWindowProc. A WM_COMMAND that no
    // row of a top-level window takes goes on to the application object.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // WM_SYSCOMMAND SC_CLOSE becomes WM_CLOSE; WM_CLOSE becomes the command
    // IDCANCEL (every top-level window of this layer is a dialog); SC_MOVE
    // asks the window system to move the window; SC_MINIMIZE and SC_RESTORE
    // minimise and restore. Everything else is ignored and gives 0.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // Offers a message to the map chain; TRUE and the result when a row took it.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // A child's notification (WM_NOTIFY, WM_DRAWITEM) offered to the child
    // first: by default to its reflected rows. Owner-drawn controls override
    // this to take WM_DRAWITEM.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // WM_COMMAND: the map, then for a top-level window the application object.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // The default handling of these messages, for handlers that pass on.
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnTimer(UINT nIDEvent);
    void OnPaint();

    DECLARE_MESSAGE_MAP()
};

// The class of a dialog's control: "Button", "Edit", "Static",
// "SysListView32" or "msctls_updown32". Copies at most nMaxCount bytes with
// the NUL and returns the length; 0 for a dead handle or another window.
int GetClassName(HWND hWnd, LPTSTR lpClassName, int nMaxCount);

// Every message the layer delivers goes through here: the window's
// WindowProc, with a CException escaping from a handler reported by
// AfxReportException; the message then gives 0 and the program goes on.
LRESULT AfxCallWndProc(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam);

// The framework's message box for an uncaught exception: the text for the
// cause (a file exception's "%1" is its file name, or the untitled name),
// a stop icon for files and an exclamation mark for memory, OK, the
// application's name as caption, the main window (if any) as owner.
void AfxReportException(CException& e);

// A message box owned by the main window (if any), captioned with the
// application's name.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK);

// The executable's file name without directory and extension.
CString AfxGetAppName();
// The application's main window while it has a live window, else null.
CWnd* AfxGetMainWnd();
