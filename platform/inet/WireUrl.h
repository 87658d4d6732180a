// A URL as the program holds it, typed in code page 932, and the form servers
// and browsers expect on the wire: characters beyond ASCII as UTF-8,
// percent-encoded, and a host name that has such characters in its IDNA
// (punycode) form.
#pragma once

#include <string>

namespace inet {

// The URL to request for one held in code page 932. A URL in ASCII goes out
// as it is, byte for byte (percent-escapes, case, spaces and all). Outside
// ASCII, the user information, path, query and fragment go out as UTF-8,
// percent-encoded in upper case, and the host in its IDNA form; a byte that
// is no character of the code page goes out percent-encoded as itself. A
// host that IDNA refuses, or an IPv6 literal with such characters, goes out
// with them percent-encoded: libcurl refuses that host, and the fetch fails
// without asking a resolver for a name nobody typed.
std::string WireUrl(const std::string& url);

// The IDNA (punycode) form of a host name given in UTF-8, as the system's
// Internet client converts a name itself; empty when IDNA refuses it. The
// backend gives it.
std::string IdnaName(const std::string& utf8Host);

}  // namespace inet
