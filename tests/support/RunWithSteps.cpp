#include <deque>
#include <utility>

#include "platform/ui/Modal.h"
#include "tests/support/TestWindow.h"

namespace testkit {

namespace {

// The real presenter's loop delivers timer ticks to every window, so a
// window of the test's own plays the steps from inside it.
class CStepper : public CWnd {
public:
    static constexpr UINT_PTR kStep = 1;
    static constexpr UINT_PTR kGuard = 2;

    CDialog* m_pDlg = nullptr;
    std::deque<DialogStep> m_steps;

    void OnTimer(UINT nIDEvent) {
        KillTimer(nIDEvent);
        if (nIDEvent == kGuard) {
            if (!m_pDlg->IsModalEnded()) m_pDlg->EndDialog(-2);
        } else if (nIDEvent == kStep && !m_steps.empty()) {
            DialogStep step = std::move(m_steps.front());
            m_steps.pop_front();
            step(*m_pDlg);
            if (!m_steps.empty()) SetTimer(kStep, 1);
        }
    }
    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(CStepper, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()
// clang-format on

}  // namespace

INT_PTR RunWithSteps(CDialog& dlg, std::vector<DialogStep> steps) {
    AfxSetModalPresenter(nullptr);
    Window<CStepper> stepper;
    stepper.wnd().m_pDlg = &dlg;
    stepper.wnd().m_steps.assign(steps.begin(), steps.end());
    stepper.wnd().SetTimer(CStepper::kStep, 1);
    stepper.wnd().SetTimer(CStepper::kGuard, 10000);
    return dlg.DoModal();
}

}  // namespace testkit
