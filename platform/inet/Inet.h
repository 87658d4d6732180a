// The Internet client: a session with a user agent, one GET per request
// handle, the Content-Length header as text, and blocking reads of the body.
// Schemes http and https only, redirects included; redirects followed (at most
// 10); TLS certificates verified; the proxy the environment configures; no
// cookies or cache kept. A session or request that cannot be made gives a null
// handle. Every function accepts a null or already closed handle and then
// fails without touching its other arguments.
//
// Time-outs: connecting gives up after 30 s, and a transfer that receives
// nothing for 60 s ends with what had arrived (before the response headers
// that makes the request fail).
//
// A handle is used by one thread at a time.
#pragma once

#include "platform/base/Types.h"

typedef void* HINTERNET;

#define INTERNET_OPEN_TYPE_PRECONFIG 0
#define HTTP_QUERY_CONTENT_LENGTH 5

HINTERNET InternetOpenA(LPCSTR lpszAgent, DWORD dwAccessType, LPCSTR lpszProxy, LPCSTR lpszProxyBypass, DWORD dwFlags);
// Blocks until the headers of the final response (after redirects) have
// arrived, whatever its status; null on any failure.
HINTERNET InternetOpenUrlA(HINTERNET hInternet, LPCSTR lpszUrl, LPCSTR lpszHeaders, DWORD dwHeadersLength,
                           DWORD dwFlags, uintptr_t dwContext);
// The header's value as text when present and it fits the buffer with its NUL;
// *lpdwBufferLength then receives its length without the NUL. On failure it
// receives 0 when the response has no such header, and the size needed (NUL
// included) when the value does not fit.
BOOL HttpQueryInfoA(HINTERNET hRequest, DWORD dwInfoLevel, void* lpBuffer, DWORD* lpdwBufferLength, DWORD* lpdwIndex);
// Places up to n bytes of the body in the buffer: returns once n bytes are
// there or the transfer has ended, and reports how many arrived (0 at the
// end). FALSE when the transfer failed and this call delivered nothing.
// Raises std::bad_alloc where the body bytes begin that memory could not hold.
BOOL InternetReadFile(HINTERNET hFile, void* lpBuffer, DWORD dwNumberOfBytesToRead, DWORD* lpdwNumberOfBytesRead);
BOOL InternetCloseHandle(HINTERNET hInternet);

// Opens the requests for dwCount URLs side by side and returns once every one
// has ended. phRequests[i] receives what InternetOpenUrlA would have given for
// lpszUrls[i] (null for a null or empty URL), with the whole response already
// there: reads on it never wait. Each request is the one InternetOpenUrlA
// makes, under the same rules and time-outs, except that a transfer's stall
// clock starts once its connection is ready (it may first wait for its turn)
// and counts only the time spent waiting on the network. At most 32 transfers
// run at a time, at most 6 of them to one host (name and port), each on a
// connection of its own; connections are reused within the call. A body is
// kept up to dwMaxBody bytes, and ends there as if the server had closed.
// FALSE, with only null handles, when hInternet is no session or the batch
// cannot be set up.
BOOL InternetOpenUrlsA(HINTERNET hInternet, const LPCSTR* lpszUrls, DWORD dwCount, DWORD dwMaxBody,
                       HINTERNET* phRequests);

// Sets the time-outs of requests opened from now on, in milliseconds; 0 keeps
// the layer's default for that one. Tests use short ones.
void InetSetTimeouts(DWORD dwConnectMs, DWORD dwStallMs);
