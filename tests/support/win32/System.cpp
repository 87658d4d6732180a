#include "tests/support/System.h"

#include <windows.h>

namespace testsupport {

// Wine's ntdll exports its version; Windows' has no such function.
bool UnderWine() {
    const HMODULE hNtdll = ::GetModuleHandleW(L"ntdll.dll");
    return hNtdll && ::GetProcAddress(hNtdll, "wine_get_version");
}

// The headers the layer asks for (no cache, the connection kept) in the
// order Wine's client writes them, with the Accept header it adds.
std::string WordedGet(const std::string& path) {
    return "GET " + path +
           " HTTP/1.1\r\nAccept: */*\r\nHost: 127.0.0.1:PORT\r\nUser-Agent: Zandowa\r\nPragma: no-cache\r\n"
           "Connection: Keep-Alive\r\n\r\n";
}

}  // namespace testsupport
