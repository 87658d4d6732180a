// The wire form of any URL the program may hold (the input's bytes up to a
// NUL, as the layer receives them): nothing beyond ASCII goes out, a URL in
// ASCII goes out as it is, and the wire form of a wire form is itself.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/inet/WireUrl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const std::string typed(reinterpret_cast<const char*>(data), nul ? static_cast<size_t>(nul - data) : size);
    const std::string wire = inet::WireUrl(typed);
    for (char c : wire)
        if (static_cast<unsigned char>(c) >= 0x80) std::abort();
    bool bAscii = true;
    for (char c : typed) bAscii = bAscii && static_cast<unsigned char>(c) < 0x80;
    if (bAscii && wire != typed) std::abort();
    if (inet::WireUrl(wire) != wire) std::abort();
    return 0;
}
