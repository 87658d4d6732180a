// The program's icons as data: for each icon resource, its images (XPM lines).
#pragma once

#include "platform/base/Types.h"

struct IconImage { int size; const char* const* xpm; };   // XPM lines
struct IconResource { UINT id; const IconImage* images; int count; };
const IconResource* FindIconResource(UINT id);   // null when absent
