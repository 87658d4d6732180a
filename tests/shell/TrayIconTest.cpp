// The tray icon against a tray service that records every call and answers
// like the desktop's: its three states and what each operation sends, the
// record (flags, icon, tip), the tip cut to the record, the notification's
// record and its texts cut to their fields, and the mouse and notification
// messages the tray reports.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Icon.h"
#include "res/resource.h"
#include "shell/TrayIcon.h"
#include "tests/support/DesktopTray.h"
#include "tests/support/InputDriver.h"
#include "tests/support/ScriptedPresenter.h"
#include "tests/support/TestWindow.h"
#include "tests/support/Texts.h"

using namespace testkit;

namespace {

// The record and the two flags, as the tests need to see them.
class CProbeTray : public CTrayIcon {
public:
    using CTrayIcon::m_bEnabled;
    using CTrayIcon::m_bHidden;
    using CTrayIcon::m_nid;
};

// The owner window: logs the tray menu's commands.
class COwner : public CWnd {
public:
    // Each handler appends its own command id, so a test can compare m_log with the one menu
    // choice it scripted, or with nothing when no choice was made.
    void OnOpen() { m_log.push_back(ID_TRAY_OPEN); }
    void OnConfig() { m_log.push_back(ID_TRAY_CONFIG); }
    void OnExit() { m_log.push_back(ID_TRAY_EXIT); }
    std::vector<UINT> m_log;

    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(COwner, CWnd)
    ON_COMMAND(ID_TRAY_OPEN, &COwner::OnOpen)
    ON_COMMAND(ID_TRAY_CONFIG, &COwner::OnConfig)
    ON_COMMAND(ID_TRAY_EXIT, &COwner::OnExit)
END_MESSAGE_MAP()
// clang-format on

enum State { Absent, Shown, Hidden };

// Labels SCOPED_TRACE output, so a failing state-table row names the state it started from.
const char* Name(State s) { return s == Absent ? "Absent" : s == Shown ? "Shown" : "Hidden"; }

// The tests compare handles: a record's hIcon is checked against a second load of the same id, so
// these checks rely on two loads of one id giving equal handles.
HICON Icon(UINT nID) { return ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(nID)); }

// These are the flags of a whole record: callback message, icon and tip. The tests expect every
// NIM_ADD to carry all three, whether it comes from AddToTray or from ShowInTray after a hide.
const UINT kAllFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;

class TrayIconTest : public ::testing::Test {
protected:
    // The handle checks compare against Icon(IDI_TRAY_NORMAL). If that resource were missing, a
    // null record icon would still match a null load. Stopping here keeps those checks from
    // passing with nothing loaded.
    void SetUp() override { ASSERT_NE(Icon(IDI_TRAY_NORMAL), nullptr); }

    // Adds the icon with the fixture's owner and callback message. uID defaults to IDR_TRAY_MENU,
    // the id that ExpectRecordOfOwner checks and that the callback cases send as wParam.
    BOOL Add(CTrayIcon& tray, const std::string& tip, UINT uID = IDR_TRAY_MENU) {
        return tray.AddToTray(&m_owner.wnd(), WM_TRAY_NOTIFY, tip.c_str(), Icon(IDI_TRAY_NORMAL), uID);
    }
    // Brings a fresh icon into a state and forgets the calls that took it there.
    void BringTo(CProbeTray& tray, State s) {
        if (s != Absent) {
            // Shown and Hidden both start from a successful add, so a refusing tray fails the test
            // here instead of leaving the icon in the wrong state.
            ASSERT_TRUE(Add(tray, Cp("zandowa(更新情報無し)")));
        }
        // Hidden is reached from Shown with one hide, which sends NIM_DELETE with NIF_ICON.
        if (s == Hidden) tray.HideFromTray();
        // Only the calls of the operation under test remain for Calls() to compare.
        m_tray.m_calls.clear();
    }
    // An icon that is not enabled is Absent whatever m_bHidden holds, so a removed hidden icon
    // also counts as Absent.
    static State StateOf(const CProbeTray& tray) {
        if (!tray.m_bEnabled) return Absent;
        return tray.m_bHidden ? Hidden : Shown;
    }
    // Keeps only the message and flags of each call, the two things the state table lists; for
    // example, Hide from Shown gives {{NIM_DELETE, NIF_ICON}}.
    std::vector<std::pair<DWORD, UINT>> Calls() const {
        std::vector<std::pair<DWORD, UINT>> out;
        for (const auto& c : m_tray.m_calls) out.push_back({c.dwMessage, c.data.uFlags});
        return out;
    }
    // Every call after AddToTray carries the whole record of this owner, of
    // the first form unless it shows a notification.
    void ExpectRecordOfOwner() {
        // cbSize chooses the form: NOTIFYICONDATA_INFO_SIZE when NIF_INFO is set, 88 otherwise.
        // Window, id and callback message must match this fixture's AddToTray for every message
        // sent, including deletes.
        for (const auto& c : m_tray.m_calls) {
            EXPECT_EQ(c.data.cbSize, (c.data.uFlags & NIF_INFO) ? NOTIFYICONDATA_INFO_SIZE : 88U);
            EXPECT_EQ(c.data.hWnd, m_owner.wnd().m_hWnd);
            EXPECT_EQ(c.data.uID, static_cast<UINT>(IDR_TRAY_MENU));
            EXPECT_EQ(c.data.uCallbackMessage, static_cast<UINT>(WM_TRAY_NOTIFY));
        }
    }

