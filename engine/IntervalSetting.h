// The check interval in seconds, kept in the settings store under
// HKEY_CLASSES_ROOT\Zandowa\config, value "sec"; 60 by default.
#pragma once

int LoadInterval();
void SaveInterval(int nInterval);
