#include "platform/ui/App.h"

#include <string>

#include "platform/ui/Backend.h"
#include "platform/ui/win32/Shell.h"
#include "platform/ui/win32/Win32.h"

CString ui::GetModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    DWORD n;
    while ((n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) == path.size())
        path.resize(path.size() * 2);
    path.resize(n);
    // In UTF-16 no backslash is part of another character.
    for (wchar_t& c : path)
        if (c == L'\\') c = L'/';
    return FromWide(path.c_str());
}

BOOL ui::OpenDocument(LPCTSTR lpszPath) {
    const std::wstring path = ToWide(lpszPath);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           shell::OpenFile(path.c_str());
}

// The desktop's program for http and https is the browser. The system puts
// the address into the browser's command line between quotes ("%1"): a
// quote of the address's own, which a URL may not hold as it is, would end
// the argument there, so it goes percent-encoded, as a browser sends it.
BOOL ui::OpenUrl(LPCTSTR lpszUrl) {
    std::wstring url;
    for (wchar_t c : ToWide(lpszUrl)) {
        if (c == L'"')
            url += L"%22";
        else
            url += c;
    }
    return shell::OpenFile(url.c_str());
}

// The session's end comes as WM_ENDSESSION to the top-level windows (see
// the layer's window procedure).
int AfxWinMain(int, char**) {
    INITCOMMONCONTROLSEX icc = {};
    icc.dwSize = sizeof icc;
    // The program's manifest gets it version 6, whose buttons, edit boxes
    // and static texts are its own, in the desktop's visual style. Version 5
    // (the executable without its manifest) refuses the whole call for the
    // flag it does not know: then the list and the up-down control at least.
    icc.dwICC = ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_UPDOWN_CLASS;
    if (!InitCommonControlsEx(&icc)) {
        icc.dwICC = ICC_LISTVIEW_CLASSES | ICC_UPDOWN_CLASS;
        if (!InitCommonControlsEx(&icc)) InitCommonControls();
    }
    ui::NewSession();
    if (CWinApp* pApp = AfxGetApp()) pApp->InitInstance();
    ui::NewSession();
    return 0;
}
