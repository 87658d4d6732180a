/*
 * Gives each text constant its literal, grouped as the header groups them: row status, list
 * headings, tray tips, message boxes, stored or sent texts, and the texts that say what changed.
 */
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
// Formats the interval as a plain decimal, so 60 becomes "60" in the edit.
const CResText TXT_FMT_INTERVAL("%d");
const CResText TXT_USER_AGENT("Zandowa");
const CResText TXT_FAILURE_MARKER("Error Zandowa");
// The escape leaves a single backslash, so the three value names below sit in a subkey of this
// key.
const CResText TXT_REG_KEY("Zandowa\\config");
const CResText TXT_REG_VALUE_SEC("sec");
const CResText TXT_REG_VALUE_TEXT("text");
const CResText TXT_REG_VALUE_DIGITS("digits");
const CResText TXT_LIST_FILE("pelkin.dat");
// One base name gives all three files of an entry, for example a base "a" gives "a.dat", "a.htc"
// and "a.old".
const CResText TXT_FMT_FRESH("%s.dat");
const CResText TXT_FMT_BASELINE("%s.htc");
const CResText TXT_FMT_PREVIOUS("%s.old");
const CResText TXT_FMT_COPY("%s");
const CResText TXT_TRAY_CLASS("CTrayIcon");

const CResText TXT_NOTIFY_MORE("ほか %d 件");
const CResText TXT_ACTION_DIFF("変更点");
const CResText TXT_COL_DIFF_OLD("旧");
const CResText TXT_COL_DIFF_NEW("新");
const CResText TXT_COL_DIFF_TEXT("内容");
const CResText TXT_FMT_DIFF_TITLE("変更点 - %s");
// Takes six integers from year to second; the zero padding turns a month of 3 into "03".
const CResText TXT_FMT_DIFF_TIME("%04d/%02d/%02d %02d:%02d:%02d に変更されました");
const CResText TXT_DIFF_NO_PREVIOUS("前の版がまだありません");
const CResText TXT_DIFF_NO_LINES("読める文字に違いはありません");
const CResText TXT_DIFF_TOO_LARGE("変更が大きすぎて表示できません。ブラウザで開いてください");
const CResText TXT_DIFF_UNREADABLE("保存したページを読めませんでした");
const CResText TXT_MSG_NOT_WEB_URL("http:// か https:// で始まるURLだけをブラウザで開けます");
const CResText TXT_MSG_NO_BROWSER("ブラウザを起動できませんでした");
