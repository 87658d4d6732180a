// The list file's tests: records built byte by byte, and a host without a
// window in a folder of the test's own. ListFileTest.cpp holds what every
// system shows, the system's folder what only it shows.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/engine/FakeHost.h"
#include "tests/file/WorkDir.h"

namespace listfile {

// A text field of 1024 bytes: the text, its NUL, then whatever else was in
// the field. A text of 1024 bytes leaves no room for the NUL.
inline std::string Field(const std::string& text, const std::string& junk = "") {
    std::string field = text;
    if (field.size() < 1024) field += '\0' + junk;
    field.resize(1024, '\0');
    return field;
}

inline std::string Le32(uint32_t n) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>(n >> (8 * i));
    return s;
}

inline std::string Record(uint32_t header, const std::string& url, const std::string& name, uint32_t flag) {
    return Le32(header) + url + name + Le32(flag);
}

const uint32_t kHeader = 0x0041C95C;

}  // namespace listfile

class ListFileTest : public testfiles::WorkDirTest {
protected:
    CFakeHost m_host;
};