    CDesktopTray m_tray;
    // The tests read m_menus for each popup tracked and set m_menuAnswers to script the choice
    // returned.
    CScriptedPresenter m_presenter;
    Window<COwner> m_owner;
};

// Covers one NIM_ADD carrying all flags, the icon and the tip. A second icon, added against a
// refusing tray, then shows that a failed add leaves a state in which later operations send
// nothing.
TEST_F(TrayIconTest, AddToTraySendsTheWholeRecordAndFollowsTheShellsAnswer) {
    CProbeTray tray;
    EXPECT_EQ(StateOf(tray), Absent);
    EXPECT_TRUE(Add(tray, Cp("zandowa(更新情報無し)")));
    EXPECT_EQ(StateOf(tray), Shown);
    EXPECT_TRUE(tray.IsInTray());
    ASSERT_EQ(m_tray.m_calls.size(), 1U);
    const NOTIFYICONDATA& nid = m_tray.m_calls[0].data;
    EXPECT_EQ(m_tray.m_calls[0].dwMessage, NIM_ADD);
    EXPECT_EQ(nid.uFlags, kAllFlags);
    EXPECT_EQ(nid.hIcon, Icon(IDI_TRAY_NORMAL));
    EXPECT_STREQ(nid.szTip, Cp("zandowa(更新情報無し)").c_str());
    ExpectRecordOfOwner();
    EXPECT_EQ(m_tray.IconCount(), 1U);

    // A shell that refuses leaves the icon Absent for good: nothing more is sent.
    CProbeTray refused;
    // Refusal is switched on for the add only and off again before the later calls, so any call
    // those made would be accepted and recorded, and the count would grow past 1.
    m_tray.m_bRefuse = true;
    m_tray.m_calls.clear();
    EXPECT_FALSE(Add(refused, "tip"));
    EXPECT_EQ(m_tray.m_calls.size(), 1U);
    EXPECT_EQ(StateOf(refused), Absent);
    m_tray.m_bRefuse = false;
    EXPECT_FALSE(refused.ChangeTip("other"));
    refused.HideFromTray();
    refused.ShowInTray();
    refused.RemoveFromTray();
    EXPECT_EQ(m_tray.m_calls.size(), 1U);
}

// Both a null owner and a CWnd whose m_hWnd is unset are rejected before any NIM_ADD is sent.
TEST_F(TrayIconTest, AddToTrayWithoutALiveOwnerSendsNothing) {
    CWnd unbound;  // an object with no window
    CWnd* owners[] = {nullptr, &unbound};
    for (CWnd* pOwner : owners) {
        CProbeTray tray;
        EXPECT_FALSE(tray.AddToTray(pOwner, WM_TRAY_NOTIFY, "tip", Icon(IDI_TRAY_NORMAL), IDR_TRAY_MENU));
        EXPECT_EQ(StateOf(tray), Absent);
    }
    EXPECT_TRUE(m_tray.m_calls.empty());
}

// Every row of the icon's state table: the calls the operation sends (message
// and flags), its result, the state it leaves, and whether the icon is then in
// the desktop's tray.
TEST_F(TrayIconTest, StateTable) {
    // kVoid stands for operations that return nothing. The comma operator lets those lambdas
    // return it, so all seven share the Op type, and rows holding kVoid skip the result check.
    const int kVoid = -1;
    using Op = std::function<int(CProbeTray&)>;
    const Op remove = [](CProbeTray& t) { return t.RemoveFromTray(), kVoid; };
    const Op hide = [](CProbeTray& t) { return t.HideFromTray(), kVoid; };
    const Op show = [](CProbeTray& t) { return t.ShowInTray(), kVoid; };
    const Op icon = [](CProbeTray& t) { return t.ChangeIcon(Icon(IDI_TRAY_ERROR)); };
    const Op iconRes = [](CProbeTray& t) { return t.ChangeIconResource(IDI_TRAY_UPDATED); };
    const Op tip = [](CProbeTray& t) { return t.ChangeTip(Cp("zandowa(エラー)").c_str()); };
    const Op balloon = [](CProbeTray& t) { return t.ShowBalloon("title", "text", "action"); };
    using CallList = std::vector<std::pair<DWORD, UINT>>;
    struct Row {
        const char* op;
        State from;
        Op run;
        CallList calls;
        int result;
        State to;
    };
    // From Absent nothing is sent and the changes return FALSE. From Hidden, icon and tip changes
    // still send NIM_MODIFY but report FALSE, while ShowBalloon sends nothing. Show from Hidden
    // re-adds the whole record.
    const Row rows[] = {
        {"Remove", Absent, remove, {}, kVoid, Absent},
        {"Hide", Absent, hide, {}, kVoid, Absent},
        {"Show", Absent, show, {}, kVoid, Absent},
        {"ChangeIcon", Absent, icon, {}, FALSE, Absent},
        {"ChangeIconResource", Absent, iconRes, {}, FALSE, Absent},
        {"ChangeTip", Absent, tip, {}, FALSE, Absent},
        {"ShowBalloon", Absent, balloon, {}, FALSE, Absent},
        {"Hide", Shown, hide, {{NIM_DELETE, NIF_ICON}}, kVoid, Hidden},
        {"Show", Shown, show, {}, kVoid, Shown},
        {"ChangeIcon", Shown, icon, {{NIM_MODIFY, NIF_ICON}}, TRUE, Shown},
        {"ChangeIconResource", Shown, iconRes, {{NIM_MODIFY, NIF_ICON}}, TRUE, Shown},
        {"ChangeTip", Shown, tip, {{NIM_MODIFY, NIF_TIP}}, TRUE, Shown},
        {"ShowBalloon", Shown, balloon, {{NIM_MODIFY, NIF_INFO}}, TRUE, Shown},
        {"Remove", Shown, remove, {{NIM_DELETE, 0}}, kVoid, Absent},
        {"Show", Hidden, show, {{NIM_ADD, kAllFlags}}, kVoid, Shown},
        {"Hide", Hidden, hide, {}, kVoid, Hidden},
        {"ChangeIcon", Hidden, icon, {{NIM_MODIFY, NIF_ICON}}, FALSE, Hidden},
        {"ChangeIconResource", Hidden, iconRes, {{NIM_MODIFY, NIF_ICON}}, FALSE, Hidden},
        {"ChangeTip", Hidden, tip, {{NIM_MODIFY, NIF_TIP}}, FALSE, Hidden},
        {"ShowBalloon", Hidden, balloon, {}, FALSE, Hidden},
        {"Remove", Hidden, remove, {{NIM_DELETE, 0}}, kVoid, Absent},
    };
    for (const Row& r : rows) {
        // The trace reads like "Hidden / ChangeTip".
        SCOPED_TRACE(std::string(Name(r.from)) + " / " + r.op);
        {
            // Scoped to this block, so the tray's destructor runs before the Absent check that
            // follows.
            CProbeTray tray;
            BringTo(tray, r.from);
            int result = r.run(tray);
            if (r.result != kVoid) {
                EXPECT_EQ(result, r.result);
            }
            EXPECT_EQ(Calls(), r.calls);
            EXPECT_EQ(StateOf(tray), r.to);
            // Only Shown leaves the icon in the desktop tray; Hidden has already sent NIM_DELETE.
            EXPECT_EQ(m_tray.IconCount(), r.to == Shown ? 1U : 0U);
            ExpectRecordOfOwner();
            // After this only the destructor's calls are recorded, which the check below the block
            // inspects.
            m_tray.m_calls.clear();
        }
        // The destructor of an icon left Absent has nothing to take away.
        if (r.to == Absent) {
            EXPECT_TRUE(m_tray.m_calls.empty());
        }
        // Rows ending Shown or Hidden leave the destructor's NIM_DELETE behind; it is dropped so
        // the next row starts empty.
        m_tray.m_calls.clear();
    }
}

// An icon in either state sends exactly one NIM_DELETE, with no flags, when it is destroyed, and
// the desktop tray is left empty.
TEST_F(TrayIconTest, TheDestructorRemovesTheIconShownOrHidden) {
    for (State s : {Shown, Hidden}) {
        SCOPED_TRACE(Name(s));
        {
            CProbeTray tray;
            BringTo(tray, s);
        }
        EXPECT_EQ(Calls(), (std::vector<std::pair<DWORD, UINT>>{{NIM_DELETE, 0}}));
        EXPECT_EQ(m_tray.IconCount(), 0U);
        m_tray.m_calls.clear();
    }
}

// While the icon is hidden, changes report FALSE yet are kept in the record. The NIM_ADD from
// ShowInTray therefore carries the updated icon and tip.
TEST_F(TrayIconTest, HiddenChangesReachTheRecordAndComeBackWithShowInTray) {
    CProbeTray tray;
    BringTo(tray, Hidden);
    EXPECT_FALSE(tray.ChangeIconResource(IDI_TRAY_UPDATED));
    EXPECT_FALSE(tray.ChangeTip(Cp("zandowa(更新情報有り)").c_str()));
    tray.ShowInTray();
    ASSERT_FALSE(m_tray.m_calls.empty());
    const auto& back = m_tray.m_calls.back();
    EXPECT_EQ(back.dwMessage, NIM_ADD);
    EXPECT_EQ(back.data.uFlags, kAllFlags);
    EXPECT_EQ(back.data.hIcon, Icon(IDI_TRAY_UPDATED));
    EXPECT_STREQ(back.data.szTip, Cp("zandowa(更新情報有り)").c_str());
    EXPECT_EQ(m_tray.IconCount(), 1U);
}

// Only the first hide sends NIM_DELETE, and the second sends nothing, so one show re-adds the icon
// once. A further show on a shown icon sends nothing, so the count stays at 2.
TEST_F(TrayIconTest, HideTwiceThenShowOnceBringsTheIconBackOnce) {
    CProbeTray tray;
    BringTo(tray, Shown);
    tray.HideFromTray();
    tray.HideFromTray();
    tray.ShowInTray();
    EXPECT_EQ(Calls(), (std::vector<std::pair<DWORD, UINT>>{{NIM_DELETE, NIF_ICON}, {NIM_ADD, kAllFlags}}));
    EXPECT_EQ(m_tray.IconCount(), 1U);
    EXPECT_EQ(StateOf(tray), Shown);
    tray.ShowInTray();
    EXPECT_EQ(m_tray.m_calls.size(), 2U) << "ShowInTray on a shown icon sends nothing";
}

// A resource value above 0xFFFF loads the icon of its low word, so 0x10000 + IDI_TRAY_UPDATED
// gives the IDI_TRAY_UPDATED handle. An id with no icon resource still sends NIM_MODIFY, with a
// null icon, and returns TRUE.
TEST_F(TrayIconTest, ChangeIconResourceLoadsByTheLowWordAndPassesAMissingIconOn) {
    struct Case {
        UINT nResource;
        HICON expected;
    } cases[] = {
        {IDI_TRAY_UPDATED, Icon(IDI_TRAY_UPDATED)},
        {IDI_TRAY_ERROR, Icon(IDI_TRAY_ERROR)},
        {0x10000U + IDI_TRAY_UPDATED, Icon(IDI_TRAY_UPDATED)},
        {999, nullptr},
    };
    CProbeTray tray;
    BringTo(tray, Shown);
    for (const Case& c : cases) {
        m_tray.m_calls.clear();
        EXPECT_TRUE(tray.ChangeIconResource(c.nResource)) << c.nResource;
        ASSERT_EQ(m_tray.m_calls.size(), 1U);
        EXPECT_EQ(m_tray.m_calls[0].data.hIcon, c.expected) << c.nResource;
        EXPECT_STREQ(m_tray.m_calls[0].data.szTip, Cp("zandowa(更新情報無し)").c_str()) << "the tip stays";
    }
}

// A removed icon is Absent: ChangeTip returns FALSE, sends nothing and leaves the stored tip as it
// was.
TEST_F(TrayIconTest, AfterRemoveFromTrayTheRecordStaysAndNothingIsSent) {
    CProbeTray tray;
    BringTo(tray, Shown);
    tray.RemoveFromTray();
    m_tray.m_calls.clear();
    EXPECT_FALSE(tray.ChangeTip("changed"));
    EXPECT_STREQ(tray.m_nid.szTip, Cp("zandowa(更新情報無し)").c_str());
    EXPECT_TRUE(m_tray.m_calls.empty());
}

// The record holds 63 bytes of tip and its NUL. A longer tip is cut there,
// but never between the two bytes of a double-byte character.
TEST_F(TrayIconTest, TipIsCutAt63BytesWithoutSplittingACharacter) {
    // The three runs of 'a' put the next character just before, across or exactly at the 63-byte
    // limit.
    const std::string a61(61, 'a'), a62(62, 'a'), a63(63, 'a');
    const std::string wide = Cp("あ");    // two bytes
    const std::string kana = Cp("ｱｲ");    // half-width: one byte each
    const std::string equals = Cp("＝");  // 0x81 0x81: the trail byte is a lead byte too
    const std::string so = Cp("ソ");      // 0x83 0x5C: the trail byte is a backslash
    // The cases below depend on these exact bytes, so a different conversion stops the test here.
    ASSERT_EQ(equals, "\x81\x81");
    ASSERT_EQ(so, "\x83\x5C");
    std::string manyWide;
    for (int i = 0; i < 40; ++i) manyWide += wide;
    // tip is the text passed and stored is what the record keeps. For example, 62 a's plus the
    // two-byte あ make 64 bytes; a cut at 63 would leave a lone lead byte, so the whole character
    // goes and 62 bytes remain.
    struct Case {
        const char* what;
        std::string tip, stored;
    } cases[] = {
        {"63 bytes fit", a63, a63},
        {"64 bytes", a63 + "b", a63},
        {"a character across the limit", a62 + wide, a62},
        {"a character ending at the limit", a61 + wide + "b", a61 + wide},
        {"half-width kana are single bytes", a62 + kana, a62 + kana.substr(0, 1)},
        {"a trail byte that looks like a lead byte", a61 + equals + "b", a61 + equals},
        {"a trail byte that looks like ASCII", a62 + so, a62},
        {"double-byte text only", manyWide, manyWide.substr(0, 62)},
        {"empty", "", ""},
    };
    // For the ＝ case, 61 a's plus 0x81 0x81 make 63 bytes and fit whole, because the second 0x81
    // must be read as a trail byte. For the wide-only case, 40 characters make 80 bytes, cut to 31
    // characters, which is 62 bytes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CProbeTray tray;
        ASSERT_TRUE(Add(tray, c.tip));
        EXPECT_EQ(std::string(m_tray.m_calls.back().data.szTip), c.stored) << "added";
        // The leading "x" moves every cut point by one byte, so for this call only the length
        // bound and the first byte are checked.
        EXPECT_TRUE(tray.ChangeTip(("x" + c.tip).c_str()));
        std::string changed = m_tray.m_calls.back().data.szTip;
        EXPECT_LE(changed.size(), 63U);
        EXPECT_EQ(changed.substr(0, 1), "x") << "changed";
        // The stored tip is NUL-terminated, and nothing of the longer text
        // is left behind the NUL.
        EXPECT_EQ(tray.m_nid.szTip[63], '\0');
        // Setting the shorter original after the longer "x" tip checks that every byte past the
        // new NUL is cleared, not just the terminator.
        EXPECT_TRUE(tray.ChangeTip(c.tip.c_str()));
        EXPECT_EQ(std::string(tray.m_nid.szTip), c.stored);
        for (size_t i = c.stored.size(); i < sizeof tray.m_nid.szTip; ++i) EXPECT_EQ(tray.m_nid.szTip[i], '\0') << i;
        m_tray.m_calls.clear();
    }
}

