// The registry calls the program makes, in their multibyte forms. Keys and
// values live in one text file, $XDG_CONFIG_HOME/zandowa/registry.reg (by
// default ~/.config/zandowa/registry.reg), in the regedit export format.
//
// Every open, create, query and set reads the file anew, so another
// process's write is seen at the next call; every change is a read-modify-write under a lock on the folder,
// written to a temporary file that is synced and renamed into place. A file
// that cannot be read or parsed is never written: opening, creating, querying
// and setting all fail while it is there.
//
// Value data is kept byte for byte. Names are code page 932 and compare
// without regard to ASCII case. Root keys always exist.
#pragma once

#include "platform/base/Types.h"

class CRegKeyHandle;
typedef CRegKeyHandle* HKEY;
typedef HKEY* PHKEY;
typedef DWORD REGSAM;
typedef DWORD* LPDWORD;
typedef BYTE* LPBYTE;
struct SECURITY_ATTRIBUTES;
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000003u)))
#define HKEY_CURRENT_CONFIG (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000005u)))

// Results.
#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L      // no such key or value
#define ERROR_PATH_NOT_FOUND 3L      // no place for the file (no home folder)
#define ERROR_ACCESS_DENIED 5L       // the file or folder refuses us, or the key was opened without the right
#define ERROR_INVALID_HANDLE 6L
#define ERROR_INVALID_PARAMETER 87L  // includes names that code page 932 or the file cannot hold
#define ERROR_MORE_DATA 234L
#define ERROR_CANTREAD 1012L
#define ERROR_CANTWRITE 1013L
#define ERROR_REGISTRY_CORRUPT 1015L  // the file does not parse or is too large
#define ERROR_KEY_DELETED 1018L       // the key went away since it was opened

// Value types; any other number is kept as it is.
#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_DWORD_LITTLE_ENDIAN 4
#define REG_DWORD_BIG_ENDIAN 5
#define REG_LINK 6
#define REG_MULTI_SZ 7
#define REG_QWORD 11

// Access rights. Querying needs KEY_QUERY_VALUE, setting KEY_SET_VALUE; the
// others are accepted and not checked.
#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_EXECUTE KEY_READ
#define KEY_ALL_ACCESS 0xF003F

// Options of RegCreateKeyExA: only non-volatile keys are kept.
#define REG_OPTION_NON_VOLATILE 0x0000
#define REG_OPTION_VOLATILE 0x0001

// Dispositions of RegCreateKeyExA.
#define REG_CREATED_NEW_KEY 1
#define REG_OPENED_EXISTING_KEY 2

// Opens an existing key below hKey (a root or an open key); an empty or null
// subkey opens hKey itself again.
LONG RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult);

// Opens the key, creating it and its missing parents. Class and security are
// not kept; a volatile key is refused with ERROR_INVALID_PARAMETER.
LONG RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions,
                     REGSAM samDesired, LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                     LPDWORD lpdwDisposition);

// A null or empty name is the key's default value. Without a buffer the size
// comes back in *lpcbData. When the data is longer than *lpcbData the result
// is ERROR_MORE_DATA, the buffer is left untouched and *lpcbData (and
// *lpType) say what the value holds.
LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                      LPDWORD lpcbData);

// Stores cbData bytes as they are, of any type, replacing a value of that name.
LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                    DWORD cbData);

// Root keys need no closing; closing them is harmless.
LONG RegCloseKey(HKEY hKey);
