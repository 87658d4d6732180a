/*
 * Fills the version block with the fixed numbers, then one string block whose name must agree with
 * the translation pair.
 */
#include "res/ui/Resources.h"

namespace {

const VersionString kStrings[] = {
    {"CompanyName", ""},
    {"FileDescription", "Pelkin MFC アプリケーション"},
    {"FileVersion", "1, 0, 0, 1"},
    {"InternalName", "Pelkin"},
    {"LegalCopyright", kCopyrightLine},
    {"LegalTrademarks", ""},
    {"OriginalFilename", "Pelkin.EXE"},
    {"ProductName", "Pelkin ｱﾌﾟﾘｹｰｼｮﾝ"},
    {"ProductVersion", "1, 0, 0, 1"},
};

}  // namespace

// The block name "041104B0" is 0x0411 followed by 0x04B0, and 0x04B0 is 1200. It must change
// together with the last two fields.
const VersionInfo kProgramVersion = {
    {1, 0, 0, 1},
    {1, 0, 0, 1},
    0x3F,
    0,
    VOS__WINDOWS32,
    VFT_APP,
    0,
    "041104B0",
    kStrings,
    static_cast<int>(sizeof kStrings / sizeof kStrings[0]),
    0x0411,
    1200,
};
