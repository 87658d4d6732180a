// The tray's callback on the system's shell: adds an icon for a window of
// the layer and waits until the icon has been right-clicked and then
// double-clicked on the display (tray_e2e.sh does both), each arriving
// through the window's message map with the icon id and the mouse message.
// Exits 0 when both came in that order, 1 otherwise (after 60 seconds at
// most).
#include <cstdio>
#include <vector>

#include "platform/ui/App.h"
#include "platform/ui/Icon.h"
#include "platform/ui/Tray.h"
#include "platform/ui/win32/Win32.h"
#include "tests/support/TestWindow.h"
#include "tests/ui/TestResources.h"

namespace {

const UINT kCallback = WM_USER + 20;
const UINT kIconId = 129;

class CTrayOwner : public CWnd {
public:
    std::vector<LPARAM> m_mouse;
    bool m_bWrongId = false;
    LRESULT OnTray(WPARAM wParam, LPARAM lParam) {
        if (wParam != kIconId) m_bWrongId = true;
        if (lParam == WM_RBUTTONUP || lParam == WM_LBUTTONDBLCLK) {
            m_mouse.push_back(lParam);
            std::printf("callback %u %s\n", static_cast<unsigned>(wParam),
                        lParam == WM_RBUTTONUP ? "WM_RBUTTONUP" : "WM_LBUTTONDBLCLK");
            std::fflush(stdout);
        }
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CTrayOwner, CWnd)
    ON_MESSAGE(kCallback, &CTrayOwner::OnTray)
END_MESSAGE_MAP()
// clang-format on

}  // namespace

int main() {
    AfxSetResources(&TestResources());
    CTrayOwner owner;
    testkit::CreateTestWindow(owner);
    NOTIFYICONDATA nid = {};
    nid.cbSize = sizeof nid;
    nid.hWnd = owner.m_hWnd;
    nid.uID = kIconId;
    nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    nid.uCallbackMessage = kCallback;
    nid.hIcon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_TEST_LARGE_ONLY));
    std::snprintf(nid.szTip, sizeof nid.szTip, "probe");
    if (!Shell_NotifyIcon(NIM_ADD, &nid)) {
        std::printf("no icon\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    const DWORD start = GetTickCount();
    MSG msg;
    while (owner.m_mouse.size() < 2 && GetTickCount() - start < 60000) {
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    Shell_NotifyIcon(NIM_DELETE, &nid);
    owner.DestroyWindow();
    bool bOk = !owner.m_bWrongId && owner.m_mouse == std::vector<LPARAM>{WM_RBUTTONUP, WM_LBUTTONDBLCLK};
    std::printf(bOk ? "ok\n" : "missing or wrong callbacks\n");
    return bOk ? 0 : 1;
}
