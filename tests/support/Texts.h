// Texts as the tests compare them: the layer holds code page 932, the tests
// are written in UTF-8.
#pragma once

#include <string>

#include "platform/base/CodePage.h"
#include "platform/ui/Wnd.h"

namespace testkit {

inline std::string Cp(const std::string& utf8) { return cp932::FromUtf8(utf8); }
inline std::string Utf8(const std::string& cp932Bytes) { return cp932::ToUtf8(cp932Bytes); }

// A window's text in UTF-8; a missing window says so instead.
inline std::string TextOf(const CWnd* pWnd) {
    if (pWnd == nullptr) return "<no window>";
    CString text;
    pWnd->GetWindowText(text);
    return Utf8(text.Bytes());
}

// The text of a dialog's control, in UTF-8.
inline std::string TextOf(const CWnd& dlg, int nID) {
    CWnd* pItem = dlg.GetDlgItem(nID);
    return pItem ? TextOf(pItem) : "<no control " + std::to_string(nID) + ">";
}

}  // namespace testkit
