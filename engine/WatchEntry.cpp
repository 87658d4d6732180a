#include "engine/WatchEntry.h"

#include <cstring>

CWatchEntry::CWatchEntry() : m_bUpdated(FALSE) {
    std::memset(m_szUrl, 0, sizeof m_szUrl);
    std::memset(m_szName, 0, sizeof m_szName);
}

CWatchEntry::~CWatchEntry() = default;
