// The system's Internet client, reached through its wide functions. The
// layer's functions (Inet.cpp) stand behind the system's names, so the calls
// to the system live here, in a file that does not see those names.
#pragma once

#include <string>

#include "platform/base/Types.h"

namespace wininet {

// A session with this user agent and the system's proxy settings; null on failure.
HINTERNET OpenSession(const std::wstring& agent);
// Lets the process have this many connections to one server at once (the
// system's default may be fewer, and a request waiting for one would stall).
void AllowConnectionsPerServer(DWORD n);
// Time-outs of requests made from now on through the session.
void SetTimeouts(HINTERNET hSession, DWORD dwConnectMs, DWORD dwReceiveMs);
// One GET of an http or https URL, from the network, its redirects not
// followed; blocks until the response headers have arrived. Null on failure.
HINTERNET OpenUrl(HINTERNET hSession, const std::wstring& url);
DWORD StatusCode(HINTERNET hRequest);
// Whether the response began with an HTTP/1 status line: the system takes
// anything else for the body of a response of HTTP/0.9.
bool SpeaksHttp(HINTERNET hRequest);
// The header's value, or false when the response has none.
bool Header(HINTERNET hRequest, DWORD dwLevel, std::wstring& value);
// The length of the raw response headers, for the byte count of a transfer.
DWORD HeadersSize(HINTERNET hRequest);
// Waits until some body bytes are there (n > 0) or the body has ended (0).
bool Available(HINTERNET hRequest, DWORD& n);
bool Read(HINTERNET hRequest, void* p, DWORD n, DWORD& got);
void Close(HINTERNET h);
// relative resolved against base; empty when they make no URL.
std::wstring Combine(const std::wstring& base, const std::wstring& relative);

}  // namespace wininet
