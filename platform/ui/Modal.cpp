#include "platform/ui/Modal.h"

#include "platform/ui/Backend.h"

namespace {

IModalPresenter* s_pPresenter = nullptr;

}  // namespace

IModalPresenter* AfxSetModalPresenter(IModalPresenter* pPresenter) {
    IModalPresenter* pOld = &AfxGetModalPresenter();
    s_pPresenter = pPresenter;
    return pOld;
}

IModalPresenter& AfxGetModalPresenter() { return s_pPresenter ? *s_pPresenter : ui::SystemModalPresenter(); }
