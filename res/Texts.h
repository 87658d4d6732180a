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
extern const CResText TXT_MSG_NO_URLS;      // "チェックするURLを登録してください"
extern const CResText TXT_MSG_FETCH_FAILED; // "指定されたURLのデータは取得できませんでした"
extern const CResText TXT_MSG_SELECT_ITEM;  // "削除する項目を選択してください"
extern const CResText TXT_WARNING;          // "警告"

// Texts the program formats, sends or stores.
extern const CResText TXT_HTTP_PREFIX;     // "http://"
extern const CResText TXT_FMT_INTERVAL;    // "%d"
extern const CResText TXT_USER_AGENT;      // "Zandowa"
extern const CResText TXT_FAILURE_MARKER;  // "Error Zandowa"
extern const CResText TXT_REG_KEY;         // "Zandowa\\config"
extern const CResText TXT_REG_VALUE_SEC;   // "sec"
extern const CResText TXT_LIST_FILE;       // "pelkin.dat"
extern const CResText TXT_FMT_FRESH;       // "%s.dat"
extern const CResText TXT_FMT_BASELINE;    // "%s.htc"
extern const CResText TXT_FMT_COPY;        // "%s"
extern const CResText TXT_TRAY_CLASS;      // "CTrayIcon"

// Texts of the framework that can reach the user (its standard string table).
extern const CResText TXT_AFX_UNTITLED;            // 61446
extern const CResText TXT_AFX_NO_MEMORY;           // 61475
extern const CResText TXT_AFX_HELP_FAILED;         // 61703
extern const CResText TXT_AFX_FILE_GENERIC;        // 61857
extern const CResText TXT_AFX_FILE_NOT_FOUND;      // 61858
extern const CResText TXT_AFX_FILE_BAD_PATH;       // 61859
extern const CResText TXT_AFX_FILE_TOO_MANY_OPEN;  // 61860
extern const CResText TXT_AFX_FILE_ACCESS_DENIED;  // 61861
extern const CResText TXT_AFX_FILE_INVALID_FILE;   // 61862
extern const CResText TXT_AFX_FILE_REMOVE_CURDIR;  // 61863
extern const CResText TXT_AFX_FILE_DIR_FULL;       // 61864
extern const CResText TXT_AFX_FILE_BAD_SEEK;       // 61865
extern const CResText TXT_AFX_FILE_HARD_IO;        // 61866
extern const CResText TXT_AFX_FILE_SHARING;        // 61867
extern const CResText TXT_AFX_FILE_LOCKING;        // 61868
extern const CResText TXT_AFX_FILE_DISK_FULL;      // 61869
extern const CResText TXT_AFX_FILE_EOF;            // 61870
