/*
 * Implements CEdit's limit and selection calls on the EditBox behind m_hWnd; each does nothing, or
 * answers 0, when the handle is not an EditBox.
 */
#include "platform/ui/Controls.h"
#include "platform/ui/qt/Handle.h"
#include "platform/ui/qt/Widgets.h"

namespace {

ui::EditBox* EditOf(HWND hWnd) { return dynamic_cast<ui::EditBox*>(WidgetOf(hWnd)); }

}  // namespace

void CEdit::LimitText(int nChars) {
    if (ui::EditBox* e = EditOf(m_hWnd)) e->SetByteLimit(nChars > 0 ? nChars : 0);
}

UINT CEdit::GetLimitText() const {
    ui::EditBox* e = EditOf(m_hWnd);
    if (!e) return 0;
    return e->ByteLimit() > 0 ? static_cast<UINT>(e->ByteLimit()) : 0x7FFFFFFE;
}

void CEdit::SetSel(int nStartChar, int nEndChar) {
    ui::EditBox* e = EditOf(m_hWnd);
    if (!e) return;
    if (nStartChar < 0) {
        e->deselect();
        return;
    }
    // A negative end selects to the end: SetSel(2, -1) on "hello" selects "llo".
    int end = nEndChar < 0 ? e->text().size() : nEndChar;
    e->setSelection(nStartChar, end - nStartChar);
}
