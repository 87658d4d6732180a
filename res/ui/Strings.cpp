#include "res/ui/Strings.h"

#include "res/resource.h"

namespace {

struct StringResource {
    UINT id;
    const char* text;
};

const StringResource s_strings[] = {
    {IDS_ABOUT_ITEM, "Pelkin のﾊﾞｰｼﾞｮﾝ情報(&A)..."},
};

}  // namespace

const char* FindStringResource(UINT id) {
    for (const StringResource& s : s_strings)
        if (s.id == id) return s.text;
    return nullptr;
}
