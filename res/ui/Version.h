// The version block (resource 1) as data: the fixed part and one string
// block, texts in UTF-8.
#pragma once

#include "platform/base/Types.h"

#define VOS__WINDOWS32 0x00000004
#define VFT_APP 0x00000001

struct VersionString {
    const char* key;
    const char* value;
};

struct VersionInfo {
    WORD fileVersion[4];
    WORD productVersion[4];
    DWORD fileFlagsMask;
    DWORD fileFlags;
    DWORD fileOS;
    DWORD fileType;
    DWORD fileSubtype;
    const char* blockName;  // language and code page of the strings, in hex
    const VersionString* strings;  // in block order
    int count;
    WORD translationLanguage;
    WORD translationCodePage;
};

const VersionInfo& GetVersionInfo();
// The value of a key of the string block, or null.
const char* FindVersionString(const char* key);

// The copyright line: the version block's LegalCopyright and the About box's
// third control say the same.
inline constexpr char kCopyrightLine[] = "Copyright (C) 2026";
