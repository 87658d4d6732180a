// Window timers. CWnd::SetTimer and KillTimer go through the timer service
// installed here. The real one runs on the toolkit's timers, so ticks come in
// every event loop, modal ones included; a test installs CManualTimerService
// to see which timers are armed and to fire them without waiting.
#pragma once

#include <map>
#include <optional>
#include <utility>

#include "platform/ui/Wnd.h"

class ITimerService {
public:
    virtual ~ITimerService() = default;
    // Arms the window's timer, or re-arms it with the new period when it is
    // armed already. Each tick sends WM_TIMER with the id to the window.
    virtual BOOL SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT nElapse) = 0;
    // FALSE when that timer was not armed.
    virtual BOOL KillTimer(HWND hWnd, UINT_PTR nIDEvent) = 0;
    // The period of an armed timer, as it was asked for.
    virtual std::optional<UINT> Period(HWND hWnd, UINT_PTR nIDEvent) const = 0;
    // Drops every timer of a window that is going away.
    virtual void KillAll(HWND hWnd) = 0;
};

// Installs a service (null restores the real one); returns the previous.
ITimerService* AfxSetTimerService(ITimerService* pService);
ITimerService& AfxGetTimerService();

// Keeps the armed timers in a table; nothing fires by itself.
class CManualTimerService : public ITimerService {
public:
    BOOL SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT nElapse) override;
    BOOL KillTimer(HWND hWnd, UINT_PTR nIDEvent) override;
    std::optional<UINT> Period(HWND hWnd, UINT_PTR nIDEvent) const override;
    void KillAll(HWND hWnd) override;

    // Delivers one tick of an armed timer as the real service would; FALSE
    // (and nothing sent) when the timer is not armed.
    BOOL Fire(HWND hWnd, UINT_PTR nIDEvent);

    std::map<std::pair<HWND, UINT_PTR>, UINT> m_armed;
};
