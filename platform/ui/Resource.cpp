/*
 * Looks up resources by id in the single table that AfxSetResources installs, scanning each list
 * linearly. With no table installed, every lookup gives null. When ids repeat, the earlier entry
 * wins.
 */
#include "platform/ui/Resource.h"

#include <cstring>

namespace {

const AFX_RESOURCES* g_pResources = nullptr;

// The pointer to member chooses which of the table's lists is searched, so one scan serves
// dialogs, menus, icons and strings.
template <typename T>
const T* FindById(AfxResourceList<T> AFX_RESOURCES::*list, UINT id) {
    if (!g_pResources) return nullptr;
    const AfxResourceList<T>& l = g_pResources->*list;
    for (int i = 0; i < l.count; ++i)
        if (l.items[i].id == id) return &l.items[i];
    return nullptr;
}

}  // namespace

const AFX_RESOURCES* AfxSetResources(const AFX_RESOURCES* pResources) {
    const AFX_RESOURCES* pOld = g_pResources;
    g_pResources = pResources;
    return pOld;
}

const DialogTemplate* FindDialogTemplate(UINT id) { return FindById(&AFX_RESOURCES::dialogs, id); }
const MenuResource* FindMenuResource(UINT id) { return FindById(&AFX_RESOURCES::menus, id); }
const IconResource* FindIconResource(UINT id) { return FindById(&AFX_RESOURCES::icons, id); }

// Take images of sizes 16, 32 and 48. For size 24, larger is 32 and smaller is 16, so
// kShrinkLarger picks 32 and kLargestWithin picks 16. For size 64, larger is null and falls back
// to largest, 48. For size 8, smaller is null and falls back to smallest, 16. For size 32, both
// rules pick 32. With no images, all four stay null.
const IconImage* PickIconImage(const IconResource& res, int size, IconFit fit) {
    const IconImage* larger = nullptr;   // the smallest at or above the size
    const IconImage* smaller = nullptr;  // the largest at or below it
    const IconImage* smallest = nullptr;
    const IconImage* largest = nullptr;
    for (const IconImage* image = res.images; image != res.images + res.count; ++image) {
        if (image->size >= size && (!larger || image->size < larger->size)) larger = image;
        if (image->size <= size && (!smaller || image->size > smaller->size)) smaller = image;
        if (!smallest || image->size < smallest->size) smallest = image;
        if (!largest || image->size > largest->size) largest = image;
    }
    // Any fit other than kShrinkLarger takes the smaller-or-smallest path.
    if (fit == IconFit::kShrinkLarger) return larger ? larger : largest;
    return smaller ? smaller : smallest;
}

const char* FindStringResource(UINT id) {
    const StringResource* s = FindById(&AFX_RESOURCES::strings, id);
    return s ? s->text : nullptr;
}

const VersionInfo* FindVersionInfo() { return g_pResources ? g_pResources->version : nullptr; }

const char* FindVersionString(const char* key) {
    const VersionInfo* v = FindVersionInfo();
    // Only the one string block is searched, and the first key equal byte for byte wins.
    for (int i = 0; v && i < v->count; ++i)
        if (std::strcmp(v->strings[i].key, key) == 0) return v->strings[i].value;
    return nullptr;
}
