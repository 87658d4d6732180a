// Window styles, control styles and the records of owner drawing and of the
// report list, with their usual values. Free of the toolkit, so the dialog
// templates of res/ can be written with them.
#pragma once

#include "platform/ui/Wnd.h"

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
#define LVM_GETITEMCOUNT 0x1004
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
