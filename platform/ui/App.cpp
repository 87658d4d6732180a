#include "platform/ui/App.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "platform/base/CodePage.h"
#include "platform/ui/AfxTexts.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Resource.h"

namespace {

CWinApp* g_pApp = nullptr;

}  // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp() { g_pApp = this; }

CWinApp::~CWinApp() {
    if (g_pApp == this) g_pApp = nullptr;
}

CWinApp* AfxGetApp() { return g_pApp; }

BOOL CWinApp::InitInstance() { return TRUE; }

HICON CWinApp::LoadIcon(UINT nIDResource) const {
    return ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource));
}

namespace {

// The executable's path without its extension: the base of its name and of
// its help file's. '/' is never a second byte in code page 932.
std::string ModuleBase() {
    std::string path = ui::GetModulePath().Bytes();
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    if (dot != std::string::npos && dot > start) path.resize(dot);
    return path;
}

}  // namespace

CString AfxGetAppName() {
    const std::string base = ModuleBase();
    const size_t slash = base.find_last_of('/');
    return CString(slash == std::string::npos ? base : base.substr(slash + 1));
}

// There is no help file; should one stand beside the executable, the
// desktop opens it.
void CWinApp::OnHelp() {
    if (ui::OpenDocument(CString(ModuleBase() + ".HLP"))) return;
    AfxMessageBox(TXT_AFX_HELP_FAILED, MB_ICONEXCLAMATION | MB_OK);
}

BOOL AfxIsWebAddress(LPCTSTR lpszUrl) {
    if (!lpszUrl) return FALSE;
    const std::string url = lpszUrl;
    size_t rest = 0;
    for (const char* scheme : {"http://", "https://"}) {
        const size_t n = std::strlen(scheme);
        if (url.size() > n && std::equal(scheme, scheme + n, url.begin(), [](char a, char b) {
                return a == std::tolower(static_cast<unsigned char>(b));
            }))
            rest = n;
    }
    // No byte of a double-byte character is a control character.
    return rest > 0 && std::none_of(url.begin(), url.end(), [](char c) {
               const auto b = static_cast<unsigned char>(c);
               return b < 0x20 || b == 0x7F;
           });
}

BOOL AfxOpenWebPage(LPCTSTR lpszUrl) { return AfxIsWebAddress(lpszUrl) && ui::OpenUrl(lpszUrl); }

BOOL AfxLoadString(UINT nID, CString& rString) {
    const char* text = FindStringResource(nID);
    rString = text ? CString(cp932::FromUtf8(text)) : CString();
    return !rString.IsEmpty();
}
