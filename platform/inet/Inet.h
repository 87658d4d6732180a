// The Internet client: a session with a user agent, one GET per request
// handle, the Content-Length header as text, and blocking reads of the body.
// Schemes http and https only; redirects followed (at most 10); TLS
// certificates verified; the proxy the environment configures; no cookies or
// cache kept. A session or request that cannot be made gives a null handle.
#pragma once

#include "platform/base/Types.h"

typedef void* HINTERNET;

#define INTERNET_OPEN_TYPE_PRECONFIG 0
#define HTTP_QUERY_CONTENT_LENGTH 5

HINTERNET InternetOpenA(LPCSTR lpszAgent, DWORD dwAccessType, LPCSTR lpszProxy, LPCSTR lpszProxyBypass,
                        DWORD dwFlags);
// Blocks until the response headers have arrived; null on any failure.
HINTERNET InternetOpenUrlA(HINTERNET hInternet, LPCSTR lpszUrl, LPCSTR lpszHeaders, DWORD dwHeadersLength,
                           DWORD dwFlags, uintptr_t dwContext);
// The header's value as text when present and it fits the buffer with its NUL.
BOOL HttpQueryInfoA(HINTERNET hRequest, DWORD dwInfoLevel, void* lpBuffer, DWORD* lpdwBufferLength,
                    DWORD* lpdwIndex);
// Places up to n bytes of the body in the buffer and reports how many arrived.
BOOL InternetReadFile(HINTERNET hFile, void* lpBuffer, DWORD dwNumberOfBytesToRead, DWORD* lpdwNumberOfBytesRead);
BOOL InternetCloseHandle(HINTERNET hInternet);
