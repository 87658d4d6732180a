// Every text that the program's code shows, sends or stores, exactly as it is
// shown (half-width katakana stay half-width). Held in code page 932.
// They are constructed during static initialisation: do not read them from
// the constructor of another global object.
#pragma once

#include "platform/base/ResText.h"

// Status texts of a row (column 2).
extern const CResText TXT_NOT_UPDATED;  // "未更新"
extern const CResText TXT_UPDATED;      // "更新有り"
extern const CResText TXT_ERROR;        // "エラー": also a message-box caption

// Column headings of the watch list.
extern const CResText TXT_COL_NAME;    // "名前"
extern const CResText TXT_COL_URL;     // "url"
extern const CResText TXT_COL_STATUS;  // "更新"

// Tray tips.
extern const CResText TXT_TIP_NO_NEWS;  // "zandowa(更新情報無し)"
extern const CResText TXT_TIP_UPDATED;  // "zandowa(更新情報有り)"
extern const CResText TXT_TIP_ERROR;    // "zandowa(エラー)"

// The program's own message boxes.
extern const CResText TXT_MSG_NO_URLS;       // "チェックするURLを登録してください"
extern const CResText TXT_MSG_FETCH_FAILED;  // "指定されたURLのデータは取得できませんでした"
extern const CResText TXT_MSG_SELECT_ITEM;   // "削除する項目を選択してください"
extern const CResText TXT_WARNING;           // "警告"

// Texts the program formats, sends or stores.
extern const CResText TXT_HTTP_PREFIX;       // "http://"
extern const CResText TXT_FMT_INTERVAL;      // "%d"
extern const CResText TXT_USER_AGENT;        // "Zandowa"
extern const CResText TXT_FAILURE_MARKER;    // "Error Zandowa"
extern const CResText TXT_REG_KEY;           // "Zandowa\\config"
extern const CResText TXT_REG_VALUE_SEC;     // "sec"
extern const CResText TXT_REG_VALUE_TEXT;    // "text"
extern const CResText TXT_REG_VALUE_DIGITS;  // "digits"
extern const CResText TXT_LIST_FILE;         // "pelkin.dat"
extern const CResText TXT_FMT_FRESH;         // "%s.dat"
extern const CResText TXT_FMT_BASELINE;      // "%s.htc"
extern const CResText TXT_FMT_PREVIOUS;      // "%s.old": the baseline a change replaced
extern const CResText TXT_FMT_COPY;          // "%s"
extern const CResText TXT_TRAY_CLASS;        // "CTrayIcon"

// Saying what changed: the notification, the difference window, the browser.
extern const CResText TXT_NOTIFY_MORE;       // "ほか %d 件": after the first five names
extern const CResText TXT_ACTION_DIFF;       // "変更点": the notification's second action
extern const CResText TXT_COL_DIFF_OLD;      // "旧": line numbers of the previous version
extern const CResText TXT_COL_DIFF_NEW;      // "新": and of the current one
extern const CResText TXT_COL_DIFF_TEXT;     // "内容"
extern const CResText TXT_FMT_DIFF_TITLE;    // "変更点 - %s"
extern const CResText TXT_FMT_DIFF_TIME;     // "%04d/%02d/%02d %02d:%02d:%02d に変更されました"
extern const CResText TXT_DIFF_NO_PREVIOUS;  // "前の版がまだありません"
extern const CResText TXT_DIFF_NO_LINES;     // "読める文字に違いはありません"
extern const CResText TXT_DIFF_TOO_LARGE;  // "変更が大きすぎて表示できません。ブラウザで開いてください"
extern const CResText TXT_DIFF_UNREADABLE;  // "保存したページを読めませんでした"
extern const CResText TXT_MSG_NOT_WEB_URL;  // "http:// か https:// で始まるURLだけをブラウザで開けます"
extern const CResText TXT_MSG_NO_BROWSER;   // "ブラウザを起動できませんでした"
