// One watched page. Its memory image behind a 4-byte header word is the
// record of the list file.
#pragma once

#include "platform/base/Object.h"
#include "platform/base/Types.h"

class CWatchEntry : public CObject {
public:
    CWatchEntry();
    ~CWatchEntry() override;

    // Copy a text into its field with its NUL. A text longer than the field's
    // 1023 bytes is cut there, never inside a double-byte character.
    void SetUrl(LPCTSTR lpszUrl);
    void SetName(LPCTSTR lpszName);

    char m_szUrl[1024];   // code page 932, NUL-terminated
    char m_szName[1024];  // code page 932, NUL-terminated; base of the snapshot names
    BOOL m_bUpdated;      // 1 once a check pass found the page changed
};
