// The program's string table, texts in UTF-8.
#pragma once

#include "platform/base/Types.h"

// The string with that id, or null.
const char* FindStringResource(UINT id);
