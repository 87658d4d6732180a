// Test helpers for code that works in the process's working directory: a
// fresh folder per test, made the working directory and removed afterwards;
// file systems of the test's own (a small disk to fill, a read-only one);
// and (on POSIX systems) a limit on the size of written files that makes a
// disk fill up.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testfiles {

class WorkDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The folder's real path, as the system reports the working directory.
    const std::string& Dir() const { return m_dir; }
    // Names below are UTF-8. The full path of a name in the folder, as the
    // system writes it.
    std::string InDir(const std::string& name) const;
    static void WriteBytes(const std::string& name, const std::string& bytes);
    static std::string ReadBytes(const std::string& name);  // "" when absent
    static bool Exists(const std::string& name);
    // Names in a folder as UTF-8, sorted, without "." and "..".
    static std::vector<std::string> List(const std::string& dir = ".");

    // Moves the test into a fresh folder on a file system mounted for it
    // (see Mounts): the small disk, or the writable view of the folder that
    // is also mounted read-only. Skips the test where there are no mounts.
    enum class Mount { smallDisk, readOnly };
    void MoveOnto(Mount mount);
    // After MoveOnto(Mount::readOnly): the working folder becomes the same
    // folder seen through the read-only mount.
    void SeeReadOnly();

private:
    void MoveInto(const std::string& root);

    std::string m_dir;
    std::string m_oldDir;
    std::vector<std::string> m_folders;  // made here, removed at the end
};

// A Linux path as the program under test names it: under Wine, on drive Z:,
// which holds the Linux file system.
std::string SystemPath(const std::string& linuxPath);

// The file systems tests/file/with-mounts.sh mounted around the test
// program, as the system names them; empty, with the reason, where
// mounting was refused or the program ran without the script.
struct Mounts {
    std::string smallDisk;  // a tmpfs of 1 MiB
    std::string writable;   // a folder...
    std::string readOnly;   // ...and the same folder mounted read-only
    std::string refusal;
    static Mounts FromEnvironment();
};

// Fills the file system of dir with a file there (so put it beside the
// working folder, not in it) but for room bytes, rounded up to what the
// file system allocates at a time, while the object lives.
class FullDisk {
public:
    FullDisk(const std::string& dir, std::uintmax_t nRoom);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    // The room left, as the system tells it.
    std::uintmax_t Room() const;

private:
    void Fill(std::uintmax_t nRoom);

    std::string m_dir, m_filler;
};

// Writes past nBytes fail with EFBIG (SIGXFSZ ignored) while the object lives.
// Built on POSIX systems only: Windows has no such limit.
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long long nBytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> m_saved;
};

}  // namespace testfiles
