/*
 * Fills a watch entry's fixed text fields: the constructor zeroes both, and each setter copies its
 * text into one, cut to fit.
 */
#include "engine/WatchEntry.h"

#include <cstring>
#include <string>

#include "platform/base/CodePage.h"

namespace {

// A null text gives an empty field. Zeroing all 1024 bytes before copying at most 1023 keeps the
// last byte NUL and clears what a longer earlier text left.
void CopyField(char (&field)[1024], LPCTSTR text) {
    std::string s = text ? text : "";
    size_t n = cp932::FitBytes(s, sizeof field - 1);
    std::memset(field, 0, sizeof field);
    std::memcpy(field, s.data(), n);
}

}  // namespace

CWatchEntry::CWatchEntry() : m_bUpdated(FALSE) {
    std::memset(m_szUrl, 0, sizeof m_szUrl);
    std::memset(m_szName, 0, sizeof m_szName);
}

CWatchEntry::~CWatchEntry() = default;

void CWatchEntry::SetUrl(LPCTSTR lpszUrl) { CopyField(m_szUrl, lpszUrl); }

void CWatchEntry::SetName(LPCTSTR lpszName) { CopyField(m_szName, lpszName); }
