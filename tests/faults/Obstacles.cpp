// The obstacles every system has: a real file system, full or read-only,
// and a file another program holds open without sharing it.
#include "tests/faults/Obstacles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

#include "tests/file/WorkDir.h"

namespace faults {

namespace {

std::FILE* StartWriting(const std::string& command) {
#ifdef _WIN32
    return ::_popen(command.c_str(), "w");
#else
    return ::popen(command.c_str(), "w");
#endif
}

void WaitFor(std::FILE* pipe) {
#ifdef _WIN32
    ::_pclose(pipe);
#else
    ::pclose(pipe);
#endif
}

// Another program (tests/faults/HoldFile.cpp) holds the file open with no
// sharing, as the system has it, from the object's start, and lets it go
// when the object goes. It says it holds the file with a marker file
// outside the test's folder. The paths here have no spaces: the command
// line is not quoted, for the system's shell or for cmd.
class HeldFile {
public:
    explicit HeldFile(const std::string& path) {
        namespace fs = std::filesystem;
        m_marker = (fs::temp_directory_path() / ("zandowa-held-" + std::to_string(std::random_device()()))).string();
        const std::string holder = testfiles::SystemPath(ZANDOWA_HOLD_FILE);
        m_pipe = StartWriting(holder + " " + path + " " + m_marker);
        EXPECT_NE(m_pipe, nullptr);
        for (int i = 0; i < 3000 && m_pipe && !fs::exists(m_marker); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(fs::exists(m_marker)) << "the file was not taken: " << path;
    }
    ~HeldFile() {
        if (m_pipe) WaitFor(m_pipe);  // its input ends, and it lets the file go
        std::remove(m_marker.c_str());
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

private:
    std::string m_marker;
    std::FILE* m_pipe = nullptr;
};

const Lock kReadOnlyMount = {"ReadOnlyFileSystem", true, false, nullptr, RunHere};

std::vector<Lock> Joined(std::vector<Lock> locks, const std::vector<Lock>& more) {
    locks.insert(locks.end(), more.begin(), more.end());
    return locks;
}

}  // namespace

int RunHere(const std::function<int()>& fn) {
    try {
        return fn();
    } catch (...) {
        return 124;
    }
}

std::vector<DiskFill> DiskFills() {
    std::vector<DiskFill> fills = {
        {"FullFileSystem", true,
         [](const std::string& root, std::uintmax_t nRoom) {
             return std::make_shared<testfiles::FullDisk>(root, nRoom);
         }},
    };
    for (const auto& fill : SystemFills()) fills.push_back(fill);
    return fills;
}

std::vector<Lock> FolderLocks() { return Joined({kReadOnlyMount}, SystemFolderLocks()); }

std::vector<Lock> ListLocks() {
    const Lock held = {"HeldByAnotherProgram", false, true,
                       [](const std::string& path) { return std::make_shared<HeldFile>(path); }, RunHere};
    return Joined({kReadOnlyMount, held}, SystemListLocks());
}

bool ReadOnlyFileSystemHere() {
    std::FILE* probe = std::fopen("probe", "wb");
    const int nError = errno;
    if (probe) {
        std::fclose(probe);
        std::remove("probe");
        return false;
    }
#ifdef _WIN32
    (void)nError;
    return true;
#else
    return nError == EROFS;
#endif
}

}  // namespace faults
