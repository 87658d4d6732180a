#include "platform/ui/Tray.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/CodePage.h"
#include "platform/ui/Backend.h"
#include "platform/ui/win32/Shell.h"
#include "platform/ui/win32/Win32.h"

namespace {

// The shell's notification area: it answers the calls as the layer says,
// and posts the callback message with the icon id and the mouse message
// itself.
class CRealTrayService : public ITrayService {
public:
    BOOL NotifyIcon(DWORD dwMessage, const NOTIFYICONDATA& data) override {
        if (dwMessage == NIM_ADD && !::IsWindow(data.hWnd)) return FALSE;
        std::string tip(data.szTip, strnlen(data.szTip, sizeof data.szTip));
        if ((data.uFlags & NIF_TIP) && std::getenv("ZANDOWA_TRAY_LOG"))
            std::fprintf(stderr, "tray tip: %s\n", cp932::ToUtf8(tip).c_str());
        return ui::shell::NotifyIcon(dwMessage, data.hWnd, data.uID, data.uFlags, data.uCallbackMessage,
                                     ui::SmallIconOf(data.hIcon), ui::ToWide(tip.c_str()).c_str());
    }
};

}  // namespace

ITrayService& ui::SystemTrayService() {
    static CRealTrayService* service = new CRealTrayService;
    return *service;
}
