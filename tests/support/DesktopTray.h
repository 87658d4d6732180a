// A tray that records every call and answers as the desktop's notification
// area does: NIM_ADD only for an icon that is not there, NIM_MODIFY and
// NIM_DELETE only for one that is; m_bRefuse makes it refuse everything (no
// tray at all). It is installed for as long as it lives.
#pragma once

#include <set>
#include <utility>

#include "platform/ui/Tray.h"

namespace testkit {

class CDesktopTray : public CRecordingTrayService {
public:
    CDesktopTray() : m_pPrevious(AfxSetTrayService(this)) {}
    ~CDesktopTray() override { AfxSetTrayService(m_pPrevious); }
    CDesktopTray(const CDesktopTray&) = delete;
    CDesktopTray& operator=(const CDesktopTray&) = delete;

    BOOL NotifyIcon(DWORD dwMessage, const NOTIFYICONDATA& data) override {
        const std::pair<HWND, UINT> key{data.hWnd, data.uID};
        const bool bThere = m_icons.count(key) != 0;
        BOOL bOk = FALSE;
        if (!m_bRefuse) {
            if (dwMessage == NIM_ADD) bOk = !bThere;
            if (dwMessage == NIM_MODIFY || dwMessage == NIM_DELETE) bOk = bThere;
        }
        if (bOk && dwMessage == NIM_ADD) m_icons.insert(key);
        if (bOk && dwMessage == NIM_DELETE) m_icons.erase(key);
        m_bAnswer = bOk;
        return CRecordingTrayService::NotifyIcon(dwMessage, data);
    }
    size_t IconCount() const { return m_icons.size(); }

    bool m_bRefuse = false;

private:
    ITrayService* m_pPrevious;
    std::set<std::pair<HWND, UINT>> m_icons;
};

}  // namespace testkit
