// The registry functions' own part, the same on every backend: the handles
// given out, the checks of the calls' arguments, the splitting of key paths
// and the copying of a value into the caller's buffer (KeyHandles.cpp). A
// backend gives the functions below, on arguments already checked.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Types.h"

namespace regkey {

// A key as a handle holds it: its root, and its path below the root as the
// caller spelt it, in code page 932, one component an entry (none empty).
// Every call finds the key anew, as another process may have changed it.
struct Key {
    HKEY hRoot;
    std::vector<std::string> path;
    REGSAM samDesired;
};

// Whether the store can keep this name (a key path or a value name, code page
// 932) and give the same bytes back.
bool CanKeep(const std::string& name);

// ERROR_SUCCESS when the key exists, ERROR_FILE_NOT_FOUND when it does not,
// or the store's failure.
LONG Open(const Key& key);
// Makes the key and its missing parents; *pdwDisposition says which it was.
LONG Create(const Key& key, DWORD& dwDisposition);
// The value's type and bytes as the program handed them over;
// ERROR_KEY_DELETED when the key is gone, ERROR_FILE_NOT_FOUND when it has no
// such value.
LONG Query(const Key& key, const std::string& name, DWORD& dwType, std::string& data);
// Stores the value; ERROR_KEY_DELETED when the key is gone.
LONG Set(const Key& key, const std::string& name, DWORD dwType, const std::string& data);

}  // namespace regkey
