#include "res/ui/Resources.h"

// Built once on first call, so the returned reference stays valid for the whole run.
const AFX_RESOURCES& ProgramResources() {
    static const AFX_RESOURCES resources = {kProgramDialogs, kProgramMenus, kProgramIcons, kProgramStrings,
                                            &kProgramVersion};
    return resources;
}
