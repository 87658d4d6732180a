// A store of its own for each test: XDG_CONFIG_HOME points into a fresh
// temporary folder for the test's length.
#include "tests/registry/RegistryFixture.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// Root of the current test's folder, set in SetUp; TearDown and RemoveProgramKeys use it, so SetUp
// must run first.
std::string g_strRoot;
// The variable as it was before SetUp; nullopt when it was unset, so TearDown unsets it instead of
// leaving an empty value.
std::optional<std::string> g_oldXdg;

}  // namespace

void RegistryFixture::SetUp() {
    std::string tmpl = ::testing::TempDir() + "zandowa-registry-XXXXXX";
    // mkdtemp fills in the XXXXXX of tmpl in place.
    ASSERT_NE(mkdtemp(&tmpl[0]), nullptr);
    g_strRoot = tmpl;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    g_oldXdg = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("XDG_CONFIG_HOME", g_strRoot.c_str(), 1);
}

void RegistryFixture::TearDown() {
    if (g_oldXdg)
        setenv("XDG_CONFIG_HOME", g_oldXdg->c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    std::error_code ec;
    // Errors land in ec and are ignored, so a missing store file or folder does not fail the test.
    std::filesystem::permissions(g_strRoot + "/zandowa/registry.reg", std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(g_strRoot, ec);
}

void RegistryFixture::RemoveProgramKeys() {
    std::error_code ec;
    std::filesystem::remove(g_strRoot + "/zandowa/registry.reg", ec);
}
