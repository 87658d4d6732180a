#include "res/resource.h"
#include "res/ui/Resources.h"

namespace {

// A single entry: the About item's text, with its mnemonic.
const StringResource s_strings[] = {
    {IDS_ABOUT_ITEM, "Pelkin のﾊﾞｰｼﾞｮﾝ情報(&A)..."},
};

}  // namespace

const AfxResourceList<StringResource> kProgramStrings = AfxResources(s_strings);
