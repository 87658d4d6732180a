// The settings store as text: the regedit export format, parsed into a model
// and written back. Pure functions on strings, so the parser can be fed any
// bytes without touching the disk.
//
// Names and key paths in the model are UTF-8 as in the file; value data is
// the bytes the program handed over (text in code page 932). Blank lines are
// not kept (the writer puts one after every section); comments, unknown
// sections and lines the parser does not understand are kept in place.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/Types.h"

namespace regstore {

// Files larger than this count as damaged.
constexpr size_t kMaxFileBytes = 1024 * 1024;

// Indexes of the root keys, in the order of their names in kRootNames.
enum Root { kClassesRoot, kCurrentUser, kLocalMachine, kUsers, kCurrentConfig, kRootCount };
extern const char* const kRootNames[kRootCount];

struct Value {
    std::string name;  // empty: the key's default value, written as @
    DWORD type = 0;
    std::string data;
};

struct Line {
    bool bValue = false;
    Value value;           // when bValue
    std::string verbatim;  // otherwise: the line as read, without its line end
};

struct Section {
    bool bKnown = false;  // false: an unknown section, kept whole
    std::string header;   // the header line of an unknown section
    int root = 0;
    std::vector<std::string> path;  // components of the key path
    std::vector<Line> lines;
};

struct Store {
    std::vector<std::string> prelude;  // kept lines before the first section
    std::vector<Section> sections;
};

// Parses a whole file; nothing when the file is damaged: too large, without
// the header line, in broken UTF-16, or with a value line of a known form
// whose data does not parse.
std::optional<Store> Parse(const std::string& file);

// Writes the model as UTF-8 with LF line ends.
std::string Format(const Store& store);

// Key names and value names compare without regard to ASCII case.
bool SameName(const std::string& a, const std::string& b);

// Whether the key exists: it has a section, or a section lies below it.
bool KeyExists(const Store& store, int root, const std::vector<std::string>& path);

// Adds sections for the key and those of its parents that have none, after
// the last section; returns FALSE when the key existed already.
BOOL CreateKey(Store& store, int root, const std::vector<std::string>& path);

// The value of the key's own section(s); the last one of that name wins, as
// when the file is imported.
const Value* FindValue(const Store& store, int root, const std::vector<std::string>& path, const std::string& name);

// Replaces the value in place, or adds it to the key's first section (made,
// with its parents' sections, when the key has none).
void SetValue(Store& store, int root, const std::vector<std::string>& path, const Value& value);

}  // namespace regstore
