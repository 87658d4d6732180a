/*
 * Fakes a web browser for the test's lifetime with a shell script in a fresh temporary folder.
 * Each run of the script appends its argument count and then each argument, each ended by a NUL,
 * to the folder's "starts" file; one URL gives "1\0URL\0". The constructor clears the variables
 * that send xdg-open to a desktop opener instead, and points BROWSER at the script. Saved keeps
 * each variable's first value, and the destructor puts every one back.
 */
#include "tests/support/Browser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

namespace testkit {

namespace {

// What xdg-open reads to find a desktop environment or a display, whose
// own opener it would ask instead of $BROWSER.
const char* const kDesktopVariables[] = {
    "DISPLAY",
    "WAYLAND_DISPLAY",
    "XDG_CURRENT_DESKTOP",
    "KDE_FULL_SESSION",
    "GNOME_DESKTOP_SESSION_ID",
    "MATE_DESKTOP_SESSION_ID",
    "DESKTOP",
    "LXQT_SESSION_CONFIG",
    "DESKTOP_SESSION",
    "DBUS_SESSION_BUS_ADDRESS",
};

std::optional<std::string> Get(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

// Records a variable's value only on its first Set, so later Sets of the same name still restore
// the original, including "unset".
struct CRecordingBrowser::Saved {
    std::map<std::string, std::optional<std::string>> variables;

    void Set(const char* name, const char* value) {
        if (!variables.count(name)) variables[name] = Get(name);
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
};

CRecordingBrowser::CRecordingBrowser() : m_pSaved(std::make_unique<Saved>()) {
    // mkdtemp replaces the XXXXXX in place. When it fails, m_dir stays empty and nothing has been
    // set, so the destructor has nothing to undo.
    char dir[] = "/tmp/zandowa-browser-XXXXXX";
    if (!mkdtemp(dir)) {
        ADD_FAILURE() << "no folder for the recording browser";
        return;
    }
    m_dir = dir;
    const std::string script = m_dir + "/browser";
    {
        std::ofstream out(script, std::ios::binary);
        out << "#!/bin/sh\nprintf '%s\\0' \"$#\" \"$@\" >> '" << m_dir << "/starts'\n";
    }
    chmod(script.c_str(), 0755);
    for (const char* name : kDesktopVariables) m_pSaved->Set(name, nullptr);
    m_pSaved->Set("BROWSER", script.c_str());
}

CRecordingBrowser::~CRecordingBrowser() {
    for (const auto& [name, value] : m_pSaved->variables) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    std::error_code error;
    // An empty m_dir means there is no folder to remove. Errors go into error so that the
    // destructor never throws.
    if (!m_dir.empty()) std::filesystem::remove_all(m_dir, error);
}

// xdg-open is found on PATH; an empty folder in its place finds nothing.
void CRecordingBrowser::Remove() {
    const std::string empty = m_dir + "/empty";
    mkdir(empty.c_str(), 0755);
    // Goes through Saved, so the destructor restores PATH along with the rest.
    m_pSaved->Set("PATH", empty.c_str());
}

}  // namespace testkit
