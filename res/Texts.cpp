#include "res/Texts.h"

const CResText TXT_NOT_UPDATED("未更新");
const CResText TXT_UPDATED("更新有り");
const CResText TXT_ERROR("エラー");

const CResText TXT_COL_NAME("名前");
const CResText TXT_COL_URL("url");
const CResText TXT_COL_STATUS("更新");

const CResText TXT_TIP_NO_NEWS("zandowa(更新情報無し)");
const CResText TXT_TIP_UPDATED("zandowa(更新情報有り)");
const CResText TXT_TIP_ERROR("zandowa(エラー)");

const CResText TXT_MSG_NO_URLS("チェックするURLを登録してください");
const CResText TXT_MSG_FETCH_FAILED("指定されたURLのデータは取得できませんでした");
const CResText TXT_MSG_SELECT_ITEM("削除する項目を選択してください");
const CResText TXT_WARNING("警告");

const CResText TXT_HTTP_PREFIX("http://");
const CResText TXT_FMT_INTERVAL("%d");
const CResText TXT_USER_AGENT("Zandowa");
const CResText TXT_FAILURE_MARKER("Error Zandowa");
const CResText TXT_REG_KEY("Zandowa\\config");
const CResText TXT_REG_VALUE_SEC("sec");
const CResText TXT_LIST_FILE("pelkin.dat");
const CResText TXT_FMT_FRESH("%s.dat");
const CResText TXT_FMT_BASELINE("%s.htc");
const CResText TXT_FMT_COPY("%s");
const CResText TXT_TRAY_CLASS("CTrayIcon");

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
