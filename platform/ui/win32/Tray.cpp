#include "platform/ui/Tray.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "platform/base/CodePage.h"
#include "platform/ui/Backend.h"
#include "platform/ui/win32/Shell.h"
#include "platform/ui/win32/Win32.h"

namespace {

// The shell's notification area: it answers the calls as the layer says,
// and posts the callback message with the icon id and the mouse message
// itself. It keeps what each icon it added shows, for a notification area
// that starts again without them.
class CRealTrayService : public ITrayService {
public:
    BOOL NotifyIcon(DWORD dwMessage, const NOTIFYICONDATA& data) override {
        if (dwMessage == NIM_ADD && !::IsWindow(data.hWnd)) return FALSE;
        if ((data.uFlags & NIF_TIP) && std::getenv("ZANDOWA_TRAY_LOG"))
            std::fprintf(stderr, "tray tip: %s\n", cp932::ToUtf8(Tip(data)).c_str());
        const BOOL bDone = Call(dwMessage, data);
        const auto key = std::make_pair(data.hWnd, data.uID);
        auto it = m_shown.find(key);
        if (dwMessage == NIM_ADD && bDone) {
            m_shown[key] = data;
        } else if (dwMessage == NIM_MODIFY && it != m_shown.end()) {
            // Kept even when the shell refused it: the area may be gone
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
            if (!::IsWindow(it->first.first)) {
                it = m_shown.erase(it);
                continue;
            }
            if (it->first.first == hWnd) Call(NIM_ADD, it->second);
            ++it;
        }
    }

private:
    static std::string Tip(const NOTIFYICONDATA& data) {
        return std::string(data.szTip, strnlen(data.szTip, sizeof data.szTip));
    }
    static BOOL Call(DWORD dwMessage, const NOTIFYICONDATA& data) {
        return ui::shell::NotifyIcon(dwMessage, data.hWnd, data.uID, data.uFlags, data.uCallbackMessage,
                                     ui::SmallIconOf(data.hIcon), ui::ToWide(Tip(data).c_str()).c_str());
    }

    std::map<std::pair<HWND, UINT>, NOTIFYICONDATA> m_shown;
};

CRealTrayService& RealTrayService() {
    static CRealTrayService* service = new CRealTrayService;
    return *service;
}

}  // namespace

ITrayService& ui::SystemTrayService() { return RealTrayService(); }

UINT ui::TaskbarCreatedMessage() {
    static UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

void ui::RestoreTrayIcons(HWND hWnd) { RealTrayService().Restore(hWnd); }
