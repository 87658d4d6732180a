// Icons of the program's resources. A handle is shared: loading the same id
// again gives the same handle, and nobody destroys it.
#pragma once

#include "platform/ui/Wnd.h"

// The module that holds the program's resources.
HINSTANCE AfxGetResourceHandle();

// The icon resource named by MAKEINTRESOURCE(id); null for an unknown id, a
// name that is not an integer id, or another module.
HICON LoadIcon(HINSTANCE hInstance, LPCTSTR lpIconName);
