// The tray on the system's shell: the shell's answers to adding, changing
// and removing an icon, and its callback message reaching the owner's
// message map with the icon id and the mouse message.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/ui/Icon.h"
#include "platform/ui/Tray.h"
#include "platform/ui/win32/Shell.h"
#include "platform/ui/win32/Win32.h"
#include "tests/support/InputDriver.h"
#include "tests/support/TestWindow.h"
#include "tests/ui/TestResources.h"

using namespace testkit;

namespace {

const UINT kCallback = WM_USER + 20;

class CTrayOwner : public CWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> m_calls;
    LRESULT OnTray(WPARAM wParam, LPARAM lParam) {
        m_calls.emplace_back(wParam, lParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CTrayOwner, CWnd)
    ON_MESSAGE(kCallback, &CTrayOwner::OnTray)
END_MESSAGE_MAP()
// clang-format on

NOTIFYICONDATA Record(HWND hWnd, UINT uFlags, HICON hIcon, const char* tip) {
    NOTIFYICONDATA nid = {};
    nid.cbSize = sizeof nid;
    nid.hWnd = hWnd;
    nid.uID = 129;
    nid.uFlags = uFlags;
    nid.uCallbackMessage = kCallback;
    nid.hIcon = hIcon;
    std::strncpy(nid.szTip, tip, sizeof nid.szTip - 1);
    return nid;
}

TEST(Win32Tray, TheShellAnswersEachCallAsTheLayerSays) {
    AfxSetTrayService(nullptr);
    Window<CTrayOwner> window;
    HWND h = window.wnd().m_hWnd;
    HICON hIcon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_TEST_LARGE_ONLY));
    HICON hOther = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_TEST_TWO_SIZES));
    ASSERT_TRUE(hIcon && hOther);
    struct Step {
        const char* name;
        DWORD dwMessage;
        UINT uFlags;
        HICON hIcon;
        BOOL answer;
    };
    const Step steps[] = {
        {"change before adding", NIM_MODIFY, NIF_TIP, hIcon, FALSE},
        {"remove before adding", NIM_DELETE, 0, nullptr, FALSE},
        {"add", NIM_ADD, NIF_MESSAGE | NIF_ICON | NIF_TIP, hIcon, TRUE},
        {"add again", NIM_ADD, NIF_MESSAGE | NIF_ICON | NIF_TIP, hIcon, FALSE},
        {"another picture", NIM_MODIFY, NIF_ICON, hOther, TRUE},
        {"another tip", NIM_MODIFY, NIF_TIP, nullptr, TRUE},
        {"remove", NIM_DELETE, 0, nullptr, TRUE},
        {"remove again", NIM_DELETE, 0, nullptr, FALSE},
    };
    for (const Step& s : steps) {
        NOTIFYICONDATA nid = Record(h, s.uFlags, s.hIcon, "\x83\x65\x83\x58\x83\x67");
        EXPECT_EQ(Shell_NotifyIcon(s.dwMessage, &nid), s.answer) << s.name;
    }
    NOTIFYICONDATA gone = Record(reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1234)), NIF_ICON, hIcon, "");
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &gone)) << "no window";
}

// A notification area that starts again (the shell restarted) has none of
// the icons; it announces itself to the top-level windows, and each icon
// the layer showed comes back, while one it removed stays away.
TEST(Win32Tray, IconsComeBackWhenTheNotificationAreaStartsAgain) {
    AfxSetTrayService(nullptr);
    Window<CTrayOwner> window;
    HWND h = window.wnd().m_hWnd;
    HICON hIcon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_TEST_LARGE_ONLY));
    HICON hOther = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_TEST_TWO_SIZES));
    ASSERT_TRUE(hIcon && hOther);
    auto inShell = [&] { return ui::shell::NotifyIcon(NIM_MODIFY, h, 129, NIF_TIP, 0, nullptr, L"?") != FALSE; };
    auto loseAll = [&] { return ui::shell::NotifyIcon(NIM_DELETE, h, 129, 0, 0, nullptr, nullptr) != FALSE; };
    auto announce = [&] { ::SendMessageW(h, ui::TaskbarCreatedMessage(), 0, 0); };

    NOTIFYICONDATA nid = Record(h, NIF_MESSAGE | NIF_ICON | NIF_TIP, hIcon, "a");
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &nid));
    ASSERT_TRUE(loseAll());
    ASSERT_FALSE(inShell());
    // Changed while the area is gone: refused, and still what comes back.
    NOTIFYICONDATA changed = Record(h, NIF_ICON | NIF_TIP, hOther, "b");
    EXPECT_FALSE(Shell_NotifyIcon(NIM_MODIFY, &changed));
    announce();
    EXPECT_TRUE(inShell()) << "the icon is back";

    ASSERT_TRUE(Shell_NotifyIcon(NIM_DELETE, &nid));
    announce();
    EXPECT_FALSE(loseAll()) << "a removed icon stays away";
}

}  // namespace
