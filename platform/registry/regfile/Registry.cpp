// The registry in one text file, $XDG_CONFIG_HOME/zandowa/registry.reg (by
// default ~/.config/zandowa/registry.reg), in the regedit export format.
//
// Every open, create, query and set reads the file anew, so another
// process's write is seen at the next call; every change is a
// read-modify-write under a lock on the folder, written to a temporary file
// that is synced and renamed into place. A file that cannot be read or parsed
// is never written: opening, creating, querying and setting all fail while it
// is there. Value data is kept byte for byte.
#include "platform/registry/Registry.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/registry/regfile/RegStore.h"

class CRegKeyHandle {
public:
    int m_nRoot = 0;
    std::vector<std::string> m_path;  // UTF-8 components, as the caller spelt them
    REGSAM m_samDesired = 0;
};

namespace {

// Handles given out and not yet closed, so a stale or foreign handle is an
// error and not a crash.
std::mutex g_handlesMutex;
std::set<const CRegKeyHandle*> g_handles;

struct KeyRef {
    int root;
    std::vector<std::string> path;
    REGSAM sam;
};

// The index of a root key, or -1 for any other handle.
int RootIndex(HKEY hKey) {
    const HKEY roots[regstore::kRootCount] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS,
                                              HKEY_CURRENT_CONFIG};
    for (int r = 0; r < regstore::kRootCount; ++r)
        if (hKey == roots[r]) return r;
    return -1;
}

std::optional<KeyRef> Resolve(HKEY hKey) {
    int root = RootIndex(hKey);
    if (root >= 0) return KeyRef{root, {}, KEY_ALL_ACCESS};
    std::lock_guard<std::mutex> lock(g_handlesMutex);
    if (!g_handles.count(hKey)) return std::nullopt;
    return KeyRef{hKey->m_nRoot, hKey->m_path, hKey->m_samDesired};
}

HKEY NewHandle(const KeyRef& key, REGSAM sam) {
    auto handle = std::make_unique<CRegKeyHandle>();
    handle->m_nRoot = key.root;
    handle->m_path = key.path;
    handle->m_samDesired = sam;
    std::lock_guard<std::mutex> lock(g_handlesMutex);
    g_handles.insert(handle.get());
    return handle.release();
}

// A name of the program as it will stand in the file; nothing when the file
// could not give the same bytes back.
std::optional<std::string> NameToUtf8(LPCSTR lpsz) {
    std::string cp = lpsz ? lpsz : "";
    std::string utf8 = cp932::ToUtf8(cp);
    if (cp932::FromUtf8(utf8) != cp || utf8.find_first_of("\r\n") != std::string::npos) return std::nullopt;
    return utf8;
}

// The key below `base` named by a backslash-separated path.
std::optional<KeyRef> SubKey(const KeyRef& base, LPCSTR lpSubKey) {
    std::optional<std::string> sub = NameToUtf8(lpSubKey);
    if (!sub) return std::nullopt;
    KeyRef key = base;
    if (sub->empty()) return key;
    size_t pos = 0;
    while (true) {
        size_t bs = sub->find('\\', pos);
        std::string part = sub->substr(pos, bs == std::string::npos ? std::string::npos : bs - pos);
        if (part.empty()) return std::nullopt;
        key.path.push_back(part);
        if (bs == std::string::npos) return key;
        pos = bs + 1;
    }
}

LONG ErrnoToResult(int err, LONG other) {
    return (err == EACCES || err == EPERM || err == EROFS) ? ERROR_ACCESS_DENIED : other;
}

// The store's folder; empty when there is no home folder to put it in.
std::string StoreDir() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/zandowa";
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (!home || !home[0]) return std::string();
    return std::string(home) + "/.config/zandowa";
}

