#include "platform/ui/Timer.h"

#include <algorithm>
#include <climits>

#include "platform/ui/Backend.h"

namespace {

// The shortest and the longest period a timer takes; a period outside is
// brought inside, as the system does.
const UINT kMinPeriod = USER_TIMER_MINIMUM;
const UINT kMaxPeriod = USER_TIMER_MAXIMUM;

// The system's window timers: ticks come as WM_TIMER through the window's
// procedure in every message loop, the modal loops of dialogs, message
// boxes and menus included. The table keeps the periods asked for.
class CRealTimerService : public ITimerService {
public:
    BOOL SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT nElapse) override {
        if (!hWnd || !::IsWindow(hWnd)) return FALSE;
        if (!::SetTimer(hWnd, nIDEvent, std::min(std::max(nElapse, kMinPeriod), kMaxPeriod), nullptr)) return FALSE;
        m_periods[{hWnd, nIDEvent}] = nElapse;
        return TRUE;
    }

    BOOL KillTimer(HWND hWnd, UINT_PTR nIDEvent) override {
        if (!m_periods.erase({hWnd, nIDEvent})) return FALSE;
        ::KillTimer(hWnd, nIDEvent);
        return TRUE;
    }

    std::optional<UINT> Period(HWND hWnd, UINT_PTR nIDEvent) const override {
        auto it = m_periods.find({hWnd, nIDEvent});
        if (it == m_periods.end()) return std::nullopt;
        return it->second;
    }

    void KillAll(HWND hWnd) override {
        for (auto it = m_periods.begin(); it != m_periods.end();) {
            if (it->first.first == hWnd) {
                ::KillTimer(hWnd, it->first.second);
                it = m_periods.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    std::map<std::pair<HWND, UINT_PTR>, UINT> m_periods;
};

}  // namespace

ITimerService& ui::SystemTimerService() {
    static CRealTimerService* service = new CRealTimerService;
    return *service;
}
