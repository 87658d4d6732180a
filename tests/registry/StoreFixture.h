// A private settings store for each test: XDG_CONFIG_HOME points into a
// fresh temporary folder for the test's length.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = ::testing::TempDir() + "zandowa-registry-XXXXXX";
        // mkdtemp fills in the XXXXXX in place, so tmpl then holds the new folder's name.
        ASSERT_NE(mkdtemp(&tmpl[0]), nullptr);
        m_strRoot = tmpl;
        // Absence is recorded apart from the value so TearDown can unset a variable that was
        // unset, rather than leave it empty.
        const char* old = std::getenv("XDG_CONFIG_HOME");
        if (old) m_oldXdg = old;
        setenv("XDG_CONFIG_HOME", m_strRoot.c_str(), 1);
    }

    void TearDown() override {
        if (m_oldXdg)
            setenv("XDG_CONFIG_HOME", m_oldXdg->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        std::error_code ec;
        // Owner rights go back on the store first, since a test may chmod it to 0; the error_code
        // forms keep cleanup from throwing when nothing is there.
        std::filesystem::permissions(StorePath(), std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(m_strRoot, ec);
    }

    // The store is <XDG_CONFIG_HOME>/zandowa/registry.reg, which is why SetUp redirects that
    // variable.
    std::string StoreDir() const { return m_strRoot + "/zandowa"; }
    std::string StorePath() const { return StoreDir() + "/registry.reg"; }

    void WriteStore(const std::string& bytes) const {
        std::filesystem::create_directories(StoreDir());
        std::ofstream out(StorePath(), std::ios::binary | std::ios::trunc);
        out << bytes;
        ASSERT_TRUE(out.good());
    }

    // Nothing when there is no store file.
    std::optional<std::string> ReadStore() const {
        std::ifstream in(StorePath(), std::ios::binary);
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string m_strRoot;
    std::optional<std::string> m_oldXdg;
};
