/*
 * Keeps the table that maps each HINTERNET given out to the object that owns it, and turns each
 * exported call into argument checks followed by a call on a session, batch or request object. A
 * handle is registered when made, found by Lookup on every later call, and erased by
 * InternetCloseHandle; its key is the object's own address. Time limits and held-response counts
 * are lock-free atomics, set by InetSetTimeouts and read through Limits::Current and
 * InetResponsesHeld.
 */
#include "platform/inet/Handles.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/inet/Inet.h"

namespace inet {
namespace {

// Defaults that InetSetTimeouts restores when it is passed 0 for a limit.
constexpr DWORD kDefaultConnectMs = 30000;
constexpr DWORD kDefaultStallMs = 60000;
constexpr DWORD kDefaultSlowMs = 60000;
constexpr DWORD kDefaultTotalMs = 10 * 60000;
std::atomic<DWORD> g_connectMs{kDefaultConnectMs};
std::atomic<DWORD> g_stallMs{kDefaultStallMs};
std::atomic<DWORD> g_slowMs{kDefaultSlowMs};
std::atomic<DWORD> g_totalMs{kDefaultTotalMs};

std::atomic<DWORD> g_nHeld{0};
std::atomic<DWORD> g_nPeakHeld{0};  // the most since the last look

std::mutex g_handlesMutex;
// A function-local static is built on first use; every access to it is made under g_handlesMutex.
std::unordered_map<HINTERNET, std::unique_ptr<Handle>>& Handles() {
    static std::unordered_map<HINTERNET, std::unique_ptr<Handle>> handles;
    return handles;
}

// A null object yields null, the API's failure value, and registers nothing.
HINTERNET Register(std::unique_ptr<Handle> h) {
    if (!h) return nullptr;
    HINTERNET key = h.get();
    std::lock_guard<std::mutex> lock(g_handlesMutex);
    Handles().emplace(key, std::move(h));
    return key;
}

template <typename T>
T* Lookup(HINTERNET h) {
    if (!h) return nullptr;
    std::lock_guard<std::mutex> lock(g_handlesMutex);
    auto it = Handles().find(h);
    // dynamic_cast yields null for a handle of another kind, such as a request passed where a
    // session is expected, so the caller fails instead of misusing it.
    return it == Handles().end() ? nullptr : dynamic_cast<T*>(it->second.get());
}

}  // namespace

Limits Limits::Current() {
    using ms = std::chrono::milliseconds;
    return {ms(g_connectMs.load()), ms(g_stallMs.load()), ms(g_slowMs.load()), ms(g_totalMs.load())};
}

void CountHeld() {
    // The peak is raised only while the new count exceeds it; a failed exchange reloads nPeak, so
    // a racing larger value ends the loop. With held 3→4 and peak 3, the peak becomes 4; with peak
    // 5 it stays.
    const DWORD nHeld = ++g_nHeld;
    DWORD nPeak = g_nPeakHeld.load();
    while (nHeld > nPeak && !g_nPeakHeld.compare_exchange_weak(nPeak, nHeld)) {
    }
}

void UncountHeld() { --g_nHeld; }

}  // namespace inet

using inet::BatchHandle;
using inet::RequestHandle;
using inet::SessionHandle;

HINTERNET InternetOpenA(LPCSTR lpszAgent, DWORD, LPCSTR, LPCSTR, DWORD) {
    return inet::Register(inet::OpenSession(lpszAgent ? lpszAgent : ""));
}

HINTERNET InternetOpenUrlA(HINTERNET hInternet, LPCSTR lpszUrl, LPCSTR, DWORD, DWORD, uintptr_t) {
    SessionHandle* session = inet::Lookup<SessionHandle>(hInternet);
    if (!session || !lpszUrl || !*lpszUrl) return nullptr;
    return inet::Register(session->OpenUrl(lpszUrl));
}

HINTERNET InternetOpenUrlsA(HINTERNET hInternet, const LPCSTR* lpszUrls, DWORD dwCount, DWORD dwMaxBody) {
    SessionHandle* session = inet::Lookup<SessionHandle>(hInternet);
    if (!session || (!lpszUrls && dwCount > 0)) return nullptr;
    // Null entries stay empty strings, so index i still matches the caller's array and
    // InternetTakeUrlA's dwIndex.
    std::vector<std::string> urls(dwCount);
    for (DWORD i = 0; i < dwCount; ++i)
        if (lpszUrls[i]) urls[i] = lpszUrls[i];
    return inet::Register(session->OpenUrls(std::move(urls), dwMaxBody));
}

