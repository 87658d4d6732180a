// The registry in one text file, $XDG_CONFIG_HOME/zandowa/registry.reg (by
// default ~/.config/zandowa/registry.reg), in the regedit export format.
//
// Every open, create, query and set reads the file anew, so another
// process's write is seen at the next call; every change is a
// read-modify-write under a lock on the folder, written to a temporary file
// that is synced and renamed into place. A file that cannot be read or parsed
// is never written: opening, creating, querying and setting all fail while it
// is there. Value data is kept byte for byte.
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/registry/KeyHandles.h"
#include "platform/registry/regfile/RegStore.h"

namespace {

// The index of a root key in the file.
int RootIndex(HKEY hKey) {
    const HKEY roots[regstore::kRootCount] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS,
                                              HKEY_CURRENT_CONFIG};
    for (int r = 0; r < regstore::kRootCount; ++r)
        if (hKey == roots[r]) return r;
    return -1;
}

// The key's path as the file spells it.
std::vector<std::string> FilePath(const regkey::Key& key) {
    std::vector<std::string> path;
    for (const std::string& part : key.path) path.push_back(cp932::ToUtf8(part));
    return path;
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

// A name stands in the file in UTF-8, on a line of its own.
bool regkey::CanKeep(const std::string& name) {
    const std::string utf8 = cp932::ToUtf8(name);
    return cp932::FromUtf8(utf8) == name && utf8.find_first_of("\r\n") == std::string::npos;
}

LONG regkey::Open(const Key& key) {
    regstore::Store store;
    const LONG result = LoadStore(StoreDir(), store);
    if (result != ERROR_SUCCESS) return result;
    return regstore::KeyExists(store, RootIndex(key.hRoot), FilePath(key)) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LONG regkey::Create(const Key& key, DWORD& dwDisposition) {
    BOOL bCreated = FALSE;
    const LONG result = ModifyStore([&](regstore::Store& store, bool& bChanged) {
        bCreated = regstore::CreateKey(store, RootIndex(key.hRoot), FilePath(key));
        bChanged = bCreated;
        return ERROR_SUCCESS;
    });
    if (result == ERROR_SUCCESS) dwDisposition = bCreated ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return result;
}

LONG regkey::Query(const Key& key, const std::string& name, DWORD& dwType, std::string& data) {
    regstore::Store store;
    const LONG result = LoadStore(StoreDir(), store);
    if (result != ERROR_SUCCESS) return result;
    const int root = RootIndex(key.hRoot);
    const std::vector<std::string> path = FilePath(key);
    if (!regstore::KeyExists(store, root, path)) return ERROR_KEY_DELETED;
    const regstore::Value* value = regstore::FindValue(store, root, path, cp932::ToUtf8(name));
    if (!value) return ERROR_FILE_NOT_FOUND;
    dwType = value->type;
    data = value->data;
    return ERROR_SUCCESS;
}

LONG regkey::Set(const Key& key, const std::string& name, DWORD dwType, const std::string& data) {
    regstore::Value value;
    value.name = cp932::ToUtf8(name);
    value.type = dwType;
    value.data = data;
    const int root = RootIndex(key.hRoot);
    const std::vector<std::string> path = FilePath(key);
    return ModifyStore([&](regstore::Store& store, bool& bChanged) {
        if (!regstore::KeyExists(store, root, path)) return ERROR_KEY_DELETED;
        regstore::SetValue(store, root, path, value);
        bChanged = true;
        return ERROR_SUCCESS;
    });
}
