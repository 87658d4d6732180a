// The application object: runs the main window as a modal dialog; when that
// dialog ends, the program ends.
#pragma once

#include "platform/ui/App.h"

class CMonitorApp : public CWinApp {
public:
    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};
