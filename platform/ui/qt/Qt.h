// The one place where texts cross between the program (code page 932) and the
// toolkit (UTF-16). Private to platform/ui.
#pragma once

#include <QString>

#include "platform/base/CodePage.h"
#include "platform/base/String.h"

inline QString ToQ(LPCTSTR psz) { return QString::fromStdU16String(cp932::ToUtf16(psz ? psz : "")); }

inline CString FromQ(const QString& s) { return CString(cp932::FromUtf16(s.toStdU16String())); }
