/*
 * Routes window timers to an installed service or to the real one. It also implements a test
 * service that keeps armed timers in a map keyed by window and id, and fires them only on request.
 */
#include "platform/ui/Timer.h"

#include "platform/ui/Backend.h"

namespace {

ITimerService* g_pService = nullptr;

}  // namespace

ITimerService* AfxSetTimerService(ITimerService* pService) {
    ITimerService* pOld = &AfxGetTimerService();
    g_pService = pService;
    return pOld;
}

ITimerService& AfxGetTimerService() { return g_pService ? *g_pService : ui::SystemTimerService(); }

void ui::ForgetTimers(HWND hWnd) {
    // Both services are cleared, since a timer may have been armed through either, before or after
    // a test service was installed.
    ui::SystemTimerService().KillAll(hWnd);
    if (g_pService) g_pService->KillAll(hWnd);
}

BOOL CManualTimerService::SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT nElapse) {
    if (!IsWindow(hWnd)) return FALSE;
    // Assignment re-arms an existing entry with its new period, so each window and id pair holds
    // one entry.
    m_armed[{hWnd, nIDEvent}] = nElapse;
    return TRUE;
}

BOOL CManualTimerService::KillTimer(HWND hWnd, UINT_PTR nIDEvent) { return m_armed.erase({hWnd, nIDEvent}) != 0; }

std::optional<UINT> CManualTimerService::Period(HWND hWnd, UINT_PTR nIDEvent) const {
    auto it = m_armed.find({hWnd, nIDEvent});
    if (it == m_armed.end()) return std::nullopt;
    return it->second;
}

void CManualTimerService::KillAll(HWND hWnd) {
    // erase returns the next iterator, so the loop advances by itself only past entries it keeps.
    for (auto it = m_armed.begin(); it != m_armed.end();) it = it->first.first == hWnd ? m_armed.erase(it) : ++it;
}

BOOL CManualTimerService::Fire(HWND hWnd, UINT_PTR nIDEvent) {
    // A killed or never-armed timer sends nothing.
    if (!m_armed.count({hWnd, nIDEvent})) return FALSE;
    ::SendMessage(hWnd, WM_TIMER, nIDEvent, 0);
    return TRUE;
}
