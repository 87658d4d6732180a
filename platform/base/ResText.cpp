/*
 * Converts to code page 932 once at construction; the UTF-8 pointer is kept, not copied.
 */
#include "platform/base/ResText.h"

#include "platform/base/CodePage.h"

CResText::CResText(const char* utf8) : m_utf8(utf8), m_cp932(cp932::FromUtf8(utf8)) {}