// The mouse messages the tray reports, with the icon id first and the mouse
// message in the low word of the second parameter.
TEST_F(TrayIconTest, CallbackCases) {
    // Menu means one popup was tracked; Window means the owner became visible.
    enum Seen { Nothing, Menu, Window };
    struct Case {
        const char* what;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result;
        Seen seen;
    } cases[] = {
        {"another icon's right button", IDR_TRAY_MENU + 1, WM_RBUTTONUP, 0, Nothing},
        {"another icon's double-click", 0, WM_LBUTTONDBLCLK, 0, Nothing},
        {"right button released", IDR_TRAY_MENU, WM_RBUTTONUP, 1, Menu},
        {"right button released, high word set", IDR_TRAY_MENU, MAKELONG(WM_RBUTTONUP, 0x1234), 1, Menu},
        {"double-click", IDR_TRAY_MENU, WM_LBUTTONDBLCLK, 1, Window},
        {"left button pressed", IDR_TRAY_MENU, WM_LBUTTONDOWN, 1, Nothing},
        {"left button released", IDR_TRAY_MENU, WM_LBUTTONUP, 1, Nothing},
        {"right button pressed", IDR_TRAY_MENU, WM_RBUTTONDOWN, 1, Nothing},
        {"right double-click", IDR_TRAY_MENU, WM_RBUTTONDBLCLK, 1, Nothing},
        {"middle button released", IDR_TRAY_MENU, WM_MBUTTONUP, 1, Nothing},
        {"mouse move", IDR_TRAY_MENU, WM_MOUSEMOVE, 1, Nothing},
        {"notification clicked", IDR_TRAY_MENU, NIN_BALLOONUSERCLICK, 1, Window},
        {"another icon's notification clicked", IDR_TRAY_MENU + 1, NIN_BALLOONUSERCLICK, 0, Nothing},
        {"the notification's second action, left to the owner", IDR_TRAY_MENU, NIN_BALLOONACTION, 0, Nothing},
    };
    // The cursor is put at a known point so the menu's x and y can be compared with it.
    MoveCursor(321, 123);
    POINT cursor;
    ASSERT_TRUE(GetCursorPos(&cursor));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CProbeTray tray;
        BringTo(tray, Shown);
        // The owner is hidden before each case, so its visibility afterwards shows whether the
        // message opened it.
        m_owner.wnd().ShowWindow(SW_HIDE);
        m_presenter.m_menus.clear();
        m_owner.wnd().m_log.clear();

        EXPECT_EQ(tray.OnTrayMessage(c.wParam, c.lParam), c.result);
        EXPECT_EQ(m_presenter.m_menus.size(), c.seen == Menu ? 1U : 0U);
        EXPECT_EQ(m_owner.wnd().IsWindowVisible(), c.seen == Window);
        // No answer is scripted here, so no command may reach the owner even when a menu is shown.
        EXPECT_TRUE(m_owner.wnd().m_log.empty()) << "the menu was closed without a choice";
        EXPECT_TRUE(m_tray.m_calls.empty()) << "the icon stays as it is";
        // Only the menu cases go on to inspect the popup; the size check above has already failed
        // when none was recorded.
        if (c.seen != Menu || m_presenter.m_menus.empty()) continue;

        const CScriptedPresenter::Menu& m = m_presenter.m_menus[0];
        EXPECT_EQ(m.x, cursor.x);
        EXPECT_EQ(m.y, cursor.y);
        EXPECT_EQ(m.pOwner, &m_owner.wnd());
        // The popup's items in order, with the separator recorded as id 0 and empty text.
        const std::vector<std::pair<UINT, std::string>> items = {{ID_TRAY_OPEN, Cp("開く(&O)")},
                                                                 {0, ""},
                                                                 {ID_TRAY_CONFIG, Cp("コンフィグ(&C)")},
                                                                 {ID_TRAY_EXIT, Cp("終了(&X)")}};
        std::vector<std::pair<UINT, std::string>> shown;
        for (const auto& item : m.items) shown.push_back({item.id, item.text});
        EXPECT_EQ(shown, items) << "the popup of menu 129";
        EXPECT_EQ(m.nDefaultPos, 0U) << "\"開く(&O)\" is the default item";
    }
    // GetCursorPos reported the point that MoveCursor set.
    EXPECT_EQ(cursor.x, 321);
    EXPECT_EQ(cursor.y, 123);
}

