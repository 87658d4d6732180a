#include "tools/rcgen/IconFile.h"

#include <cstdint>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

// A pixel: its colour as 0xRRGGBB, or transparent.
struct Pixel {
    bool transparent;
    uint32_t rgb;
};

struct Picture {
    int size = 0;
    std::vector<Pixel> pixels;  // rows from the top
};

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error("XPM image: " + what); }

Picture ReadXpm(const IconImage& image) {
    std::istringstream header(image.xpm[0]);
    int width = 0, height = 0, ncolours = 0, cpp = 0;
    header >> width >> height >> ncolours >> cpp;
    if (header.fail() || width != image.size || height != image.size || ncolours < 1 || cpp < 1)
        Fail("header \"" + std::string(image.xpm[0]) + "\" for a " + std::to_string(image.size) + " pixel image");

    std::map<std::string, Pixel> colours;
    for (int i = 0; i < ncolours; ++i) {
        std::string line = image.xpm[1 + i];
        if (line.size() <= static_cast<size_t>(cpp)) Fail("colour line \"" + line + "\"");
        std::istringstream rest(line.substr(cpp));
        std::string context, value;
        while (rest >> context >> value && context != "c") value.clear();
        Pixel pixel{true, 0};
        if (value.size() == 7 && value[0] == '#') {
            size_t end = 0;
            pixel = {false, static_cast<uint32_t>(std::stoul(value.substr(1), &end, 16))};
            if (end != 6) Fail("colour \"" + value + "\"");
        } else if (value != "None") {
            Fail("colour \"" + value + "\" (only #RRGGBB and None)");
        }
        colours[line.substr(0, cpp)] = pixel;
    }

    Picture picture;
    picture.size = image.size;
    for (int y = 0; y < height; ++y) {
        std::string row = image.xpm[1 + ncolours + y];
        if (row.size() != static_cast<size_t>(width * cpp)) Fail("row " + std::to_string(y) + " of the wrong length");
        for (int x = 0; x < width; ++x) {
            auto it = colours.find(row.substr(x * cpp, cpp));
            if (it == colours.end()) Fail("row " + std::to_string(y) + " uses an undeclared colour");
            picture.pixels.push_back(it->second);
        }
    }
    return picture;
}

void Put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Rows of a bitmap are padded to whole 32-bit words.
int RowBytes(int width, int bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

struct Bitmap {
    int bitsPerPixel;
    std::string bytes;  // BITMAPINFOHEADER, palette, colour bits, AND mask
};

Bitmap IconBitmap(const Picture& picture) {
    // Transparent pixels are black in the colour bits, so that the mask and
    // the colours together leave the screen as it was.
    std::vector<uint32_t> palette = {0x000000};
    std::map<uint32_t, int> index = {{0x000000, 0}};
    for (const Pixel& p : picture.pixels) {
        if (!p.transparent && index.emplace(p.rgb, static_cast<int>(palette.size())).second) palette.push_back(p.rgb);
    }
    if (palette.size() > 256) Fail("more than 256 colours");
    const int bpp = palette.size() <= 16 ? 4 : 8;
    const int n = picture.size;

    Bitmap bitmap{bpp, {}};
    std::string& out = bitmap.bytes;
    const int colourRow = RowBytes(n, bpp), maskRow = RowBytes(n, 1);
    Put32(out, 40);     // biSize
    Put32(out, n);      // biWidth
    Put32(out, 2 * n);  // biHeight: the colour bits and the mask
    Put16(out, 1);      // biPlanes
    Put16(out, bpp);
    Put32(out, 0);  // BI_RGB
    Put32(out, (colourRow + maskRow) * n);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);  // biClrUsed: the whole palette of the depth
    Put32(out, 0);
    for (int i = 0; i < (1 << bpp); ++i) {
        uint32_t rgb = i < static_cast<int>(palette.size()) ? palette[i] : 0;
        out += static_cast<char>(rgb & 0xFF);
        out += static_cast<char>((rgb >> 8) & 0xFF);
        out += static_cast<char>((rgb >> 16) & 0xFF);
        out += '\0';
    }
    for (int y = n - 1; y >= 0; --y) {
        std::string row(colourRow, '\0');
        for (int x = 0; x < n; ++x) {
            const Pixel& p = picture.pixels[y * n + x];
            int i = p.transparent ? 0 : index[p.rgb];
            if (bpp == 8)
                row[x] = static_cast<char>(i);
            else
                row[x / 2] = static_cast<char>(row[x / 2] | (x % 2 ? i : i << 4));
        }
        out += row;
    }
    for (int y = n - 1; y >= 0; --y) {
        std::string row(maskRow, '\0');
        for (int x = 0; x < n; ++x) {
            if (picture.pixels[y * n + x].transparent) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        }
        out += row;
    }
    return bitmap;
}

}  // namespace

std::string IconFileBytes(const IconResource& icon) {
    std::vector<Bitmap> bitmaps;
    std::vector<int> sizes;
    for (int i = 0; i < icon.count; ++i) {
        if (icon.images[i].size < 1 || icon.images[i].size > 256)
            Fail("size " + std::to_string(icon.images[i].size) + " of icon " + std::to_string(icon.id));
        bitmaps.push_back(IconBitmap(ReadXpm(icon.images[i])));
        sizes.push_back(icon.images[i].size);
    }

    std::string out;
    Put16(out, 0);  // reserved
    Put16(out, 1);  // an icon, not a cursor
    Put16(out, static_cast<uint32_t>(bitmaps.size()));
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(bitmaps.size());
    for (size_t i = 0; i < bitmaps.size(); ++i) {
        out += static_cast<char>(sizes[i] & 0xFF);  // 256 is written 0
        out += static_cast<char>(sizes[i] & 0xFF);
        out += static_cast<char>(bitmaps[i].bitsPerPixel == 4 ? 16 : 0);  // colours; 0 for 256
        out += '\0';
        Put16(out, 1);
        Put16(out, bitmaps[i].bitsPerPixel);
        Put32(out, static_cast<uint32_t>(bitmaps[i].bytes.size()));
        Put32(out, offset);
        offset += static_cast<uint32_t>(bitmaps[i].bytes.size());
    }
    for (const Bitmap& b : bitmaps) out += b.bytes;
    return out;
}
