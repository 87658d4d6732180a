#include "tests/file/WorkDir.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace testfiles {

namespace {

// Names are UTF-8 on every system, as List gives them.
fs::path Name(const std::string& name) { return fs::u8path(name); }

// A fresh folder in parent, with a name no other test process picks:
// create_directory fails on an existing one, so a clash only costs another
// draw. Empty when none could be made.
fs::path FreshFolder(const fs::path& parent) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = parent / ("zandowa-test-" + std::to_string(random()));
        std::error_code error;
        if (fs::create_directory(candidate, error)) return candidate;
    }
    return {};
}

// Removes a folder with what a test made read-only or unreadable in it: a
// folder is opened to its owner before the walk goes into it.
void RemoveFolder(const std::string& dir) {
    std::error_code error;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, error);
    for (fs::recursive_directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(dir, error);
}

}  // namespace

void WorkDirTest::SetUp() {
    m_oldDir = fs::current_path().string();
    MoveInto(fs::temp_directory_path().string());
}

void WorkDirTest::TearDown() {
    if (!m_oldDir.empty()) fs::current_path(m_oldDir);
    for (const auto& dir : m_folders) RemoveFolder(dir);
}

void WorkDirTest::MoveInto(const std::string& root) {
    const fs::path dir = FreshFolder(root);
    ASSERT_FALSE(dir.empty()) << "no folder could be made in " << root;
    m_folders.push_back(dir.string());
    fs::current_path(dir);
    m_dir = fs::current_path().string();
}

void WorkDirTest::MoveOnto(Mount mount) {
    const Mounts mounts = Mounts::FromEnvironment();
    if (!mounts.refusal.empty()) GTEST_SKIP() << "needs file systems of its own: " << mounts.refusal;
    MoveInto(mount == Mount::smallDisk ? mounts.smallDisk : mounts.writable);
}

void WorkDirTest::SeeReadOnly() {
    fs::current_path(fs::path(Mounts::FromEnvironment().readOnly) / fs::path(m_dir).filename());
    m_dir = fs::current_path().string();
}

std::string WorkDirTest::InDir(const std::string& name) const { return (fs::path(m_dir) / name).string(); }

void WorkDirTest::WriteBytes(const std::string& name, const std::string& bytes) {
    std::ofstream out(Name(name), std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << name;
}

std::string WorkDirTest::ReadBytes(const std::string& name) {
    std::ifstream in(Name(name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool WorkDirTest::Exists(const std::string& name) {
    std::error_code error;
    return fs::exists(fs::symlink_status(Name(name), error));
}

std::vector<std::string> WorkDirTest::List(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(Name(dir), error))
        names.push_back(entry.path().filename().u8string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string SystemPath(const std::string& linuxPath) {
#ifdef _WIN32
    std::string path = "Z:" + linuxPath;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
#else
    return linuxPath;
#endif
}

Mounts Mounts::FromEnvironment() {
    Mounts mounts;
    const char* disk = std::getenv("ZANDOWA_SMALL_DISK");
    const char* writable = std::getenv("ZANDOWA_RW_FOLDER");
    const char* readOnly = std::getenv("ZANDOWA_RO_FOLDER");
    const char* refusal = std::getenv("ZANDOWA_MOUNTS_REFUSED");
    if (disk && writable && readOnly) {
        mounts.smallDisk = SystemPath(disk);
        mounts.writable = SystemPath(writable);
        mounts.readOnly = SystemPath(readOnly);
    } else {
        mounts.refusal = refusal ? refusal : "the program ran without tests/file/with-mounts.sh, which mounts them";
    }
    return mounts;
}

FullDisk::FullDisk(const std::string& dir, std::uintmax_t nRoom) : m_dir(dir) { Fill(nRoom); }

void FullDisk::Fill(std::uintmax_t nRoom) {
    const fs::path folder = FreshFolder(m_dir);
    ASSERT_FALSE(folder.empty()) << "no folder could be made in " << m_dir;
    const fs::path filler = folder / "filler";
    m_filler = filler.string();
    std::FILE* file = std::fopen(m_filler.c_str(), "wb");
    ASSERT_NE(file, nullptr) << m_filler;
    // Unbuffered, so that every write meets the full disk itself.
    std::setvbuf(file, nullptr, _IONBF, 0);
    const std::string block(4096, 'f');
    while (std::fwrite(block.data(), 1, block.size(), file) == block.size()) {
    }
    std::fclose(file);
    // Given back a little at a time, since what the file system allocates
    // at a time is its own, until the room asked for is free.
    std::uintmax_t nSize = fs::file_size(filler);
    while (Room() < nRoom && nSize > 0) {
        nSize -= std::min<std::uintmax_t>(nSize, 512);
        fs::resize_file(filler, nSize);
    }
    ASSERT_GE(Room(), nRoom);
}

FullDisk::~FullDisk() {
    if (m_filler.empty()) return;
    std::error_code ignored;
    fs::remove_all(fs::path(m_filler).parent_path(), ignored);
}

std::uintmax_t FullDisk::Room() const { return fs::space(m_dir).available; }

}  // namespace testfiles
