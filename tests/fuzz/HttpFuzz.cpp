// The page fetcher fed any response: the raw test server on 127.0.0.1 sends
// the input's bytes as the whole answer and closes. The first byte chooses
// between a single fetch and the pages fetched ahead for a pass. Whatever
// comes, the fetch ends with the failure marker or with at most the bytes
// that were sent.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/HttpFetcher.h"
#include "platform/inet/Inet.h"
#include "tests/support/HttpServer.h"

namespace {

const char kMarker[] = "Error Zandowa";

// The server keeps a thread and a record per connection until it goes, so a
// fresh one serves every few hundred inputs.
testsupport::HttpServer& Server() {
    static std::unique_ptr<testsupport::HttpServer> server;
    static int served = 0;
    if (!server || ++served % 200 == 0) {
        server.reset();
        server = std::make_unique<testsupport::HttpServer>();
    }
    return *server;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("no_proxy", "127.0.0.1", 1);
    setenv("NO_PROXY", "127.0.0.1", 1);
    InetSetTimeouts(2000, 500);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool bAhead = data[0] & 1;
    const std::string response(reinterpret_cast<const char*>(data) + 1, size - 1);
    testsupport::HttpServer& server = Server();
    server.SetRaw("/p", response);
    const CString strUrl(server.Url("/p").c_str());

    CHttpFetcher fetcher;
    fetcher.SetFailureText(CString(kMarker));
    CString result;
    if (bAhead) {
        CPagesAhead pages({strUrl});
        result = fetcher.Read(*pages.GetAt(0));
    } else {
        result = fetcher.Fetch(strUrl);
    }
    if (result != kMarker && static_cast<size_t>(result.GetLength()) > response.size()) std::abort();
    return 0;
}
