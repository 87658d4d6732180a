#include "tests/file/WorkDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace testfiles {

namespace {

// Names are UTF-8 on every system, as List gives them.
fs::path Name(const std::string& name) { return fs::u8path(name); }

}  // namespace

void WorkDirTest::SetUp() {
    m_oldDir = fs::current_path().string();
    // A name no other test process picks: create_directory fails on an
    // existing one, so a clash only costs another draw.
    std::random_device random;
    fs::path dir;
    for (int attempt = 0; attempt < 100 && dir.empty(); ++attempt) {
        fs::path candidate = fs::temp_directory_path() / ("zandowa-test-" + std::to_string(random()));
        if (fs::create_directory(candidate)) dir = candidate;
    }
    ASSERT_FALSE(dir.empty());
    fs::current_path(dir);
    m_dir = fs::current_path().string();
}

void WorkDirTest::TearDown() {
    if (!m_oldDir.empty()) fs::current_path(m_oldDir);
    if (m_dir.empty()) return;
    // Files a test made read-only or unreadable go as well.
    std::error_code error;
    fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add, error);
    // A folder is opened to its owner before the walk goes into it.
    for (fs::recursive_directory_iterator it(m_dir, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(m_dir, error);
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

}  // namespace testfiles
