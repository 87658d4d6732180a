// The layer tests' own resources, handed to the layer before the first test:
// four dialog templates shaped like the kinds of window the layer builds (a
// main window with buttons and a report list, a dialog of edits, one of an
// edit with an up-down control, one with an icon), a popup menu, icons with
// and without a small image of their own, and a string.
#pragma once

#include "platform/ui/Resource.h"

// Dialogs.
#define IDD_TEST_LIST 201   // visible, in the taskbar: a push button, the default push button, a list
#define IDD_TEST_EDITS 202  // two edits, the default push button, a cancel button, two labels
#define IDD_TEST_SPIN 203   // an edit with an up-down control, the default push button, a cancel button, a label
#define IDD_TEST_ICON 204   // another font: an icon, two labels, the default push button

// Controls.
#define IDC_TEST_BUTTON 1100
#define IDC_TEST_LIST 1101
#define IDC_TEST_EDIT 1102
#define IDC_TEST_EDIT2 1103
#define IDC_TEST_NUMBER 1104
#define IDC_TEST_SPIN 1105

// The menu and its commands; a command for a window's system menu.
#define IDR_TEST_MENU 210
#define ID_TEST_OPEN 32801
#define ID_TEST_CONFIG 32802
#define ID_TEST_EXIT 32803
#define IDM_TEST_SYSITEM 0x0020

// Icons.
#define IDI_TEST_TWO_SIZES 220   // blue at 32 pixels, red at 16
#define IDI_TEST_LARGE_ONLY 221  // green at 32 pixels only

// Strings.
#define IDS_TEST_TEXT 230

const AFX_RESOURCES& TestResources();
