// Identifiers of the program's resources, controls, commands, messages and
// timers. The framework's own (IDOK, IDCANCEL, IDC_STATIC, ID_HELP,
// VS_VERSION_INFO) are the layer's.
#pragma once

#define IDD_ABOUT 100
#define IDS_ABOUT_ITEM 101
#define IDD_MAIN 102
#define IDI_APP 128
#define IDR_TRAY_MENU 129
#define IDD_URL_ENTRY 130
#define IDD_CONFIG 133
#define IDI_TRAY_NORMAL 135
#define IDI_TRAY_ERROR 136
#define IDI_TRAY_UPDATED 137
#define IDD_DIFF 140
#define IDR_ROW_MENU 141

#define IDC_START 1000
#define IDC_NEW 1001
#define IDC_WATCH_LIST 1002
#define IDC_URL_EDIT 1003
#define IDC_NAME_EDIT 1004
#define IDC_INTERVAL_EDIT 1005
#define IDC_INTERVAL_SPIN 1006
#define IDC_DELETE 1007
#define IDC_REFRESH 1008
#define IDC_DIFF_VIEW 1009
#define IDC_DIFF_TIME 1010
#define IDC_DIFF_BROWSER 1011
#define IDC_COMPARE_TEXT 1012
#define IDC_IGNORE_DIGITS 1013

#define IDM_ABOUT 0x0010
#define ID_TRAY_CONFIG 32771
#define ID_TRAY_EXIT 32772
#define ID_TRAY_OPEN 32773
#define ID_ROW_DIFF 32774
#define ID_ROW_BROWSER 32775
#define ID_ROW_EDIT 32776
#define ID_ROW_DELETE 32777

#define WM_TRAY_NOTIFY (0x0400 + 10)
#define IDT_CHECK 1
