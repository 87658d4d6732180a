// What the executable's manifest (resource 1 of type RT_MANIFEST, linked
// into this test as into the program) does to its process, as the system
// reports it: the common controls of version 6, awareness of each monitor's
// DPI, the versions of Windows it declares, no elevation.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <gtest/gtest.h>
#include <shlwapi.h>
#include <windows.h>

#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "tests/support/System.h"

namespace {

// The process's activation context (the manifest's: the default one, named
// by no handle) answering a query.
std::vector<BYTE> Query(ULONG infoClass) {
    SIZE_T needed = 0;
    QueryActCtxW(0, nullptr, nullptr, infoClass, nullptr, 0, &needed);
    std::vector<BYTE> info(needed);
    if (!needed || !QueryActCtxW(0, nullptr, nullptr, infoClass, info.data(), info.size(), &needed)) info.clear();
    return info;
}

std::wstring Setting(const wchar_t* ns, const wchar_t* name) {
    wchar_t value[128] = L"";
    SIZE_T n = 0;
    return QueryActCtxSettingsW(0, nullptr, ns, name, value, 128, &n) ? value : L"(none)";
}

std::wstring Lower(std::wstring s) {
    for (wchar_t& c : s) c = static_cast<wchar_t>(towlower(c));
    return s;
}

TEST(ManifestTest, CommonControlsAreVersionSix) {
    HMODULE hComctl = LoadLibraryW(L"comctl32.dll");
    ASSERT_NE(nullptr, hComctl);
    // The library of the side-by-side assembly the manifest names, not the
    // one in the system's folder.
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(hComctl, path, MAX_PATH);
    EXPECT_NE(std::wstring::npos, Lower(path).find(L"\\amd64_microsoft.windows.common-controls_6595b64144ccf1df_6.0."))
        << std::string(path, path + wcslen(path));
    auto getVersion =
        reinterpret_cast<DLLGETVERSIONPROC>(reinterpret_cast<void (*)()>(GetProcAddress(hComctl, "DllGetVersion")));
    ASSERT_NE(nullptr, getVersion);
    DLLVERSIONINFO info = {};
    info.cbSize = sizeof info;
    ASSERT_EQ(S_OK, getVersion(&info));
    // Wine 8 installs the same library as both versions, and it says 5.81.
    EXPECT_EQ(testsupport::UnderWine() ? 5u : 6u, info.dwMajorVersion);
}

TEST(ManifestTest, ProcessIsAwareOfEachMonitorsDpi) {
    EXPECT_EQ(L"PerMonitorV2, PerMonitor",
              Setting(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness"));
    EXPECT_EQ(L"true/pm", Setting(L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware"));
    DPI_AWARENESS_CONTEXT context = GetThreadDpiAwarenessContext();
    EXPECT_EQ(DPI_AWARENESS_PER_MONITOR_AWARE, GetAwarenessFromDpiAwarenessContext(context));
    // Wine 8 knows per-monitor awareness of the first kind only, and gives
    // it to every process, with a manifest or without: there the settings
    // read above are what shows the manifest's part.
    if (!testsupport::UnderWine()) {
        EXPECT_TRUE(AreDpiAwarenessContextsEqual(context, DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2));
    }
}

// Each supportedOS element, Windows 7 to 11, as the system read it; the
// layout of the answer differs between versions of the headers, so the
// identifiers are looked for in its bytes.
TEST(ManifestTest, DeclaresWindows7To11) {
    const std::vector<BYTE> info = Query(CompatibilityInformationInActivationContext);
    ASSERT_FALSE(info.empty());
    const struct {
        const char* name;
        GUID id;
    } versions[] = {
        {"Windows 7", {0x35138b9a, 0x5d96, 0x4fbd, {0x8e, 0x2d, 0xa2, 0x44, 0x02, 0x25, 0xf9, 0x3a}}},
        {"Windows 8", {0x4a2f28e3, 0x53b9, 0x4441, {0xba, 0x9c, 0xd6, 0x9d, 0x4a, 0x4a, 0x6e, 0x38}}},
        {"Windows 8.1", {0x1f676c76, 0x80e1, 0x4239, {0x95, 0xbb, 0x83, 0xd0, 0xf6, 0xd0, 0xda, 0x78}}},
        {"Windows 10 and 11", {0x8e0f7a12, 0xbfb3, 0x4fe8, {0xb9, 0xa5, 0x48, 0xfd, 0x50, 0xa1, 0x5a, 0x9a}}},
    };
    for (const auto& v : versions) {
        bool bFound = false;
        for (size_t at = 0; !bFound && at + sizeof v.id <= info.size(); ++at)
            bFound = std::memcmp(info.data() + at, &v.id, sizeof v.id) == 0;
        EXPECT_TRUE(bFound) << v.name;
    }
}

TEST(ManifestTest, RunsAsItsInvoker) {
    const std::vector<BYTE> info = Query(RunlevelInformationInActivationContext);
    ASSERT_GE(info.size(), sizeof(ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION));
    const auto* level = reinterpret_cast<const ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION*>(info.data());
    EXPECT_EQ(ACTCTX_RUN_LEVEL_AS_INVOKER, level->RunLevel);
    EXPECT_EQ(0u, level->UiAccess);
}

}  // namespace
