#include "platform/ui/Timer.h"

#include <QTimer>
#include <climits>
#include <memory>

#include "platform/ui/Backend.h"
#include "platform/ui/qt/Handle.h"

namespace {

// The shortest and the longest period a timer takes; a period outside is
// brought inside, as the system's timers do.
const UINT kMinPeriod = 10;
const UINT kMaxPeriod = INT_MAX;

struct DeleteLater {
    void operator()(QTimer* t) const { t->deleteLater(); }
};

class CRealTimerService : public ITimerService {
public:
    BOOL SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT nElapse) override {
        if (!IsLiveHandle(hWnd)) return FALSE;
        Entry& e = m_timers[{hWnd, nIDEvent}];
        if (!e.timer) {
            e.timer.reset(new QTimer);
            QObject::connect(e.timer.get(), &QTimer::timeout,
                             [hWnd, nIDEvent] { ::SendMessage(hWnd, WM_TIMER, nIDEvent, 0); });
        }
        e.period = nElapse;
        e.timer->start(static_cast<int>(std::min(std::max(nElapse, kMinPeriod), kMaxPeriod)));
        return TRUE;
    }

    // The timer object stays until its window goes: the handler that kills
    // a timer usually runs inside that timer's own tick.
    BOOL KillTimer(HWND hWnd, UINT_PTR nIDEvent) override {
        auto it = m_timers.find({hWnd, nIDEvent});
        if (it == m_timers.end() || !it->second.timer->isActive()) return FALSE;
        it->second.timer->stop();
        return TRUE;
    }

    std::optional<UINT> Period(HWND hWnd, UINT_PTR nIDEvent) const override {
        auto it = m_timers.find({hWnd, nIDEvent});
        if (it == m_timers.end() || !it->second.timer->isActive()) return std::nullopt;
        return it->second.period;
    }

    void KillAll(HWND hWnd) override {
        for (auto it = m_timers.begin(); it != m_timers.end();) {
            if (it->first.first == hWnd) {
                it->second.timer->stop();
                it = m_timers.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    struct Entry {
        std::unique_ptr<QTimer, DeleteLater> timer;
        UINT period = 0;
    };
    std::map<std::pair<HWND, UINT_PTR>, Entry> m_timers;
};

}  // namespace

ITimerService& ui::SystemTimerService() {
    static CRealTimerService* service = new CRealTimerService;
    return *service;
}