HINTERNET InternetTakeUrlA(HINTERNET hBatch, DWORD dwIndex) {
    BatchHandle* batch = inet::Lookup<BatchHandle>(hBatch);
    if (!batch) return nullptr;
    return inet::Register(batch->Take(dwIndex));
}

BOOL HttpQueryInfoA(HINTERNET hRequest, DWORD dwInfoLevel, void* lpBuffer, DWORD* lpdwBufferLength, DWORD*) {
    RequestHandle* request = inet::Lookup<RequestHandle>(hRequest);
    // Content-Length is the only info level answered.
    if (!request || !lpBuffer || !lpdwBufferLength || dwInfoLevel != HTTP_QUERY_CONTENT_LENGTH) return FALSE;
    const std::string* value = request->ContentLength();
    if (!value) {
        *lpdwBufferLength = 0;
        return FALSE;
    }
    // A short buffer gets the size needed, terminator included: for "1234" and a 4-byte buffer,
    // the length becomes 5 and FALSE is returned; on success it is 4, without the terminator.
    if (value->size() + 1 > *lpdwBufferLength) {
        *lpdwBufferLength = static_cast<DWORD>(value->size() + 1);
        return FALSE;
    }
    std::memcpy(lpBuffer, value->c_str(), value->size() + 1);
    *lpdwBufferLength = static_cast<DWORD>(value->size());
    return TRUE;
}

BOOL InternetReadFile(HINTERNET hFile, void* lpBuffer, DWORD dwNumberOfBytesToRead, DWORD* lpdwNumberOfBytesRead) {
    RequestHandle* request = inet::Lookup<RequestHandle>(hFile);
    // Zeroed before any check, so a failed call still reports 0 bytes.
    if (lpdwNumberOfBytesRead) *lpdwNumberOfBytesRead = 0;
    if (!request || !lpdwNumberOfBytesRead || (!lpBuffer && dwNumberOfBytesToRead > 0)) return FALSE;
    size_t got = 0;
    const BOOL bOk = request->Read(static_cast<char*>(lpBuffer), dwNumberOfBytesToRead, got);
    *lpdwNumberOfBytesRead = static_cast<DWORD>(got);
    return bOk;
}

BOOL InternetCloseHandle(HINTERNET hInternet) {
    std::unique_ptr<inet::Handle> owned;
    {
        std::lock_guard<std::mutex> lock(inet::g_handlesMutex);
        auto it = inet::Handles().find(hInternet);
        if (!hInternet || it == inet::Handles().end()) return FALSE;
        // Moved out under the lock, so the object is destroyed when owned goes out of scope, after
        // the lock is released.
        owned = std::move(it->second);
        inet::Handles().erase(it);
    }
    return TRUE;  // the handle's transfer is torn down outside the lock
}

BOOL InternetQueryDataAvailable(HINTERNET hFile, DWORD* lpdwNumberOfBytesAvailable, DWORD, uintptr_t) {
    RequestHandle* request = inet::Lookup<RequestHandle>(hFile);
    if (lpdwNumberOfBytesAvailable) *lpdwNumberOfBytesAvailable = 0;
    if (!request || !lpdwNumberOfBytesAvailable) return FALSE;
    size_t n = 0;
    const BOOL bOk = request->Available(n);
    *lpdwNumberOfBytesAvailable = static_cast<DWORD>(std::min<size_t>(n, UINT32_MAX));
    return bOk;
}

BOOL InetGaveUp(HINTERNET hRequest) {
    RequestHandle* request = inet::Lookup<RequestHandle>(hRequest);
    return request && request->GaveUp() ? TRUE : FALSE;
}

void InetSetTimeouts(DWORD dwConnectMs, DWORD dwStallMs, DWORD dwSlowMs, DWORD dwTotalMs) {
    inet::g_connectMs = dwConnectMs ? dwConnectMs : inet::kDefaultConnectMs;
    inet::g_stallMs = dwStallMs ? dwStallMs : inet::kDefaultStallMs;
    inet::g_slowMs = dwSlowMs ? dwSlowMs : inet::kDefaultSlowMs;
    inet::g_totalMs = dwTotalMs ? dwTotalMs : inet::kDefaultTotalMs;
}

DWORD InetResponsesHeld(DWORD* pdwPeak) {
    const DWORD nHeld = inet::g_nHeld.load();
    // Reports the peak and restarts it at the current count, so each call sees the most held since
    // the previous call.
    if (pdwPeak) *pdwPeak = inet::g_nPeakHeld.exchange(nHeld);
    return nHeld;
}
