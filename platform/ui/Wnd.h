// Windows and messages of the framework layer. A window handle (HWND) stands
// for a real window of the toolkit underneath; a CWnd is the object bound to
// it. Messages and notifications keep their usual numbers and reach their
// handlers through per-class message maps: static tables of type-checked
// member-function pointers, chained to the base class's table. Every handler
// runs inside the layer's dispatch, which reports an escaping CException with
// the framework's message box and goes on with the next message.
#pragma once

#include <functional>
#include <vector>

#include "platform/base/Exception.h"
#include "platform/base/Object.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

struct HWND__;
typedef HWND__* HWND;
struct HICON__;
typedef HICON__* HICON;
typedef HICON HCURSOR;
struct HMENU__;
typedef HMENU__* HMENU;
struct HDC__;
typedef HDC__* HDC;
typedef void* HINSTANCE;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef DWORD COLORREF;

#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(c) ((BYTE)(c))
#define GetGValue(c) ((BYTE)(((WORD)(c)) >> 8))
#define GetBValue(c) ((BYTE)((c) >> 16))
#define MAKEINTRESOURCE(i) ((LPCTSTR)((uintptr_t)((WORD)(i))))

struct RECT {
    LONG left, top, right, bottom;
};
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;
struct POINT {
    LONG x, y;
};
struct SIZE {
    LONG cx, cy;
};

class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int initCX, int initCY) : SIZE{initCX, initCY} {}
};

class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(LONG l, LONG t, LONG r, LONG b) : RECT{l, t, r, b} {}
    CRect(const RECT& r) : RECT(r) {}  // NOLINT
    LONG Width() const { return right - left; }
    LONG Height() const { return bottom - top; }
    operator LPRECT() { return this; }         // NOLINT
    operator LPCRECT() const { return this; }  // NOLINT
};

// Window messages.
#define WM_NULL 0x0000
#define WM_DESTROY 0x0002
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUERYENDSESSION 0x0011
#define WM_ENDSESSION 0x0016
#define WM_ICONERASEBKGND 0x0027
#define WM_DRAWITEM 0x002B
#define WM_QUERYDRAGICON 0x0037
#define WM_NOTIFY 0x004E
#define WM_SETICON 0x0080
#define WM_KEYDOWN 0x0100
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_USER 0x0400

// Button notification and the common-control notifications the program uses.
#define BN_CLICKED 0
#define NM_FIRST (0U - 0U)
#define NM_CLICK (NM_FIRST - 2)
#define NM_DBLCLK (NM_FIRST - 3)
#define LVN_FIRST (0U - 100U)
#define LVN_KEYDOWN (LVN_FIRST - 55)

struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
struct NMLVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
};
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem;  // -1 when no row is under the pointer
    int iSubItem;
    UINT uNewState, uOldState, uChanged;
    POINT ptAction;
    LPARAM lParam;
    UINT uKeyFlags;
};

// ShowWindow commands.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_RESTORE 9

// System commands.
#define SC_SIZE 0xF000
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_CLOSE 0xF060
#define SC_RESTORE 0xF120

// Virtual keys.
#define VK_BACK 0x08
#define VK_RETURN 0x0D
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_UP 0x26
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_F1 0x70

// Message boxes.
#define MB_OK 0x00000000U
#define MB_ICONHAND 0x00000010U
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONEXCLAMATION 0x00000030U
#define IDOK 1
#define IDCANCEL 2
#define IDC_STATIC (-1)  // the id of controls that no code addresses

// GetWindow relations.
#define GW_HWNDNEXT 2
#define GW_CHILD 5

#define ICON_SMALL 0
#define ICON_BIG 1

#define SM_CXICON 11
#define SM_CYICON 12
int GetSystemMetrics(int nIndex);

class CCmdTarget;
class CWnd;
class CMenu;
struct AFX_MSGMAP_ENTRY;

// One row of a message map. `nMessage` is the window message (WM_COMMAND for
// commands, WM_NOTIFY for reflected notifications); `nCode` the notification
// code; `nID` the command or control id (0 for plain messages).
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;
    UINT nID;
    BOOL bReflect;
    std::function<LRESULT(CCmdTarget*, WPARAM, LPARAM)> handler;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const std::vector<AFX_MSGMAP_ENTRY>* lpEntries;
};

// The owner of a message map: windows, and the application object, which
// takes the commands its windows leave unhandled.
class CCmdTarget : public CObject {
public:
    virtual const AFX_MSGMAP* GetMessageMap() const { return GetThisMessageMap(); }

    // Offers a message to the map chain, most derived class first. Reflected
    // rows take part only when bReflected is TRUE (and then only they do).
    // TRUE, with the handler's result, when a row took the message.
    BOOL DispatchToMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult, BOOL bReflected = FALSE);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
};

