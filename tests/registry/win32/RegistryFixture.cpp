// The tests share the registry of one Wine prefix (or the user's own on
// Windows): each removes the program's keys from the user's and the
// machine's classes before and after it, and CTest runs them one at a time.
#include "tests/registry/RegistryFixture.h"

namespace {

const wchar_t* const kProgramKeys = L"Software\\Classes\\Zandowa";

void Remove(HKEY hRoot) {
    LONG result = RegDeleteTreeW(hRoot, kProgramKeys);
    ASSERT_TRUE(result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND) << result;
}

}  // namespace

void RegistryFixture::SetUp() { RemoveProgramKeys(); }

void RegistryFixture::TearDown() { RemoveProgramKeys(); }

void RegistryFixture::RemoveProgramKeys() {
    Remove(HKEY_CURRENT_USER);
    Remove(HKEY_LOCAL_MACHINE);
}
