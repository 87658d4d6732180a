// The program's window resources in the layer's formats: dialog templates,
// the tray menu, the string table, icons and the version block. The program
// hands ProgramResources() to the layer before its first window.
#pragma once

#include "platform/ui/Resource.h"

extern const AfxResourceList<DialogTemplate> kProgramDialogs;
extern const AfxResourceList<MenuResource> kProgramMenus;
extern const AfxResourceList<IconResource> kProgramIcons;
extern const AfxResourceList<StringResource> kProgramStrings;
extern const VersionInfo kProgramVersion;

const AFX_RESOURCES& ProgramResources();

// The copyright line: the version block's LegalCopyright and the About box's
// third control say the same.
inline constexpr char kCopyrightLine[] = "Copyright (C) 2026";
