// What the tests must allow for in the system they run on.
#pragma once

#include <string>

namespace testsupport {

// True under Wine, whose libraries differ from Windows' own in a few ways;
// the tests say where they meet one.
bool UnderWine();

// The request the layer's Internet client sends for a GET of path from
// 127.0.0.1:PORT, byte for byte, as the system's client words it.
std::string WordedGet(const std::string& path);

}  // namespace testsupport
