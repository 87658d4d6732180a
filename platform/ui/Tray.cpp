#include "platform/ui/Tray.h"

#include "platform/ui/Backend.h"

namespace {

ITrayService* g_pService = nullptr;

}  // namespace

ITrayService* AfxSetTrayService(ITrayService* pService) {
    ITrayService* pOld = &AfxGetTrayService();
    g_pService = pService;
    return pOld;
}

ITrayService& AfxGetTrayService() { return g_pService ? *g_pService : ui::SystemTrayService(); }

BOOL Shell_NotifyIcon(DWORD dwMessage, PNOTIFYICONDATA lpData) {
    return lpData ? AfxGetTrayService().NotifyIcon(dwMessage, *lpData) : FALSE;
}
