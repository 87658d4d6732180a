// The Internet client: a session with a user agent, one GET per request
// handle, the Content-Length header as text, and blocking reads of the body.
// Schemes http and https only, redirects included; redirects followed (at most
// 10); TLS certificates verified; the proxy the system is set to use; no
// cookies or cache kept. A session or request that cannot be made gives a null
// handle. Every function accepts a null or already closed handle and then
// fails without touching its other arguments.
//
// Time-outs: connecting gives up after 30 s, and a transfer that receives
// nothing for 60 s ends with what had arrived (before the response headers
// that makes the request fail). Every transfer ends in bounded time: it is
// given up, its response and any body bytes not yet read thrown away, when
// less than 1 KiB has arrived over the last 60 s, or when it has run 10
// minutes in all. A transfer's clocks run only while the layer waits on the
// network for it, never while its caller has the thread.
//
// A handle is used by one thread at a time.
#pragma once

#include "platform/base/Types.h"

// The layer's functions stand behind the names the program calls, as the
// system's own would: on Windows this keeps the program's calls from the
// system's narrow functions, which hold none of the layer's rules.
#define InternetOpenA AfxInternetOpenA
#define InternetOpenUrlA AfxInternetOpenUrlA
#define HttpQueryInfoA AfxHttpQueryInfoA
#define InternetReadFile AfxInternetReadFile
#define InternetCloseHandle AfxInternetCloseHandle
#define InternetQueryDataAvailable AfxInternetQueryDataAvailable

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

// Bytes of the body that a read can have at once without waiting: waits, as
// a read does, until some have come or the transfer has ended (0). Raises
// std::bad_alloc as a read would.
BOOL InternetQueryDataAvailable(HINTERNET hFile, DWORD* lpdwNumberOfBytesAvailable, DWORD dwFlags, uintptr_t dwContext);
// TRUE when the layer gave up the request's transfer for its time limits (too
// slow, or too long in all): what was read of its body is not the page.
BOOL InetGaveUp(HINTERNET hRequest);

// Transfers of a batch that may hold their pages at once, counted from the
// request being taken.
#define INTERNET_BATCH_WINDOW 32

// Opens a batch of requests for dwCount URLs, to run side by side, and
// returns its handle at once; null when hInternet is no session or the batch
// cannot be set up. Each request is the one InternetOpenUrlA makes, under the
// same rules and time-outs, except that its clocks start once its connection
// is ready (it may first wait for its turn). Transfers start in list order,
// never more than INTERNET_BATCH_WINDOW - 1 places after the request last
// asked for (InternetTakeUrlA), and run while the batch is asked for one of
// them. At most 32 transfers run at a time, at most 6 of them to one host
// (name and port), each on a connection of its own; connections are reused
// within the batch. A body is kept up to dwMaxBody bytes, and ends there as
// if the server had closed. Closing the batch ends the transfers still
// running and drops every response not taken.
HINTERNET InternetOpenUrlsA(HINTERNET hInternet, const LPCSTR* lpszUrls, DWORD dwCount, DWORD dwMaxBody);
// Waits until request dwIndex of the batch has ended, while the others go on,
// and hands it over: what InternetOpenUrlA would have given for its URL (null
// for a null or empty URL, or a request that failed), with the whole response
// there, so that reads on it never wait. The caller closes it. Requests
// before dwIndex not taken yet are dropped (those not started yet are never
// asked for), and an index already passed gives null.
HINTERNET InternetTakeUrlA(HINTERNET hBatch, DWORD dwIndex);

// Sets the time-outs of requests opened from now on, in milliseconds; 0 keeps
// the layer's default for that one (connect 30 s, stall 60 s, the window of
// the 1 KiB rule 60 s, the whole transfer 10 minutes). Tests use short ones.
void InetSetTimeouts(DWORD dwConnectMs, DWORD dwStallMs, DWORD dwSlowMs = 0, DWORD dwTotalMs = 0);

// Responses of batches held now (their transfers started, their handles not
// yet closed by the batch or its caller), and in *pdwPeak the most held at one
// time since the last call that asked for it; for tests.
DWORD InetResponsesHeld(DWORD* pdwPeak = nullptr);
