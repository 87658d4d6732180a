// The check interval in seconds, kept in the settings store under
// HKEY_CLASSES_ROOT\Zandowa\config, value "sec"; 60 by default.
//
// Beside it, the comparison rules (engine/CompareRules.h): the REG_DWORD
// values "text" and "digits", 1 on and 0 off. A value that is missing or not
// a DWORD reads as off, so a store from before the rules reads as byte for
// byte. Loading them writes nothing; saving writes a rule that is off only
// where the store holds it already.
#pragma once

#include "engine/CompareRules.h"

int LoadInterval();
void SaveInterval(int nInterval);

CCompareRules LoadCompareRules();
void SaveCompareRules(const CCompareRules& rules);
