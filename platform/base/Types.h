// The names of the Windows API that the layer's interfaces are written in:
// basic types (BOOL, DWORD, LPCTSTR, ...), handles (HKEY, HINTERNET, ...), result codes
// and constants. On Windows they are the system's own, from <windows.h>;
// elsewhere the layer defines the same names with the same widths in
// WinNames.h. This header is the one place that chooses.
#pragma once

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX  // keeps std::min and std::max usable
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// The C run time's _access reads a name in the system's ANSI code page; the
// program's _access is the layer's (platform/file/File.h), which reads code
// page 932. The name stands for the layer's function everywhere, and the run
// time's declaration comes first so that no later include can clash with it.
#include <io.h>
#define _access LayerAccess
#include <wininet.h>
#else
#include "platform/base/WinNames.h"
#endif

// The program's text is code page 932 bytes; the layer calls the system's
// wide functions by their W names. A build with UNICODE would make TCHAR wide.
static_assert(sizeof(TCHAR) == 1, "TCHAR is a byte of code page 932 text");