// The double click, and a click on the icon's notification, which does the
// same.
TEST_F(TrayIconTest, DoubleClickShowsTheOwnerNormalEvenWhenMinimised) {
    // Both clicks restore a minimised owner to a visible, non-iconic window and return 1. They
    // show no menu and leave the icon in the tray.
    for (LPARAM click : {static_cast<LPARAM>(WM_LBUTTONDBLCLK), static_cast<LPARAM>(NIN_BALLOONUSERCLICK)}) {
        SCOPED_TRACE(click);
        CProbeTray tray;
        BringTo(tray, Shown);
        m_owner.wnd().ShowWindow(SW_MINIMIZE);
        ASSERT_TRUE(m_owner.wnd().IsIconic());
        EXPECT_EQ(tray.OnTrayMessage(IDR_TRAY_MENU, click), 1);
        EXPECT_TRUE(m_owner.wnd().IsWindowVisible());
        EXPECT_FALSE(m_owner.wnd().IsIconic());
        EXPECT_TRUE(m_presenter.m_menus.empty());
        EXPECT_EQ(m_tray.IconCount(), 1U) << "the icon stays in the tray";
    }
}

// The balloon goes out as the info-sized record with NIF_INFO alone and NIIF_USER. It carries the
// current icon, here the one set just before it. Its texts pass unchanged, with newlines and & < >
// kept.
TEST_F(TrayIconTest, ShowBalloonSendsTheSecondFormForThisCallOnly) {
    CProbeTray tray;
    BringTo(tray, Shown);
    ASSERT_TRUE(tray.ChangeIconResource(IDI_TRAY_UPDATED));
    m_tray.m_calls.clear();
    const std::string title = Cp("zandowa(更新情報有り)");
    const std::string text = Cp("ニュース\nA & B <c>\nほか 2 件");
    const std::string action = Cp("変更点");
    EXPECT_TRUE(tray.ShowBalloon(title.c_str(), text.c_str(), action.c_str()));
    ASSERT_EQ(m_tray.m_calls.size(), 1U);
    const NOTIFYICONDATA& nid = m_tray.m_calls[0].data;
    EXPECT_EQ(m_tray.m_calls[0].dwMessage, NIM_MODIFY);
    EXPECT_EQ(nid.cbSize, NOTIFYICONDATA_INFO_SIZE);
    EXPECT_EQ(nid.uFlags, NIF_INFO);
    EXPECT_EQ(nid.dwInfoFlags, NIIF_USER);
    EXPECT_EQ(nid.hIcon, Icon(IDI_TRAY_UPDATED)) << "the picture NIIF_USER shows";
    EXPECT_STREQ(nid.szInfoTitle, title.c_str());
    EXPECT_STREQ(nid.szInfo, text.c_str()) << "plain text, lines kept";
    EXPECT_STREQ(nid.szInfoAction, action.c_str());
    ExpectRecordOfOwner();

    // Without a second action the label is empty; the icon's own record
    // keeps the first form and holds no notification.
    for (LPCSTR pszAction : {static_cast<LPCSTR>(nullptr), ""}) {
        // Each pass checks one of the two empty-action forms, so the calls are cleared first.
        m_tray.m_calls.clear();
        EXPECT_TRUE(tray.ShowBalloon(title.c_str(), "x", pszAction));
        ASSERT_EQ(m_tray.m_calls.size(), 1U);
        EXPECT_STREQ(m_tray.m_calls[0].data.szInfoAction, "");
    }
    EXPECT_EQ(tray.m_nid.cbSize, 88U);
    EXPECT_STREQ(tray.m_nid.szInfo, "");
    m_tray.m_calls.clear();
    EXPECT_TRUE(tray.ChangeTip("tip"));
    ASSERT_EQ(m_tray.m_calls.size(), 1U);
    EXPECT_EQ(m_tray.m_calls[0].data.uFlags, static_cast<UINT>(NIF_TIP));
    EXPECT_STREQ(m_tray.m_calls[0].data.szInfo, "") << "a later call shows no notification again";
    ExpectRecordOfOwner();

    // The shell's refusal is the answer.
    m_tray.m_bRefuse = true;
    EXPECT_FALSE(tray.ShowBalloon(title.c_str(), text.c_str(), action.c_str()));
    m_tray.m_bRefuse = false;
}

