// The types, messages and constants of the window system that the layer and
// the program are written against, with their usual names and values. On
// Windows they are the system's own, from <windows.h> and <commctrl.h>;
// elsewhere the layer defines the same names in WinUserNames.h. This header
// is the one place that chooses.
#pragma once

#include "platform/base/Types.h"

#ifdef _WIN32
#include <commctrl.h>
// The layer's functions stand behind the names whose meaning is the layer's,
// as <windows.h> puts its A or W function behind each plain name: icons come
// from the program's resource table, and a class name is asked of the
// dialog's controls only; and a window's DPI on every version of Windows.
#undef LoadIcon
#define LoadIcon AfxLoadIcon
#undef GetClassName
#define GetClassName AfxGetClassName
// Windows 7 has no GetDpiForWindow: the layer finds it at run time.
#define GetDpiForWindow AfxGetDpiForWindow
// Messages go by the system's wide functions, as for a build with UNICODE.
#undef SendMessage
#define SendMessage SendMessageW
#undef PostMessage
#define PostMessage PostMessageW
#else
#include "platform/ui/WinUserNames.h"
#endif

class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int initCX, int initCY) : SIZE{initCX, initCY} {}
};

class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int initX, int initY) : POINT{initX, initY} {}
};

class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(LONG l, LONG t, LONG r, LONG b) : RECT{l, t, r, b} {}
    CRect(const RECT& r) : RECT(r) {}  // NOLINT
    LONG Width() const { return right - left; }
    LONG Height() const { return bottom - top; }
    operator LPRECT() { return this; }         // NOLINT
    operator LPCRECT() const { return this; }  // NOLINT
};

#define IDC_STATIC (-1)  // the id of controls that no code addresses
