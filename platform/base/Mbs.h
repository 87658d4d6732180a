// The C run time's multibyte comparison in code page 932: characters are
// compared as wholes, and a lead byte standing directly before the
// terminating NUL is not counted (it ends the text).
#pragma once

int _mbscmp(const unsigned char* s1, const unsigned char* s2);
int _mbscmp(const char* s1, const char* s2);
