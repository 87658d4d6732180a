// rcgen RC-FILE LISTING-FILE [MANIFEST]: writes the program's resource tables
// (res/ui) as a resource script, with an .ico file for each icon beside it
// (iconID.ico), and as the listing that the test of the compiled resources
// compares them with. The application manifest given goes into the script
// as the process's manifest, copied beside it (pelkin.manifest). Runs on the
// build machine, at build time, so that the executable's resources can only
// be the tables' own.
#include <cstdio>
#include <fstream>
#include <iterator>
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

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) throw std::runtime_error("cannot read " + path);
    if (bytes.empty()) throw std::runtime_error("no manifest in " + path);
    return bytes;
}

const char kManifestFile[] = "pelkin.manifest";

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: rcgen RC-FILE LISTING-FILE [MANIFEST]\n");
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
        std::string script = ResourceScript(resources, IconFileName);
        std::string listing = ResourceListing(resources);
        if (argc == 4) {
            std::string manifest = Read(argv[3]);
            Write(dir + kManifestFile, manifest);
            script += ManifestScript(kManifestFile);
            listing += ManifestListing(manifest);
        }
        Write(rcFile, script);
        Write(argv[2], listing);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "rcgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
