// One watched page. Its memory image behind a 4-byte header word is the
// record of the list file.
#pragma once

#include "platform/base/Object.h"

class CWatchEntry : public CObject {
public:
    CWatchEntry();
    ~CWatchEntry() override;

    char m_szUrl[1024];   // code page 932, NUL-terminated
    char m_szName[1024];  // code page 932, NUL-terminated; base of the snapshot names
    BOOL m_bUpdated;      // 1 once a check pass found the page changed
};
