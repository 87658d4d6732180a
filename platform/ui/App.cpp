#include "platform/ui/App.h"

#include "platform/base/CodePage.h"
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

BOOL AfxLoadString(UINT nID, CString& rString) {
    const char* text = FindStringResource(nID);
    rString = text ? CString(cp932::FromUtf8(text)) : CString();
    return !rString.IsEmpty();
}