class CFd {
public:
    explicit CFd(int fd) : m_fd(fd) {}
    ~CFd() {
        if (m_fd >= 0) close(m_fd);
    }
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
    int Get() const { return m_fd; }
    int Release() {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// A missing file is an empty store.
LONG LoadStore(const std::string& dir, regstore::Store& store) {
    if (dir.empty()) return ERROR_PATH_NOT_FOUND;
    CFd fd(open((dir + "/registry.reg").c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        if (errno == ENOENT) {
            store = regstore::Store();
            return ERROR_SUCCESS;
        }
        return ErrnoToResult(errno, ERROR_CANTREAD);
    }
    struct stat st;
    if (fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return ERROR_CANTREAD;
    if (static_cast<unsigned long long>(st.st_size) > regstore::kMaxFileBytes) return ERROR_REGISTRY_CORRUPT;
    // Read one byte past the limit, so a file that grew meanwhile is still caught.
    std::string bytes(regstore::kMaxFileBytes + 1, '\0');
    size_t got = 0;
    while (got < bytes.size()) {
        ssize_t n = read(fd.Get(), &bytes[got], bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ErrnoToResult(errno, ERROR_CANTREAD);
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    std::optional<regstore::Store> parsed = regstore::Parse(bytes);
    if (!parsed) return ERROR_REGISTRY_CORRUPT;
    store = std::move(*parsed);
    return ERROR_SUCCESS;
}

// The folder and those above it that are missing, private to the user.
LONG MakeDir(const std::string& dir) {
    for (size_t pos = 1; pos <= dir.size(); ++pos) {
        if (pos < dir.size() && dir[pos] != '/') continue;
        std::string part = dir.substr(0, pos);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return ErrnoToResult(errno, ERROR_CANTWRITE);
    }
    return ERROR_SUCCESS;
}

LONG WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ErrnoToResult(errno, ERROR_CANTWRITE);
        done += static_cast<size_t>(n);
    }
    return ERROR_SUCCESS;
}

// A crash leaves either the old file or the new one, never half of one. A
// file the next read would take for damaged is not written at all.
LONG SaveStore(const std::string& dir, const regstore::Store& store) {
    std::string text = regstore::Format(store);
    if (text.size() > regstore::kMaxFileBytes) return ERROR_CANTWRITE;
    std::string tmpl = dir + "/registry.reg.XXXXXX";
    CFd fd(mkostemp(&tmpl[0], O_CLOEXEC));
    if (fd.Get() < 0) return ErrnoToResult(errno, ERROR_CANTWRITE);
    LONG result = WriteAll(fd.Get(), text);
    if (result == ERROR_SUCCESS && fsync(fd.Get()) != 0) result = ErrnoToResult(errno, ERROR_CANTWRITE);
    if (close(fd.Release()) != 0 && result == ERROR_SUCCESS) result = ErrnoToResult(errno, ERROR_CANTWRITE);
    if (result == ERROR_SUCCESS && rename(tmpl.c_str(), (dir + "/registry.reg").c_str()) != 0)
        result = ErrnoToResult(errno, ERROR_CANTWRITE);
    if (result != ERROR_SUCCESS) {
        unlink(tmpl.c_str());
        return result;
    }
    CFd dirFd(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.Get() >= 0) fsync(dirFd.Get());
    return ERROR_SUCCESS;
}

// Loads the store under an exclusive lock on its folder, lets `change` work
// on it, and writes it back when `change` says it changed something. The
// lock keeps two writers from losing each other's change.
template <typename Change>
LONG ModifyStore(Change change) {
    std::string dir = StoreDir();
    if (dir.empty()) return ERROR_PATH_NOT_FOUND;
    LONG result = MakeDir(dir);
    if (result != ERROR_SUCCESS) return result;
    CFd dirFd(open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.Get() < 0) return ErrnoToResult(errno, ERROR_CANTWRITE);
    while (flock(dirFd.Get(), LOCK_EX) != 0)
        if (errno != EINTR) return ErrnoToResult(errno, ERROR_CANTWRITE);
    regstore::Store store;
    result = LoadStore(dir, store);
    if (result != ERROR_SUCCESS) return result;
    bool bChanged = false;
    result = change(store, bChanged);
    if (result != ERROR_SUCCESS || !bChanged) return result;
    return SaveStore(dir, store);
}

}  // namespace

LONG RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD /*ulOptions*/, REGSAM samDesired, PHKEY phkResult) {
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    std::optional<KeyRef> base = Resolve(hKey);
    if (!base) return ERROR_INVALID_HANDLE;
    std::optional<KeyRef> key = SubKey(*base, lpSubKey);
    if (!key) return ERROR_INVALID_PARAMETER;
    regstore::Store store;
    LONG result = LoadStore(StoreDir(), store);
    if (result != ERROR_SUCCESS) return result;
    if (!regstore::KeyExists(store, key->root, key->path)) return ERROR_FILE_NOT_FOUND;
    *phkResult = NewHandle(*key, samDesired);
    return ERROR_SUCCESS;
}

LONG RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD /*Reserved*/, LPSTR /*lpClass*/, DWORD dwOptions,
                     REGSAM samDesired, LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/, PHKEY phkResult,
                     LPDWORD lpdwDisposition) {
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    if (dwOptions != REG_OPTION_NON_VOLATILE) return ERROR_INVALID_PARAMETER;
    std::optional<KeyRef> base = Resolve(hKey);
    if (!base) return ERROR_INVALID_HANDLE;
    std::optional<KeyRef> key = SubKey(*base, lpSubKey);
    if (!key) return ERROR_INVALID_PARAMETER;
    BOOL bCreated = FALSE;
    LONG result = ModifyStore([&](regstore::Store& store, bool& bChanged) {
        bCreated = regstore::CreateKey(store, key->root, key->path);
        bChanged = bCreated;
        return ERROR_SUCCESS;
    });
    if (result != ERROR_SUCCESS) return result;
    if (lpdwDisposition) *lpdwDisposition = bCreated ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *phkResult = NewHandle(*key, samDesired);
    return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                      LPDWORD lpcbData) {
    std::optional<KeyRef> key = Resolve(hKey);
    if (!key) return ERROR_INVALID_HANDLE;
    if (!(key->sam & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    if (lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
    std::optional<std::string> name = NameToUtf8(lpValueName);
    if (!name) return ERROR_FILE_NOT_FOUND;
    regstore::Store store;
    LONG result = LoadStore(StoreDir(), store);
    if (result != ERROR_SUCCESS) return result;
    if (!regstore::KeyExists(store, key->root, key->path)) return ERROR_KEY_DELETED;
    const regstore::Value* value = regstore::FindValue(store, key->root, key->path, *name);
    if (!value) return ERROR_FILE_NOT_FOUND;
    if (lpType) *lpType = value->type;
    DWORD cbValue = static_cast<DWORD>(value->data.size());
    if (!lpData) {
        if (lpcbData) *lpcbData = cbValue;
        return ERROR_SUCCESS;
    }
    if (cbValue > *lpcbData) {
        *lpcbData = cbValue;
        return ERROR_MORE_DATA;
    }
    if (cbValue > 0) std::memcpy(lpData, value->data.data(), cbValue);
    *lpcbData = cbValue;
    return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD /*Reserved*/, DWORD dwType, const BYTE* lpData, DWORD cbData) {
    std::optional<KeyRef> key = Resolve(hKey);
    if (!key) return ERROR_INVALID_HANDLE;
    if (!(key->sam & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    if (!lpData && cbData > 0) return ERROR_INVALID_PARAMETER;
    std::optional<std::string> name = NameToUtf8(lpValueName);
    if (!name) return ERROR_INVALID_PARAMETER;
    regstore::Value value;
    value.name = *name;
    value.type = dwType;
    if (cbData > 0) value.data.assign(reinterpret_cast<const char*>(lpData), cbData);
    return ModifyStore([&](regstore::Store& store, bool& bChanged) {
        if (!regstore::KeyExists(store, key->root, key->path)) return ERROR_KEY_DELETED;
        regstore::SetValue(store, key->root, key->path, value);
        bChanged = true;
        return ERROR_SUCCESS;
    });
}

LONG RegCloseKey(HKEY hKey) {
    if (RootIndex(hKey) >= 0) return ERROR_SUCCESS;
    std::lock_guard<std::mutex> lock(g_handlesMutex);
    if (!g_handles.erase(hKey)) return ERROR_INVALID_HANDLE;
    delete hKey;
    return ERROR_SUCCESS;
}
