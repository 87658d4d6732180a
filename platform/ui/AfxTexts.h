// The framework's own texts that can reach the user: its standard string
// table (the numbers are those of that table) and the items of a window's
// system menu. Held in code page 932; constructed during static
// initialisation, so not for the constructor of another global object.
#pragma once

#include "platform/base/ResText.h"
#include "platform/ui/Resource.h"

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

// The usual items of a window's system menu for a dialog frame without
// minimise and maximise boxes.
const MenuPopupResource& SystemMenuResource();
