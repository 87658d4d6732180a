// Window styles, control styles and the records of owner drawing and of the
// report list, with their usual values (platform/ui/WinDef.h gives them, the
// system's on Windows). Free of the toolkit, so the dialog templates of res/
// can be written with them.
#pragma once

#include "platform/ui/Wnd.h"
