// Helpers of the fault tests: list-file records built byte by byte.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace faults {

const uint32_t kHeaderWord = 0x0041C95C;

inline std::string Le32(uint32_t n) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>(n >> (8 * i));
    return s;
}

// A 1024-byte text field: the text, its NUL, zeros. A text of 1024 bytes
// leaves no room for the NUL.
inline std::string Field(const std::string& text) {
    std::string field = text;
    field.resize(1024, '\0');
    return field;
}

inline std::string Record(const std::string& url, const std::string& name, uint32_t flag = 0,
                          uint32_t header = kHeaderWord) {
    return Le32(header) + Field(url) + Field(name) + Le32(flag);
}

}  // namespace faults