// Each text of the notification is cut to its field as the tip is: before
// the NUL, never inside a double-byte character.
TEST_F(TrayIconTest, BalloonTextsAreCutToTheirFieldsWithoutSplittingACharacter) {
    // For each field, the cut cases below repeat the tip's, moved to that field's room.
    const std::string wide = Cp("あ");
    const std::string equals = Cp("＝");  // 0x81 0x81
    const std::string so = Cp("ソ");      // 0x83 0x5C
    enum Field { Title, Text, Action };
    struct Case {
        const char* what;
        Field field;
        size_t room;  // bytes before the NUL
    } fields[] = {{"title", Title, 63}, {"text", Text, 255}, {"action", Action, 63}};
    for (const Case& f : fields) {
        // manyWide holds at least room + 10 bytes of two-byte characters. It must be cut to an
        // even length, so a room of 255 keeps 254 bytes and a room of 63 keeps 62.
        std::string manyWide;
        while (manyWide.size() < f.room + 10) manyWide += wide;
        const std::string fit(f.room, 'a'), less1(f.room - 1, 'a'), less2(f.room - 2, 'a');
        const std::pair<std::string, std::string> cuts[] = {
            {fit, fit},
            {fit + "b", fit},
            {less1 + wide, less1},
            {less2 + wide + "b", less2 + wide},
            {less2 + equals + "b", less2 + equals},
            {less1 + so, less1},
            {manyWide, manyWide.substr(0, f.room - f.room % 2)},
        };
        for (const auto& cut : cuts) {
            SCOPED_TRACE(std::string(f.what) + ", " + std::to_string(cut.first.size()) + " bytes");
            CProbeTray tray;
            BringTo(tray, Shown);
            // Only the field under test gets the long text. The others get one letter, so the last
            // check can see that they arrived whole.
            const char* title = f.field == Title ? cut.first.c_str() : "t";
            const char* text = f.field == Text ? cut.first.c_str() : "x";
            const char* action = f.field == Action ? cut.first.c_str() : "y";
            ASSERT_TRUE(tray.ShowBalloon(title, text, action));
            const NOTIFYICONDATA& nid = m_tray.m_calls.back().data;
            const CHAR* stored = f.field == Title ? nid.szInfoTitle : f.field == Text ? nid.szInfo : nid.szInfoAction;
            const size_t size = f.field == Text ? sizeof nid.szInfo : sizeof nid.szInfoTitle;
            EXPECT_EQ(std::string(stored), cut.second);
            // ASSERT stops at the first leftover byte instead of reporting each of up to 255.
            for (size_t i = cut.second.size(); i < size; ++i) ASSERT_EQ(stored[i], '\0') << i;
            EXPECT_STREQ(f.field == Title ? nid.szInfo : nid.szInfoTitle, f.field == Title ? "x" : "t")
                << "the other fields are whole";
        }
    }
}

