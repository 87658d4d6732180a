// The names of the window system that the layer and the program are written
// against (handles, records, messages, styles, and the functions on handles),
// with their usual values, defined by the layer for systems without
// <windows.h>. Included through platform/ui/WinDef.h only.
#pragma once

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
#define WM_CONTEXTMENU 0x007B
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
#define NM_RCLICK (NM_FIRST - 5)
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
#define VK_APPS 0x5D
#define VK_F1 0x70
#define VK_F10 0x79

// Message boxes.
#define MB_OK 0x00000000U
#define MB_ICONHAND 0x00000010U
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONEXCLAMATION 0x00000030U
#define IDOK 1
#define IDCANCEL 2

#define ICON_SMALL 0
#define ICON_BIG 1

#define SM_CXICON 11
#define SM_CYICON 12
int GetSystemMetrics(int nIndex);
#define USER_DEFAULT_SCREEN_DPI 96

// GetWindow relations.
#define GW_HWNDNEXT 2
#define GW_CHILD 5

// Window styles.
#define WS_POPUP 0x80000000
#define WS_CHILD 0x40000000
#define WS_VISIBLE 0x10000000
#define WS_CAPTION 0x00C00000
#define WS_BORDER 0x00800000
#define WS_SYSMENU 0x00080000
#define WS_GROUP 0x00020000
#define WS_TABSTOP 0x00010000
// Same bits as WS_GROUP and WS_TABSTOP: these two mean boxes only on top-level windows.
#define WS_MINIMIZEBOX 0x00020000
#define WS_MAXIMIZEBOX 0x00010000
#define WS_EX_APPWINDOW 0x00040000

// Dialog styles.
#define DS_SETFONT 0x40
#define DS_MODALFRAME 0x80

// Buttons, edits, statics.
#define BS_PUSHBUTTON 0
#define BS_DEFPUSHBUTTON 1
#define BS_CHECKBOX 2
#define BS_AUTOCHECKBOX 3
#define BS_TYPEMASK 0xF
#define ES_LEFT 0
#define ES_RIGHT 2
#define ES_AUTOHSCROLL 0x80
#define SS_LEFT 0
#define SS_ICON 3
#define SS_NOPREFIX 0x80

// Report list.
#define LVS_REPORT 1
#define LVS_SINGLESEL 4
#define LVS_OWNERDRAWFIXED 0x400

// Up-down control.
#define UDS_SETBUDDYINT 2
#define UDS_ALIGNRIGHT 4
#define UDS_AUTOBUDDY 0x10
#define UDS_ARROWKEYS 0x20

// Owner drawing.
#define ODT_LISTVIEW 102
#define ODA_DRAWENTIRE 1
#define ODS_SELECTED 1
#define ODS_FOCUS 0x10

// List columns and items.
#define LVCFMT_LEFT 0
#define LVCFMT_RIGHT 1
#define LVCF_FMT 1
#define LVCF_WIDTH 2
#define LVCF_TEXT 4
#define LVCF_SUBITEM 8
#define LVIF_TEXT 1
#define LVIF_PARAM 4
#define LVIF_STATE 8
#define LVIS_FOCUSED 1
#define LVIS_SELECTED 2
#define LVNI_ALL 0
#define LVNI_FOCUSED 1
#define LVNI_SELECTED 2
// A list's and an edit box's own messages; texts in code page 932.
#define LVM_GETITEMCOUNT 0x1004
#define LVM_GETITEM 0x1005
#define LVM_INSERTITEM 0x1007
#define LVM_DELETEITEM 0x1008
#define LVM_DELETEALLITEMS 0x1009
#define LVM_GETNEXTITEM 0x100C
#define LVM_GETITEMRECT 0x100E
#define LVM_SCROLL 0x1014
#define LVM_GETCOLUMN 0x1019
#define LVM_INSERTCOLUMN 0x101B
#define LVM_GETCOLUMNWIDTH 0x101D
#define LVM_SETCOLUMNWIDTH 0x101E
#define LVM_GETTOPINDEX 0x1027
#define LVM_GETCOUNTPERPAGE 0x1028
#define LVM_SETITEMSTATE 0x102B
#define LVM_GETITEMSTATE 0x102C
#define LVM_GETITEMTEXT 0x102D
#define LVM_SETITEMTEXT 0x102E
#define LVM_GETSELECTEDCOUNT 0x1032
#define EM_SETSEL 0x00B1
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BST_UNCHECKED 0
#define BST_CHECKED 1
#define EM_LIMITTEXT 0x00C5
#define EM_GETLIMITTEXT 0x00D5
#define LVIR_BOUNDS 0

#define SB_HORZ 0
#define SB_VERT 1

// System colours.
#define COLOR_WINDOW 5
#define COLOR_WINDOWTEXT 8
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14

struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    UINT_PTR itemData;
};
typedef DRAWITEMSTRUCT* LPDRAWITEMSTRUCT;

struct LVCOLUMN {
    UINT mask;
    int fmt;
    int cx;
    LPTSTR pszText;
    int cchTextMax;
    int iSubItem;
};
typedef LVCOLUMN* LPLVCOLUMN;

struct LVITEM {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    UINT stateMask;
    LPTSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};
typedef LVITEM* LPLVITEM;

// Menus.
#define MF_STRING 0x0000U
#define MF_ENABLED 0x0000U
#define MF_GRAYED 0x0001U
#define MF_DISABLED 0x0002U
#define MF_BYCOMMAND 0x0000U
#define MF_CHECKED 0x0008U
#define MF_POPUP 0x0010U
#define MF_BYPOSITION 0x0400U
#define MF_SEPARATOR 0x0800U
#define MF_DEFAULT 0x1000U

#define TPM_LEFTALIGN 0x0000U
#define TPM_TOPALIGN 0x0000U
#define TPM_LEFTBUTTON 0x0000U
#define TPM_RETURNCMD 0x0100U

// Background modes.
#define TRANSPARENT 1
#define OPAQUE 2

// DrawText formats (0: left, top, several lines, "&" as prefix mark).
#define DT_LEFT 0x0000
#define DT_TOP 0x0000
#define DT_WORDBREAK 0x0010
#define DT_SINGLELINE 0x0020
#define DT_EXPANDTABS 0x0040
#define DT_NOCLIP 0x0100
#define DT_NOPREFIX 0x0800

// The colours of the current palette.
DWORD GetSysColor(int nIndex);

// The system's version: the major version in the low byte, the minor one in
// the next.
DWORD GetVersion();

// The mouse pointer's position on the screen.
BOOL GetCursorPos(POINT* lpPoint);

// The version block.
#define VS_VERSION_INFO 1
#define VOS__WINDOWS32 0x00000004
#define VFT_APP 0x00000001

#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))

// The same operations on a handle, for code that keeps handles.
BOOL IsWindow(HWND hWnd);
BOOL ShowWindow(HWND hWnd, int nCmdShow);
BOOL SetForegroundWindow(HWND hWnd);
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
