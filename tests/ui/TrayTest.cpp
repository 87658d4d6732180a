// The tray service as the program reaches it through Shell_NotifyIcon, on
// every backend: the recording service that tests install in place of the
// real one, and the system's version that tells the program a notification
// area exists. Each system's real service is tested in its backend's folder.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/ui/Icon.h"
#include "platform/ui/Tray.h"
#include "tests/support/TestWindow.h"
#include "tests/support/Texts.h"
#include "tests/ui/TestResources.h"

using namespace testkit;

namespace {

class CPlainWnd : public CWnd {};

class ScopedTray {
public:
    explicit ScopedTray(ITrayService* p) : m_pOld(AfxSetTrayService(p)) {}
    ~ScopedTray() { AfxSetTrayService(m_pOld); }

private:
    ITrayService* m_pOld;
};

NOTIFYICONDATA Record(HWND hWnd, const char* tip) {
    NOTIFYICONDATA nid = {};
    nid.cbSize = 88;
    nid.hWnd = hWnd;
    nid.uID = IDR_TEST_MENU;
    nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    nid.uCallbackMessage = WM_USER + 10;
    nid.hIcon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(IDI_TEST_LARGE_ONLY));
    std::strncpy(nid.szTip, tip, sizeof nid.szTip - 1);
    return nid;
}

TEST(TrayRecording, EveryCallWithACopyOfItsRecordAndTheSetAnswer) {
    CRecordingTrayService tray;
    ScopedTray scope(&tray);
    Window<CPlainWnd> owner;
    NOTIFYICONDATA nid = Record(owner.wnd().m_hWnd, Cp("zandowa(更新情報無し)").c_str());

    EXPECT_TRUE(Shell_NotifyIcon(NIM_ADD, &nid));
    nid.uFlags = NIF_TIP;
    std::strcpy(nid.szTip, Cp("zandowa(エラー)").c_str());
    tray.m_bAnswer = FALSE;
    EXPECT_FALSE(Shell_NotifyIcon(NIM_MODIFY, &nid));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, nullptr)) << "no record, no call";

    ASSERT_EQ(tray.m_calls.size(), 2U);
    EXPECT_EQ(tray.m_calls[0].dwMessage, NIM_ADD);
    EXPECT_EQ(tray.m_calls[0].data.uFlags, NIF_MESSAGE | NIF_ICON | NIF_TIP);
    EXPECT_STREQ(tray.m_calls[0].data.szTip, Cp("zandowa(更新情報無し)").c_str()) << "a copy, not the caller's record";
    EXPECT_EQ(tray.m_calls[0].data.hWnd, owner.wnd().m_hWnd);
    EXPECT_EQ(tray.m_calls[0].data.hIcon, nid.hIcon);
    EXPECT_EQ(tray.m_calls[1].dwMessage, NIM_MODIFY);
    EXPECT_STREQ(tray.m_calls[1].data.szTip, Cp("zandowa(エラー)").c_str());
}

TEST(TraySystem, VersionIsOneWithTheNotificationArea) { EXPECT_GE(GetVersion() & 0xFF, 4U); }

}  // namespace
