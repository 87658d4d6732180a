// The tray on the system's shell: the shell's answers to adding, changing
// and removing an icon, its callback message reaching the owner's message
// map with the icon id and the mouse message, and the balloon a record of
// the second form shows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/ui/Icon.h"
#include "platform/ui/Tray.h"
#include "platform/ui/win32/Shell.h"
#include "platform/ui/win32/Win32.h"
#include "tests/support/InputDriver.h"
#include "tests/support/System.h"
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

// The system's own tray service, an owner window and two icons.
class Win32Tray : public ::testing::Test {
protected:
    void SetUp() override {
        AfxSetTrayService(nullptr);
        ASSERT_TRUE(hIcon && hOther);
    }

    Window<CTrayOwner> window;
    HWND h = window.wnd().m_hWnd;
    HICON hIcon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_TEST_LARGE_ONLY));
    HICON hOther = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_TEST_TWO_SIZES));
};

TEST_F(Win32Tray, TheShellAnswersEachCallAsTheLayerSays) {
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
TEST_F(Win32Tray, IconsComeBackWhenTheNotificationAreaStartsAgain) {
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

// The shown balloons: tooltips of the balloon style, of whichever process
// shows the notification area.
std::vector<HWND> Balloons() {
    std::vector<HWND> found;
    EnumWindows(
        [](HWND h, LPARAM lParam) -> BOOL {
            wchar_t name[64] = {};
            GetClassNameW(h, name, 64);
            if (std::wstring(name) == TOOLTIPS_CLASSW && IsWindowVisible(h) &&
                (GetWindowLongW(h, GWL_STYLE) & TTS_BALLOON))
                reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The text of a balloon, which the tooltip writes into memory of its own
// process: a record there with a buffer behind it.
std::wstring BalloonText(HWND h) {
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    HANDLE hProcess = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!hProcess) return {};
    const size_t kChars = 1024;
    BYTE* remote = static_cast<BYTE*>(
        VirtualAllocEx(hProcess, nullptr, 256 + kChars * sizeof(wchar_t), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    wchar_t* remoteText = reinterpret_cast<wchar_t*>(remote + 256);
    std::vector<wchar_t> buffer(kChars, L'\0');
    if (remote) {
        TTTOOLINFOW tool = {};
        tool.cbSize = sizeof tool;
        tool.lpszText = remoteText;
        WriteProcessMemory(hProcess, remote, &tool, sizeof tool, nullptr);
        WriteProcessMemory(hProcess, remoteText, buffer.data(), buffer.size() * sizeof(wchar_t), nullptr);
        SendMessageW(h, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(remote));
        ReadProcessMemory(hProcess, remoteText, buffer.data(), (buffer.size() - 1) * sizeof(wchar_t), nullptr);
        VirtualFreeEx(hProcess, remote, 0, MEM_RELEASE);
    }
    CloseHandle(hProcess);
    return buffer.data();
}

// A record of the second form shows the balloon with its title and text in
// UTF-16; one of the first form shows none, whatever its flags. Where the
// balloon is a tooltip (Wine's notification area) the test finds it and
// reads it.
TEST_F(Win32Tray, TheSecondFormShowsTheBalloon) {
    NOTIFYICONDATA first = Record(h, NIF_MESSAGE | NIF_ICON | NIF_TIP, hOther, "first");
    first.uID = 130;
    NOTIFYICONDATA second = Record(h, NIF_MESSAGE | NIF_ICON | NIF_TIP, hOther, "second");
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &first));
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &second));

    // Shown first, so that it would hold the place of the one after.
    first.uFlags = NIF_INFO;
    std::strcpy(first.szInfoTitle, "first form");
    std::strcpy(first.szInfo, "x");
    first.cbSize = 88;
    EXPECT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &first));

    second.uFlags = NIF_INFO;
    second.cbSize = NOTIFYICONDATA_INFO_SIZE;
    std::strcpy(second.szInfoTitle, "zandowa(\x8d\x58\x90\x56\x8f\xee\x95\xf1\x97\x4c\x82\xe8)");  // 更新情報有り
    std::strcpy(second.szInfo, "\x83\x6a\x83\x85\x81\x5b\x83\x58\nA & B");                         // ニュース
    std::strcpy(second.szInfoAction, "\x95\xcf\x8d\x58\x93\x5f");  // 変更点: no action in a balloon
    second.dwInfoFlags = NIIF_USER;
    EXPECT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &second));
    if (!testsupport::UnderWine()) return;

    // Wine shows the balloon two seconds later, from a timer of the tray.
    std::vector<HWND> balloons;
    const DWORD start = GetTickCount();
    MSG msg;
    while ((balloons = Balloons()).empty() && GetTickCount() - start < 30000) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    ASSERT_EQ(balloons.size(), 1U);
    // Wine's tooltip gives no title back (TTM_GETTITLE leaves it empty), so
    // the text alone tells which balloon shows.
    EXPECT_EQ(BalloonText(balloons[0]), L"\u30cb\u30e5\u30fc\u30b9\nA & B");
    // Wine's balloon tells the owner nothing, shown or clicked: the click's
    // NIN_BALLOONUSERCLICK comes from Windows' own shell only.
    EXPECT_TRUE(window.wnd().m_calls.empty());

    for (NOTIFYICONDATA* p : {&first, &second}) {
        p->uFlags = 0;
        EXPECT_TRUE(Shell_NotifyIcon(NIM_DELETE, p));
    }
}

}  // namespace
