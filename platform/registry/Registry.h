// The registry calls the program makes, in their multibyte forms: key names,
// value names and text data are code page 932. Names compare without regard
// to ASCII case; root keys always exist and need no closing.
//
// Backends: regfile/ keeps keys and values in a text file in the regedit
// export format; win32/ is the system's registry, reached through the wide
// functions. Both refuse what the other could not keep: volatile keys, key
// paths with an empty component, names that code page 932 cannot hold.
#pragma once

#include "platform/base/Types.h"

// The layer's functions stand behind the names the program calls, as
// <windows.h> puts its A or W function behind each plain name. On Windows
// this keeps the program's calls from the system's own narrow functions,
// which convert by the system's code page instead of 932.
#define RegOpenKeyExA AfxRegOpenKeyExA
#define RegCreateKeyExA AfxRegCreateKeyExA
#define RegQueryValueExA AfxRegQueryValueExA
#define RegSetValueExA AfxRegSetValueExA
#define RegCloseKey AfxRegCloseKey

// Opens an existing key below hKey (a root or an open key); an empty or null
// subkey opens hKey itself again. Querying through the key needs
// KEY_QUERY_VALUE in samDesired, setting needs KEY_SET_VALUE.
LONG RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult);

// Opens the key, creating it and its missing parents. Class and security are
// not kept; a volatile key is refused with ERROR_INVALID_PARAMETER.
LONG RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions, REGSAM samDesired,
                     LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult, LPDWORD lpdwDisposition);

// A null or empty name is the key's default value. Without a buffer the size
// comes back in *lpcbData. When the data is longer than *lpcbData the result
// is ERROR_MORE_DATA, the buffer is left untouched and *lpcbData (and
// *lpType) say what the value holds. A key removed since it was opened gives
// ERROR_KEY_DELETED.
LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                      LPDWORD lpcbData);

// Stores cbData bytes of any type, replacing a value of that name. A query
// gives the same bytes back; on Windows the text types (REG_SZ,
// REG_EXPAND_SZ, REG_MULTI_SZ) are kept in UTF-16 as the system keeps them,
// so bytes that are not code page 932 text come back as '?'.
LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData, DWORD cbData);

LONG RegCloseKey(HKEY hKey);
