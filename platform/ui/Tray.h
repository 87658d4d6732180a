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

// The first form of the record, with a 64-byte tip in code page 932.
struct NOTIFYICONDATA {
    DWORD cbSize;
    HWND hWnd;
    UINT uID;
    UINT uFlags;
    UINT uCallbackMessage;
    HICON hIcon;
    CHAR szTip[64];
};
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
