#include <idn2.h>

#include <memory>

#include "platform/inet/WireUrl.h"

namespace {

struct Idn2Free {
    void operator()(char* p) const { idn2_free(p); }
};

}  // namespace

// As libcurl converts a host itself: UTS #46 without the transitional
// mappings (ß stays ß), and with them for a name refused without them.
std::string inet::IdnaName(const std::string& utf8Host) {
    char* out = nullptr;
    int rc = idn2_to_ascii_8z(utf8Host.c_str(), &out, IDN2_NFC_INPUT | IDN2_NONTRANSITIONAL);
    if (rc != IDN2_OK) rc = idn2_to_ascii_8z(utf8Host.c_str(), &out, IDN2_NFC_INPUT | IDN2_TRANSITIONAL);
    std::unique_ptr<char, Idn2Free> owned(out);
    return rc == IDN2_OK && owned ? owned.get() : "";
}
