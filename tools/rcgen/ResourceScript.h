// A program's resource table as a resource script for the resource compiler:
// icons (each named by the file iconFile gives for its id), dialog templates,
// menus, the string table and the version block, all under the language Japanese. The script
// is ASCII: every other character of a text is a \x escape of its UTF-16
// code unit, so that no code page of the compiler comes into play.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/Resource.h"

std::string ResourceScript(const AFX_RESOURCES& resources, const std::function<std::string(UINT)>& iconFile);

// A UTF-8 text as a wide string literal of the script (L"..."). Throws
// std::runtime_error for a text that is not UTF-8.
std::string WideLiteral(const char* utf8);

// The table's contents as lines of text, which a test of the compiled
// resources reads as the truth to compare with (see main.cpp).
std::string ResourceListing(const AFX_RESOURCES& resources);

// The application manifest (the file named, beside the script) as the
// resource the loader reads for the process: type RT_MANIFEST, id 1, under no
// language.
std::string ManifestScript(const std::string& file);
// Its listing line: the manifest's text as one field.
std::string ManifestListing(const std::string& manifest);
