#include "platform/ui/Icon.h"

#include <cstdlib>
#include <map>
#include <memory>

#include "platform/ui/Resource.h"
#include "platform/ui/qt/Icon.h"

struct HICON__ {
    const IconResource* res;
    QIcon icon;  // made on first use: pictures need the application object
};

namespace {

char s_module;  // its address is the resource module's handle

std::map<UINT, std::unique_ptr<HICON__>>& LoadedIcons() {
    static auto* icons = new std::map<UINT, std::unique_ptr<HICON__>>;
    return *icons;
}

}  // namespace

HINSTANCE AfxGetResourceHandle() { return &s_module; }

HICON LoadIcon(HINSTANCE hInstance, LPCTSTR lpIconName) {
    uintptr_t name = reinterpret_cast<uintptr_t>(lpIconName);
    if (hInstance != AfxGetResourceHandle() || name == 0 || name > 0xFFFF) return nullptr;
    UINT id = static_cast<UINT>(name);
    auto& slot = LoadedIcons()[id];
    if (!slot) {
        const IconResource* res = FindIconResource(id);
        if (!res) {
            LoadedIcons().erase(id);
            return nullptr;
        }
        slot.reset(new HICON__{res, QIcon()});
    }
    return slot.get();
}

QIcon IconOf(HICON hIcon) {
    if (!hIcon) return QIcon();
    if (hIcon->icon.isNull())
        for (int i = 0; i < hIcon->res->count; ++i) hIcon->icon.addPixmap(QPixmap(hIcon->res->images[i].xpm));
    return hIcon->icon;
}

QPixmap IconPixmap(HICON hIcon, int size) {
    if (!hIcon) return QPixmap();
    const IconImage* best = nullptr;
    for (int i = 0; i < hIcon->res->count; ++i) {
        const IconImage& img = hIcon->res->images[i];
        if (!best || std::abs(img.size - size) < std::abs(best->size - size)) best = &img;
    }
    if (!best) return QPixmap();
    QPixmap pixmap(best->xpm);
    if (best->size != size) pixmap = pixmap.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return pixmap;
}
