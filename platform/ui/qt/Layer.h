// Hooks between the parts of the window layer. Private to platform/ui.
#pragma once

#include "platform/ui/Wnd.h"

namespace ui {

// The layer's keyboard and mouse shortcuts for every window it created: F1
// sends ID_HELP, Alt+Space and a right click on a top-level window's
// background open the system menu. Installed once, with the first window.
void InstallEventFilter();

}  // namespace ui
