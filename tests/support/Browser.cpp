/*
 * Reads the starts file that a recording browser writes under its directory. The file holds
 * NUL-ended fields grouped into records, and each record begins with a count of the fields that
 * follow. ParseStarts turns the bytes into records. Starts re-reads the file every 50 ms until
 * enough records have arrived or 30 seconds have passed, and returns what it has either way.
 */
#include "tests/support/Browser.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/file/WorkDir.h"

namespace testkit {

std::vector<std::vector<std::string>> ParseStarts(const std::string& bytes) {
    std::vector<std::string> fields;
    // A tail without its closing NUL is left out, so a field still being written never appears cut
    // short.
    for (size_t at = 0, end; (end = bytes.find('\0', at)) != std::string::npos; at = end + 1)
        fields.push_back(bytes.substr(at, end - at));
    std::vector<std::vector<std::string>> starts;
    for (size_t i = 0; i < fields.size();) {
        // For example, "2\0a\0b\0" gives a count of 2 and the record {a, b}. A count that isn't a
        // number reads as 0, which makes an empty record.
        const size_t count = std::strtoul(fields[i].c_str(), nullptr, 10);
        if (i + 1 + count > fields.size()) break;  // still being written
        starts.emplace_back(fields.begin() + static_cast<std::ptrdiff_t>(i + 1),
                            fields.begin() + static_cast<std::ptrdiff_t>(i + 1 + count));
        i += 1 + count;
    }
    return starts;
}

// A start runs a shell or two and the script: seconds on a busy machine
// under Wine, never this long.
std::vector<std::vector<std::string>> CRecordingBrowser::Starts(size_t nStarts) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        // A file that is not there yet reads as no bytes, so no starts, and the loop keeps
        // waiting.
        std::ifstream in(testfiles::SystemPath(m_dir + "/starts"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto starts = ParseStarts(bytes);
        if (starts.size() >= nStarts || std::chrono::steady_clock::now() > deadline) return starts;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace testkit
