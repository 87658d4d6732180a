#include "platform/ui/App.h"

#include <string>

#include "platform/ui/AfxTexts.h"
#include "platform/ui/Backend.h"
#include "platform/ui/win32/Shell.h"
#include "platform/ui/win32/Win32.h"

namespace {

std::wstring HelpFilePath() {
    std::wstring path(MAX_PATH, L'\0');
    DWORD n;
    while ((n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) == path.size())
        path.resize(path.size() * 2);
    path.resize(n);
    size_t dot = path.find_last_of(L'.');
    size_t slash = path.find_last_of(L"\\/");
    if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash + 1)) path.resize(dot);
    return path + L".HLP";
}

}  // namespace

void CWinApp::OnHelp() {
    std::wstring path = HelpFilePath();
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
        ui::shell::OpenFile(path.c_str()))
        return;
    AfxMessageBox(TXT_AFX_HELP_FAILED, MB_ICONEXCLAMATION | MB_OK);
}

// The session's end comes as WM_ENDSESSION to the top-level windows (see
// the layer's window procedure).
int AfxWinMain(int, char**) {
    INITCOMMONCONTROLSEX icc = {};
    icc.dwSize = sizeof icc;
    // Only the classes every version of the common controls knows: without
    // a manifest the program gets version 5, which refuses the whole call
    // for a flag it does not know, and the list and the up-down control
    // would have no class.
    icc.dwICC = ICC_LISTVIEW_CLASSES | ICC_UPDOWN_CLASS;
    if (!InitCommonControlsEx(&icc)) InitCommonControls();
    ui::NewSession();
    if (CWinApp* pApp = AfxGetApp()) pApp->InitInstance();
    ui::NewSession();
    return 0;
}