#define DECLARE_MESSAGE_MAP()                          \
protected:                                             \
    static const AFX_MSGMAP* GetThisMessageMap();      \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
        using ThisClass [[maybe_unused]] = theClass;                                  \
        using TheBaseClass = baseClass;                                               \
        static const std::vector<AFX_MSGMAP_ENTRY> entries = {
#define END_MESSAGE_MAP()                                                     \
    }                                                                         \
    ;                                                                         \
    static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, &entries}; \
    return &map;                                                              \
    }

// The handlers' types are fixed by these functions: a handler of another type
// does not convert to the parameter and the map does not compile, so no check
// is left for run time. The handler is called on the object the map belongs
// to (T is the class that declared the map).
namespace afx {
template <class T>
AFX_MSGMAP_ENTRY Command(UINT id, void (T::*pfn)()) {
    return {WM_COMMAND, BN_CLICKED, id, FALSE, [pfn](CCmdTarget* w, WPARAM, LPARAM) -> LRESULT {
                (static_cast<T*>(w)->*pfn)();
                return 0;
            }};
}
template <class T>
AFX_MSGMAP_ENTRY Message(UINT msg, LRESULT (T::*pfn)(WPARAM, LPARAM)) {
    return {msg, 0, 0, FALSE,
            [pfn](CCmdTarget* w, WPARAM wp, LPARAM lp) -> LRESULT { return (static_cast<T*>(w)->*pfn)(wp, lp); }};
}
template <class T>
AFX_MSGMAP_ENTRY Timer(void (T::*pfn)(UINT)) {
    return {WM_TIMER, 0, 0, FALSE, [pfn](CCmdTarget* w, WPARAM wp, LPARAM) -> LRESULT {
                (static_cast<T*>(w)->*pfn)(static_cast<UINT>(wp));
                return 0;
            }};
}
template <class T>
AFX_MSGMAP_ENTRY Paint(void (T::*pfn)()) {
    return {WM_PAINT, 0, 0, FALSE, [pfn](CCmdTarget* w, WPARAM, LPARAM) -> LRESULT {
                (static_cast<T*>(w)->*pfn)();
                return 0;
            }};
}
template <class T>
AFX_MSGMAP_ENTRY SysCommand(void (T::*pfn)(UINT, LPARAM)) {
    return {WM_SYSCOMMAND, 0, 0, FALSE, [pfn](CCmdTarget* w, WPARAM wp, LPARAM lp) -> LRESULT {
                (static_cast<T*>(w)->*pfn)(static_cast<UINT>(wp), lp);
                return 0;
            }};
}
template <class T>
AFX_MSGMAP_ENTRY QueryDragIcon(HCURSOR (T::*pfn)()) {
    return {WM_QUERYDRAGICON, 0, 0, FALSE, [pfn](CCmdTarget* w, WPARAM, LPARAM) -> LRESULT {
                return reinterpret_cast<LRESULT>((static_cast<T*>(w)->*pfn)());
            }};
}
// A notification the control sends to its parent, handled by the control itself.
template <class T>
AFX_MSGMAP_ENTRY NotifyReflect(UINT code, void (T::*pfn)(NMHDR*, LRESULT*)) {
    return {WM_NOTIFY, code, 0, TRUE, [pfn](CCmdTarget* w, WPARAM, LPARAM lp) -> LRESULT {
                LRESULT result = 0;
                (static_cast<T*>(w)->*pfn)(reinterpret_cast<NMHDR*>(lp), &result);
                return result;
            }};
}
}  // namespace afx

#define ON_COMMAND(id, memberFxn) afx::Command<ThisClass>(id, memberFxn),
#define ON_BN_CLICKED(id, memberFxn) afx::Command<ThisClass>(id, memberFxn),
#define ON_MESSAGE(message, memberFxn) afx::Message<ThisClass>(message, memberFxn),
#define ON_WM_TIMER() afx::Timer<ThisClass>(&ThisClass::OnTimer),
#define ON_WM_PAINT() afx::Paint<ThisClass>(&ThisClass::OnPaint),
#define ON_WM_SYSCOMMAND() afx::SysCommand<ThisClass>(&ThisClass::OnSysCommand),
#define ON_WM_QUERYDRAGICON() afx::QueryDragIcon<ThisClass>(&ThisClass::OnQueryDragIcon),
#define ON_NOTIFY_REFLECT(code, memberFxn) afx::NotifyReflect<ThisClass>(code, memberFxn),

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

// The same operations on a handle, for code that keeps handles.
BOOL IsWindow(HWND hWnd);
BOOL ShowWindow(HWND hWnd, int nCmdShow);
BOOL SetForegroundWindow(HWND hWnd);
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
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
