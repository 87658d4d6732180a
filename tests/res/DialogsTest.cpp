// The program's dialog templates as data, for what the framework's API does
// not show of the windows built from them (tests/shell checks the rest, and
// the layer's tests the rules that turn any template into windows): the font
// each template names, the kind of window, the icon of the icon static and
// the default push button; and the version block that the About box quotes.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/CodePage.h"
#include "platform/ui/Styles.h"
#include "res/resource.h"
#include "res/ui/Resources.h"

namespace {

TEST(ProgramDialogTemplates, FontsWindowKindsIconsAndDefaultButtons) {
    struct Case {
        UINT id;
        const char* faceName;  // one the layer draws with IPA P Gothic
        WORD pointSize;
        bool appWindow;  // in the taskbar
        int defaultId;
        UINT iconId;  // of the icon static; 0: none
    } cases[] = {
        {IDD_MAIN, "MS UI Gothic", 10, true, IDOK, 0},      {IDD_URL_ENTRY, "MS UI Gothic", 10, false, IDOK, 0},
        {IDD_CONFIG, "MS UI Gothic", 10, false, IDOK, 0},   {IDD_ABOUT, "ＭＳ Ｐゴシック", 9, false, IDOK, IDI_APP},
        {IDD_DIFF, "MS UI Gothic", 10, false, IDCANCEL, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dialog " << c.id);
        const DialogTemplate* t = FindDialogTemplate(c.id);
        ASSERT_NE(t, nullptr);
        EXPECT_STREQ(t->faceName, c.faceName);
        EXPECT_EQ(t->pointSize, c.pointSize);
        EXPECT_EQ((t->exStyle & WS_EX_APPWINDOW) != 0, c.appWindow);
        EXPECT_EQ(t->style & (WS_CAPTION | WS_SYSMENU), static_cast<DWORD>(WS_CAPTION | WS_SYSMENU))
            << "a caption with a close box";
        EXPECT_EQ(t->style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0U) << "no minimise or maximise box";
        int nIcons = 0;
        for (int i = 0; i < t->count; ++i) {
            const DialogItem& item = t->items[i];
            if (item.cls == DlgItemClass::Button) {
                EXPECT_EQ((item.style & 0xF) == BS_DEFPUSHBUTTON, item.id == c.defaultId) << "button " << item.id;
            }
            if (item.cls == DlgItemClass::Static && (item.style & 0x1F) == SS_ICON) {
                ++nIcons;
                EXPECT_EQ(item.iconId, c.iconId);
                EXPECT_NE(FindIconResource(item.iconId), nullptr);
            }
        }
        EXPECT_EQ(nIcons, c.iconId ? 1 : 0);
    }
}

TEST(VersionBlock, CopyrightMatchesTheAboutBoxAndTextsKeepHalfWidthKana) {
    ASSERT_NE(FindVersionInfo(), nullptr);
    const VersionInfo& v = *FindVersionInfo();
    EXPECT_STREQ(v.blockName, "041104B0");
    EXPECT_EQ(v.translationLanguage, 0x0411);
    EXPECT_EQ(v.translationCodePage, 1200);
    ASSERT_NE(FindVersionString("LegalCopyright"), nullptr);
    const DialogTemplate* about = FindDialogTemplate(IDD_ABOUT);
    ASSERT_NE(about, nullptr);
    EXPECT_STREQ(about->items[2].text, FindVersionString("LegalCopyright"));
    EXPECT_EQ(cp932::FromUtf8(FindVersionString("ProductName")), "Pelkin \xb1\xcc\xdf\xd8\xb9\xb0\xbc\xae\xdd");
    const char* keys[] = {"CompanyName",     "FileDescription",  "FileVersion", "InternalName",  "LegalCopyright",
                          "LegalTrademarks", "OriginalFilename", "ProductName", "ProductVersion"};
    ASSERT_EQ(v.count, 9);
    for (int i = 0; i < v.count; ++i) EXPECT_STREQ(v.strings[i].key, keys[i]);
}

}  // namespace
