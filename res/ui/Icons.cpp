#include "res/ui/Icons.h"

// No pictures yet: every lookup finds nothing.
const IconResource* FindIconResource(UINT) { return nullptr; }
