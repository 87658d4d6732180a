/*
 * Defines the framework texts and the system menu that AfxTexts.h declares. Each is a constant
 * built during static initialisation. SystemMenuResource hands out a reference to the menu table,
 * never a copy. Texts holding %1 leave that spot for one argument, filled in when the message is
 * formatted.
 */
#include "platform/ui/AfxTexts.h"

#include <iterator>

const CResText TXT_AFX_UNTITLED("無題のﾌｧｲﾙ");
const CResText TXT_AFX_NO_MEMORY("ﾒﾓﾘが不足しています。");
const CResText TXT_AFX_HELP_FAILED("ﾍﾙﾌﾟの起動に失敗しました。");
const CResText TXT_AFX_FILE_GENERIC("%1 へのｱｸｾｽ中に不明なｴﾗｰが発生しました。");
const CResText TXT_AFX_FILE_NOT_FOUND("%1 が見つかりませんでした。");
const CResText TXT_AFX_FILE_BAD_PATH("%1 には無効なﾊﾟｽが含まれています。");
const CResText TXT_AFX_FILE_TOO_MANY_OPEN("開いているﾌｧｲﾙが多すぎるため、%1 を開けませんでした。");
const CResText TXT_AFX_FILE_ACCESS_DENIED("%1 へのｱｸｾｽは拒否されました。");
const CResText TXT_AFX_FILE_INVALID_FILE("%1 へ無効なﾌｧｲﾙ ﾊﾝﾄﾞﾙが関連付けられていました。");
const CResText TXT_AFX_FILE_REMOVE_CURDIR("現在のﾃﾞｨﾚｸﾄﾘ %1 は削除できませんでした。");
const CResText TXT_AFX_FILE_DIR_FULL("%1 を作成できませんでした。そのﾃﾞｨﾚｸﾄﾘはいっぱいです。");
const CResText TXT_AFX_FILE_BAD_SEEK("%1 のｼｰｸに失敗しました。");
const CResText TXT_AFX_FILE_HARD_IO("%1 へのｱｸｾｽ中にﾊｰﾄﾞｳｪｱ I/O ｴﾗｰが報告されました。");
const CResText TXT_AFX_FILE_SHARING("%1 へのｱｸｾｽ中に共有違反が発生しました。");
const CResText TXT_AFX_FILE_LOCKING("%1 へのｱｸｾｽ中にﾛｯｸ違反が発生しました。");
const CResText TXT_AFX_FILE_DISK_FULL("%1 へのｱｸｾｽ中にﾃﾞｨｽｸがいっぱいになりました。");
const CResText TXT_AFX_FILE_EOF("%1 の末尾以降にｱｸｾｽしようとしました。");

namespace {

// The middle entry has neither command nor text, and it stands between the move and close items.
const MenuItemResource s_systemItems[] = {
    {SC_MOVE, "移動(&M)"},
    {0, nullptr},
    {SC_CLOSE, "閉じる(&C)\tAlt+F4"},
};
// std::size keeps the count in step with the array, three entries with the textless one; the
// popup's own title is empty.
const MenuPopupResource s_systemMenu = {"", s_systemItems, static_cast<int>(std::size(s_systemItems))};

}  // namespace

const MenuPopupResource& SystemMenuResource() { return s_systemMenu; }
