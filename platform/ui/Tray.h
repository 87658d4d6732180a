// The notification area (tray). Shell_NotifyIcon goes through the tray
// service installed here: the real one shows the icons in the desktop's
// notification area; a test installs CRecordingTrayService to see every call.
//
// The real service answers FALSE where the desktop has no notification area,
// for NIM_ADD of an icon that is there already and for NIM_MODIFY or
// NIM_DELETE of one that is not. It delivers the callback message to the
// owner window, queued, with the icon id in wParam and the mouse message in
// lParam: WM_LBUTTONUP for a click, WM_LBUTTONDBLCLK for a double click (after
// the click), WM_RBUTTONUP for a right click, WM_MBUTTONUP for a middle click.
//
// Where the notification area is a StatusNotifierItem host, the host shows
// the icon's menu itself: the menu is the popup that the owner's handling of
// WM_RBUTTONUP opens with TrackPopupMenu, which the service delivers (sent,
// not queued) when the icon appears and whenever the host is about to show
// the menu, and captures instead of showing; an item chosen from it comes as
// WM_COMMAND, posted. Such a host has no double click: its activation (a left
// click) comes as WM_LBUTTONDBLCLK.
//
// A record of the second form (cbSize NOTIFYICONDATA_INFO_SIZE) with NIF_INFO,
// given with NIM_ADD or NIM_MODIFY, also shows a notification: szInfoTitle
// over szInfo (plain text; a line break is LF), with the icon's own picture
// for NIIF_USER. A newer one takes the place of the program's previous one.
// A click on it comes to the owner as the callback message with
// NIN_BALLOONUSERCLICK in lParam, posted. Where the desktop's notifications
// offer actions, a non-empty szInfoAction adds a second one with that label;
// choosing it comes as NIN_BALLOONACTION. Windows' balloons have no actions:
// there the label is left out. A record of the first form never shows one,
// whatever its flags, and the icons the service restores show none.
#pragma once

#include <vector>

#include "platform/ui/Wnd.h"

typedef char CHAR;

#define NIM_ADD 0x00000000U
#define NIM_MODIFY 0x00000001U
#define NIM_DELETE 0x00000002U
#define NIF_MESSAGE 0x00000001U
#define NIF_ICON 0x00000002U
#define NIF_TIP 0x00000004U
#define NIF_INFO 0x00000010U

#define NIIF_NONE 0x00000000U
#define NIIF_INFO 0x00000001U
#define NIIF_USER 0x00000004U

// The callback codes of a notification, in lParam in place of a mouse message.
#define NIN_BALLOONUSERCLICK (WM_USER + 5)
// The layer's own: the second action. Windows' notification codes run from
// WM_USER to WM_USER + 7 and its mouse messages from 0x200 to 0x20E; this
// lies clear of both.
#define NIN_BALLOONACTION (WM_USER + 0x100)

// The record. Its first form ends with the 64-byte tip; the second adds the
// notification. Texts are in code page 932, each ending with its NUL.
struct NOTIFYICONDATA {
    DWORD cbSize;
    HWND hWnd;
    UINT uID;
    UINT uFlags;
    UINT uCallbackMessage;
    HICON hIcon;
    CHAR szTip[64];
    // The second form.
    CHAR szInfo[256];
    UINT uTimeout;  // kept for the record's sake: the desktop decides how long
    CHAR szInfoTitle[64];
    DWORD dwInfoFlags;      // NIIF_*
    CHAR szInfoAction[64];  // the second action's label; empty for none
};

// cbSize of the second form, counted as the first form's 88 is, on a 32-bit
// system whatever this one's pointers are: 88 + 256 + 4 + 64 + 4 + 64. A
// record with less has no notification.
#define NOTIFYICONDATA_INFO_SIZE 480U
typedef NOTIFYICONDATA* PNOTIFYICONDATA;

class ITrayService {
public:
    virtual ~ITrayService() = default;
    virtual BOOL NotifyIcon(DWORD dwMessage, const NOTIFYICONDATA& data) = 0;
};

// Installs a service (null restores the real one); returns the previous.
ITrayService* AfxSetTrayService(ITrayService* pService);
ITrayService& AfxGetTrayService();

// Records every call with a copy of its record and gives the answer set in
// m_bAnswer.
class CRecordingTrayService : public ITrayService {
public:
    struct Call {
        DWORD dwMessage;
        NOTIFYICONDATA data;
    };
    BOOL NotifyIcon(DWORD dwMessage, const NOTIFYICONDATA& data) override {
        m_calls.push_back({dwMessage, data});
        return m_bAnswer;
    }
    std::vector<Call> m_calls;
    BOOL m_bAnswer = TRUE;
};

BOOL Shell_NotifyIcon(DWORD dwMessage, PNOTIFYICONDATA lpData);
