// The settings store's parser fed any bytes: it parses or refuses, and what
// it parses comes back the same after one more trip through the writer, so
// that a store the program rewrites never drifts or turns damaged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/registry/regfile/RegStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file(reinterpret_cast<const char*>(data), size);
    std::optional<regstore::Store> store = regstore::Parse(file);
    if (!store) return 0;
    const std::vector<std::string> key = {"Zandowa", "config"};
    const regstore::Value* pValue = regstore::FindValue(*store, regstore::kClassesRoot, key, "sec");
    const std::string once = regstore::Format(*store);
    std::optional<regstore::Store> again = regstore::Parse(once);
    if (!again || regstore::Format(*again) != once) std::abort();
    // The value the program reads is the same after the trip.
    const regstore::Value* pAgain = regstore::FindValue(*again, regstore::kClassesRoot, key, "sec");
    if ((pValue == nullptr) != (pAgain == nullptr)) std::abort();
    if (pValue && (pValue->type != pAgain->type || pValue->data != pAgain->data)) std::abort();
    // A change made by the program survives the trip as well.
    regstore::Value sec;
    sec.name = "sec";
    sec.type = 4;
    sec.data = std::string("\x3c\0\0\0", 4);
    regstore::CreateKey(*again, regstore::kClassesRoot, key);
    regstore::SetValue(*again, regstore::kClassesRoot, key, sec);
    std::optional<regstore::Store> changed = regstore::Parse(regstore::Format(*again));
    if (!changed) std::abort();
    const regstore::Value* pSet = regstore::FindValue(*changed, regstore::kClassesRoot, key, "sec");
    if (!pSet || pSet->type != 4 || pSet->data != sec.data) std::abort();
    return 0;
}
