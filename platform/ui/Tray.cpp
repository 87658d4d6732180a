#include "platform/ui/Tray.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "platform/base/CodePage.h"
#include "platform/ui/Backend.h"

namespace {

ITrayService* g_pService = nullptr;

// The system's notification area. It keeps what each icon it added shows,
// for a notification area that starts again without them.
class CRealTrayService : public ITrayService {
public:
    BOOL NotifyIcon(DWORD dwMessage, const NOTIFYICONDATA& given) override {
        NOTIFYICONDATA data = given;
        if (data.cbSize < NOTIFYICONDATA_INFO_SIZE) data.uFlags &= ~NIF_INFO;
        const BOOL bDone = ui::NotifyIcon(dwMessage, data);
        // A tip shows only under the pointer, and a notification goes by;
        // scripts that drive the program on a display read them here instead.
        if (bDone && std::getenv("ZANDOWA_TRAY_LOG")) {
            if (data.uFlags & NIF_TIP) Log("tray tip", data.szTip, sizeof data.szTip);
            if (data.uFlags & NIF_INFO) {
                Log("tray notification", data.szInfoTitle, sizeof data.szInfoTitle);
                Log("tray notification text", data.szInfo, sizeof data.szInfo);
            }
        }
        // What is kept is the icon: a notification that has gone by is not
        // shown again with it.
        data.uFlags &= ~NIF_INFO;
        const auto key = std::make_pair(data.hWnd, data.uID);
        auto it = m_shown.find(key);
        if (dwMessage == NIM_ADD && bDone) {
            m_shown[key] = data;
        } else if (dwMessage == NIM_MODIFY && it != m_shown.end()) {
            // Kept even when the system refused it: the area may be gone
            // for the moment, and the icon comes back as last asked for.
            NOTIFYICONDATA& shown = it->second;
            if (data.uFlags & NIF_MESSAGE) shown.uCallbackMessage = data.uCallbackMessage;
            if (data.uFlags & NIF_ICON) shown.hIcon = data.hIcon;
            if (data.uFlags & NIF_TIP) std::memcpy(shown.szTip, data.szTip, sizeof shown.szTip);
            shown.uFlags |= data.uFlags;
        } else if (dwMessage == NIM_DELETE && it != m_shown.end()) {
            m_shown.erase(it);
        }
        return bDone;
    }

    void Restore(HWND hWnd) {
        for (auto it = m_shown.begin(); it != m_shown.end();) {
            if (!ui::IsWindow(it->first.first)) {
                it = m_shown.erase(it);
                continue;
            }
            if (it->first.first == hWnd) ui::NotifyIcon(NIM_ADD, it->second);
            ++it;
        }
    }

private:
    static void Log(const char* what, const CHAR* text, size_t size) {
        std::string s(text, strnlen(text, size));
        std::fprintf(stderr, "%s: %s\n", what, cp932::ToUtf8(s).c_str());
    }

    std::map<std::pair<HWND, UINT>, NOTIFYICONDATA> m_shown;
};

CRealTrayService& RealTrayService() {
    static CRealTrayService* service = new CRealTrayService;
    return *service;
}

}  // namespace

ITrayService& ui::SystemTrayService() { return RealTrayService(); }

void ui::RestoreTrayIcons(HWND hWnd) { RealTrayService().Restore(hWnd); }

ITrayService* AfxSetTrayService(ITrayService* pService) {
    ITrayService* pOld = &AfxGetTrayService();
    g_pService = pService;
    return pOld;
}

ITrayService& AfxGetTrayService() { return g_pService ? *g_pService : ui::SystemTrayService(); }

BOOL Shell_NotifyIcon(DWORD dwMessage, PNOTIFYICONDATA lpData) {
    return lpData ? AfxGetTrayService().NotifyIcon(dwMessage, *lpData) : FALSE;
}
