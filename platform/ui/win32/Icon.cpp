#include "platform/ui/Icon.h"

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

// The icons made so far, one for each image; and the resource id of each
// handle that LoadIcon gave or IconForDpi made.
std::map<const IconImage*, HICON>& MadeIcons() {
    static auto* icons = new std::map<const IconImage*, HICON>;
    return *icons;
}

std::map<HICON, UINT>& IconIds() {
    static auto* ids = new std::map<HICON, UINT>;
    return *ids;
}

HICON IconOfSize(UINT id, int size) {
    const IconResource* res = FindIconResource(id);
    const IconImage* image = res ? PickIconImage(*res, size, IconFit::kShrinkLarger) : nullptr;
    if (!image) return nullptr;
    auto it = MadeIcons().find(image);
    if (it != MadeIcons().end()) return it->second;
    HICON hIcon = MakeIcon(*image);
    if (!hIcon) return nullptr;
    MadeIcons()[image] = hIcon;
    IconIds()[hIcon] = id;
    return hIcon;
}

}  // namespace

HINSTANCE AfxGetResourceHandle() { return ui::Instance(); }

// The big image at the system's DPI stands for the icon: the other sizes
// are found from it where one is shown.
HICON LoadIcon(HINSTANCE hInstance, LPCTSTR lpIconName) {
    uintptr_t name = reinterpret_cast<uintptr_t>(lpIconName);
    if (hInstance != AfxGetResourceHandle() || name == 0 || name > 0xFFFF) return nullptr;
    return IconOfSize(static_cast<UINT>(name), ui::MetricForDpi(SM_CXICON, ui::SystemDpi()));
}

HICON ui::IconForDpi(HICON hIcon, UINT dpi, bool bSmall) {
    auto it = IconIds().find(hIcon);
    if (it == IconIds().end()) return hIcon;
    HICON hSized = IconOfSize(it->second, MetricForDpi(bSmall ? SM_CXSMICON : SM_CXICON, dpi));
    return hSized ? hSized : hIcon;
}

HICON ui::SmallIconOf(HICON hIcon) { return IconForDpi(hIcon, SystemDpi(), true); }
