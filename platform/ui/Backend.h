// What the layer's shared code asks of the backend that stands under it (one
// folder per system: qt/ on Linux). Private to platform/ui.
#pragma once

#include "platform/ui/Layout.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Tray.h"
#include "platform/ui/Wnd.h"

namespace ui {

// A window with no parent window (dialogs, the main window), or no window at
// all: commands to an object without a window are routed as a top-level
// window's are. FALSE for a control.
bool IsTopLevel(HWND hWnd);

// The base units of a dialog window's font; false when hWnd is no dialog.
bool GetDialogBaseUnits(HWND hWnd, BaseUnits& units);

// The system's own services, used while no test has installed another.
IModalPresenter& SystemModalPresenter();
ITimerService& SystemTimerService();
ITrayService& SystemTrayService();

// What the shared code does for the backend: drops the timers of a window
// that is going away.
void ForgetTimers(HWND hWnd);

}  // namespace ui
