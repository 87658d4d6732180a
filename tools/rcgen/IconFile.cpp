/*
 * Turns each image of an icon resource from XPM into a bitmap with a palette and an AND mask, then
 * packs the bitmaps behind an icon directory as the bytes of an .ico file. ReadImage parses a
 * picture and checks that it is as large as the table says. IconBitmap builds the header, palette,
 * colour rows and mask of one image. IconFileBytes checks each size, converts the images in table
 * order, writes the 6-byte header and one 16-byte directory entry per image with running offsets,
 * then appends the bitmaps in that same order.
 */
#include "tools/rcgen/IconFile.h"

#include <cstdint>
#include <map>
#include <stdexcept>
#include <vector>

#include "platform/ui/Xpm.h"

namespace {

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error("XPM image: " + what); }

// The image of one size, which the table says it is.
ui::XpmImage ReadImage(const IconImage& image) {
    ui::XpmImage picture = ui::ReadXpm(image.xpm);
    // The header must match the table's size in both width and height; on a mismatch the error
    // quotes the header line.
    if (picture.width != image.size || picture.height != image.size)
        Fail("header \"" + std::string(image.xpm[0]) + "\" for a " + std::to_string(image.size) + " pixel image");
    return picture;
}

// Only an alpha byte of zero counts as transparent; any nonzero alpha is drawn fully opaque.
bool Transparent(uint32_t pixel) { return !(pixel >> 24); }

// Values are written little-endian, low byte first.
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

Bitmap IconBitmap(const ui::XpmImage& picture) {
    // Transparent pixels are black in the colour bits, so that the mask and
    // the colours together leave the screen as it was.
    std::vector<uint32_t> palette = {0x000000};
    // Slot 0 is kept for black, so an opaque black pixel shares index 0 with the transparent
    // pixels.
    std::map<uint32_t, int> index = {{0x000000, 0}};
    for (uint32_t p : picture.pixels) {
        const uint32_t rgb = p & 0xFFFFFF;
        // emplace succeeds only for a colour not yet seen, so each new colour takes the next
        // palette index in first-seen order and duplicates add nothing.
        if (!Transparent(p) && index.emplace(rgb, static_cast<int>(palette.size())).second) palette.push_back(rgb);
    }
    if (palette.size() > 256) Fail("more than 256 colours");
    // Black counts toward the limit: 15 other colours give 16 entries and 4 bits a pixel, while 16
    // other colours give 17 entries and 8 bits.
    const int bpp = palette.size() <= 16 ? 4 : 8;
    const int n = picture.width;

    Bitmap bitmap{bpp, {}};
    std::string& out = bitmap.bytes;
    // A 16-pixel image at 4 bits gives colour rows of (64+31)/32*4 = 8 bytes and mask rows of
    // (16+31)/32*4 = 4 bytes.
    const int colourRow = RowBytes(n, bpp), maskRow = RowBytes(n, 1);
    Put32(out, 40);     // biSize
    Put32(out, n);      // biWidth
    Put32(out, 2 * n);  // biHeight: the colour bits and the mask
    Put16(out, 1);      // biPlanes
    Put16(out, bpp);
    Put32(out, 0);  // BI_RGB
    // biSizeImage: with the rows above, (8+4)*16 = 192 bytes.
    Put32(out, (colourRow + maskRow) * n);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);  // biClrUsed: the whole palette of the depth
    Put32(out, 0);
    // All 2^bpp entries are written, 16 or 256, because biClrUsed is 0. Unused entries are black,
    // and each entry is stored blue, green, red, then a zero byte.
    for (int i = 0; i < (1 << bpp); ++i) {
        uint32_t rgb = i < static_cast<int>(palette.size()) ? palette[i] : 0;
        out += static_cast<char>(rgb & 0xFF);
        out += static_cast<char>((rgb >> 8) & 0xFF);
        out += static_cast<char>((rgb >> 16) & 0xFF);
        out += '\0';
    }
    // Bottom-up: the picture's last row is written first.
    for (int y = n - 1; y >= 0; --y) {
        std::string row(colourRow, '\0');
        for (int x = 0; x < n; ++x) {
            const uint32_t p = picture.pixels[y * n + x];
            // Every opaque colour was inserted into index above, so this lookup always finds its
            // slot.
            int i = Transparent(p) ? 0 : index[p & 0xFFFFFF];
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
            // The leftmost pixel is the top bit of a byte: x = 9 sets 0x40 in byte 1.
            if (Transparent(picture.pixels[y * n + x])) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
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
        // The directory stores a size in one byte, so sizes run from 1 to 256, and 256 is written
        // as 0.
        if (icon.images[i].size < 1 || icon.images[i].size > 256)
            Fail("size " + std::to_string(icon.images[i].size) + " of icon " + std::to_string(icon.id));
        bitmaps.push_back(IconBitmap(ReadImage(icon.images[i])));
        sizes.push_back(icon.images[i].size);
    }

    std::string out;
    Put16(out, 0);  // reserved
    Put16(out, 1);  // an icon, not a cursor
    Put16(out, static_cast<uint32_t>(bitmaps.size()));
    // Image data starts after the header and directory: with two images, the first bitmap is at
    // offset 6 + 32 = 38.
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(bitmaps.size());
    for (size_t i = 0; i < bitmaps.size(); ++i) {
        out += static_cast<char>(sizes[i] & 0xFF);  // 256 is written 0
        out += static_cast<char>(sizes[i] & 0xFF);
        // The directory's colour count is 16 for a 4-bit image and 0 for an 8-bit one, meaning
        // 256.
        out += static_cast<char>(bitmaps[i].bitsPerPixel == 4 ? 16 : 0);  // colours; 0 for 256
        out += '\0';
        Put16(out, 1);
        Put16(out, bitmaps[i].bitsPerPixel);
        Put32(out, static_cast<uint32_t>(bitmaps[i].bytes.size()));
        Put32(out, offset);
        offset += static_cast<uint32_t>(bitmaps[i].bytes.size());
    }
    // Bitmaps are appended in directory order, so each offset written above points at its own
    // image.
    for (const Bitmap& b : bitmaps) out += b.bytes;
    return out;
}
