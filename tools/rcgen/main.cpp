// rcgen RC-FILE LISTING-FILE: writes the program's resource tables (res/ui)
// as a resource script, with an .ico file for each icon beside it
// (iconID.ico), and as the listing that the test of the compiled resources
// compares them with. Runs on the build machine, at build time, so that the
// executable's resources can only be the tables' own.
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

#include "res/ui/Resources.h"
#include "tools/rcgen/IconFile.h"
#include "tools/rcgen/ResourceScript.h"

namespace {

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string IconFileName(UINT id) { return "icon" + std::to_string(id) + ".ico"; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: rcgen RC-FILE LISTING-FILE\n");
        return 2;
    }
    try {
        const AFX_RESOURCES& resources = ProgramResources();
        std::string rcFile = argv[1];
        std::string dir = rcFile.substr(0, rcFile.find_last_of('/') + 1);
        for (int i = 0; i < resources.icons.count; ++i) {
            const IconResource& icon = resources.icons.items[i];
            Write(dir + IconFileName(icon.id), IconFileBytes(icon));
        }
        Write(rcFile, ResourceScript(resources, IconFileName));
        Write(argv[2], ResourceListing(resources));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "rcgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
