// Test helpers for code that works in the process's working directory: a
// fresh folder per test, made the working directory and removed afterwards,
// and (on POSIX systems) a limit on the size of written files that makes a
// disk fill up.
#pragma once

#include <gtest/gtest.h>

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

private:
    std::string m_dir;
    std::string m_oldDir;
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
