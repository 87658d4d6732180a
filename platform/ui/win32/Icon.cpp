#include "platform/ui/Icon.h"

#include <cstdlib>
#include <map>
#include <stdexcept>
#include <vector>

#include "platform/ui/Resource.h"
#include "platform/ui/Xpm.h"
#include "platform/ui/win32/Win32.h"

namespace {

// The pixels of an XPM image, top row first, as 0xAARRGGBB; empty when the
// image cannot be read or is not square.
std::vector<DWORD> ReadXpm(const char* const* xpm, int& size) {
    ui::XpmImage image;
    try {
        image = ui::ReadXpm(xpm);
    } catch (const std::runtime_error&) {
        return {};
    }
    if (image.width != image.height) return {};
    size = image.width;
    return std::vector<DWORD>(image.pixels.begin(), image.pixels.end());
}

// An icon of the image's size: a 32-bit colour picture with its alpha, and
// the mask that the system draws it through where it has no alpha.
HICON MakeIcon(const IconImage& image) {
    int size = 0;
    std::vector<DWORD> pixels = ReadXpm(image.xpm, size);
    if (pixels.empty()) return nullptr;
    BITMAPV5HEADER bi = {};
    bi.bV5Size = sizeof bi;
    bi.bV5Width = size;
    bi.bV5Height = -size;
    bi.bV5Planes = 1;
    bi.bV5BitCount = 32;
    bi.bV5Compression = BI_BITFIELDS;
    bi.bV5RedMask = 0x00FF0000;
    bi.bV5GreenMask = 0x0000FF00;
    bi.bV5BlueMask = 0x000000FF;
    bi.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HDC hdc = GetDC(nullptr);
    HBITMAP color = CreateDIBSection(hdc, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, hdc);
    if (!color) return nullptr;
    std::copy(pixels.begin(), pixels.end(), static_cast<DWORD*>(bits));
    // One bit a pixel, rows padded to 16 bits: set where the picture is clear.
    const int stride = (size + 15) / 16 * 2;
    std::vector<BYTE> maskBits(static_cast<size_t>(stride * size), 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (!(pixels[static_cast<size_t>(y * size + x)] >> 24))
                maskBits[static_cast<size_t>(y * stride + x / 8)] |= static_cast<BYTE>(0x80 >> (x % 8));
    HBITMAP mask = CreateBitmap(size, size, 1, 1, maskBits.data());
    ICONINFO ii = {};
    ii.fIcon = TRUE;
    ii.hbmColor = color;
    ii.hbmMask = mask;
    HICON hIcon = CreateIconIndirect(&ii);
    DeleteObject(color);
    DeleteObject(mask);
    return hIcon;
}

// The image of the resource nearest to the size.
const IconImage* Nearest(const IconResource& res, int size) {
    const IconImage* best = nullptr;
    for (int i = 0; i < res.count; ++i)
        if (!best || std::abs(res.images[i].size - size) < std::abs(best->size - size)) best = &res.images[i];
    return best;
}

// The icons made so far, by resource id: the large one, and the small one
// (the same where the resource has only one image).
struct LoadedIcon {
    HICON big;
    HICON small;
};

std::map<UINT, LoadedIcon>& LoadedIcons() {
    static auto* icons = new std::map<UINT, LoadedIcon>;
    return *icons;
}

}  // namespace

HINSTANCE AfxGetResourceHandle() { return ui::Instance(); }

HICON LoadIcon(HINSTANCE hInstance, LPCTSTR lpIconName) {
    uintptr_t name = reinterpret_cast<uintptr_t>(lpIconName);
    if (hInstance != AfxGetResourceHandle() || name == 0 || name > 0xFFFF) return nullptr;
    UINT id = static_cast<UINT>(name);
    auto it = LoadedIcons().find(id);
    if (it != LoadedIcons().end()) return it->second.big;
    const IconResource* res = FindIconResource(id);
    if (!res || res->count == 0) return nullptr;
    const IconImage* big = Nearest(*res, 32);
    const IconImage* small = Nearest(*res, 16);
    LoadedIcon icon;
    icon.big = MakeIcon(*big);
    if (!icon.big) return nullptr;
    icon.small = small->size == 16 && small != big ? MakeIcon(*small) : nullptr;
    if (!icon.small) icon.small = icon.big;
    LoadedIcons()[id] = icon;
    return icon.big;
}

HICON ui::SmallIconOf(HICON hIcon) {
    for (const auto& entry : LoadedIcons())
        if (entry.second.big == hIcon) return entry.second.small;
    return hIcon;
}