// Each scripted choice reaches the owner as the command its message map logs, while answer 0
// delivers nothing. The right-button release returns 1 in every case.
TEST_F(TrayIconTest, AChosenMenuItemReachesTheOwnerAsItsCommand) {
    const UINT answers[] = {ID_TRAY_OPEN, ID_TRAY_CONFIG, ID_TRAY_EXIT, 0};
    for (UINT nAnswer : answers) {
        CProbeTray tray;
        BringTo(tray, Shown);
        m_owner.wnd().m_log.clear();
        m_presenter.m_menuAnswers = {nAnswer};
        EXPECT_EQ(tray.OnTrayMessage(IDR_TRAY_MENU, WM_RBUTTONUP), 1);
        EXPECT_EQ(m_owner.wnd().m_log, nAnswer ? std::vector<UINT>{nAnswer} : std::vector<UINT>{}) << nAnswer;
    }
}

// For an icon id with no menu resource, a right release and a double-click both return 0. Neither
// shows a menu, and the owner stays invisible.
TEST_F(TrayIconTest, AnIconIdWithoutAMenuResourceAnswersZeroAndShowsNothing) {
    const UINT kNoMenu = 999;
    CProbeTray tray;
    ASSERT_TRUE(Add(tray, "tip", kNoMenu));
    for (LPARAM mouse : {WM_RBUTTONUP, WM_LBUTTONDBLCLK}) {
        EXPECT_EQ(tray.OnTrayMessage(kNoMenu, mouse), 0) << mouse;
        EXPECT_TRUE(m_presenter.m_menus.empty());
        EXPECT_FALSE(m_owner.wnd().IsWindowVisible());
    }
    // A mouse move needs no menu and is still answered with 1, as for the menu's own id in
    // CallbackCases.
    EXPECT_EQ(tray.OnTrayMessage(kNoMenu, WM_MOUSEMOVE), 1);
}

}  // namespace
