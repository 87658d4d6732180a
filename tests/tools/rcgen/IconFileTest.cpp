/*
 * Checks that the icon writer turns XPM images into .ico bytes that a reader of the format
 * accepts. ReadIco parses those bytes on its own, checking the directory, the bitmap headers and
 * the sizes with EXPECTs as it goes, and decodes each image to pixels from the top left, with -1
 * where the mask is set. XpmPixels decodes the source XPM into the same form, so the two vectors
 * compare directly. The tests cover hand-made images, the program's own icons, and XPM sources the
 * writer must refuse.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "res/ui/Resources.h"
#include "tools/rcgen/IconFile.h"

namespace {

// Reads n bytes at offset at as a little-endian number, starting from the last byte: the bytes 01
// 02 with n 2 give 0x0201. at() throws on a string that is too short instead of reading past it.
uint32_t Le(const std::string& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b.at(at + i));
    return v;
}

// One image of an .ico file as a reader of the format sees it.
struct IcoImage {
    int size = 0;
    int bitsPerPixel = 0;
    int colourCount = 0;
    std::vector<int64_t> pixels;  // from the top left: 0xRRGGBB, or -1 where the mask is set
    // Stays true only while every masked pixel's colour index points at a palette entry of 0.
    bool transparentIsBlack = true;
};

std::vector<IcoImage> ReadIco(const std::string& b) {
    // The directory header: reserved 0, type 1 for an icon, then the image count at offset 4; the
    // 16-byte entries follow from offset 6.
    EXPECT_EQ(0u, Le(b, 0, 2));
    EXPECT_EQ(1u, Le(b, 2, 2)) << "an icon";
    std::vector<IcoImage> images;
    for (uint32_t i = 0; i < Le(b, 4, 2); ++i) {
        size_t entry = 6 + 16 * i;
        IcoImage image;
        // A byte for each side, where 0 stands for 256.
        image.size = static_cast<unsigned char>(b.at(entry));
        EXPECT_EQ(image.size, static_cast<unsigned char>(b.at(entry + 1)));
        if (image.size == 0) image.size = 256;
        image.colourCount = static_cast<unsigned char>(b.at(entry + 2));
        EXPECT_EQ(1u, Le(b, entry + 4, 2)) << "planes";
        image.bitsPerPixel = static_cast<int>(Le(b, entry + 6, 2));
        // Entry bytes 8 and 12 give the image's length and its offset from the start of the file.
        size_t bytes = Le(b, entry + 8, 4), at = Le(b, entry + 12, 4);
        EXPECT_LE(at + bytes, b.size());

        // A 40-byte bitmap header whose height counts the colour rows and the mask rows together,
        // hence 2n.
        EXPECT_EQ(40u, Le(b, at, 4));
        const int n = static_cast<int>(Le(b, at + 4, 4));
        EXPECT_EQ(image.size, n);
        EXPECT_EQ(2u * n, Le(b, at + 8, 4)) << "colours and mask";
        EXPECT_EQ(static_cast<uint32_t>(image.bitsPerPixel), Le(b, at + 14, 2));
        EXPECT_EQ(0u, Le(b, at + 16, 4)) << "uncompressed";
        const int bpp = image.bitsPerPixel;
        std::vector<uint32_t> palette;
        size_t p = at + 40;
        // The palette has 2^bpp four-byte entries; reading the low three bytes little-endian turns
        // their blue, green, red order into 0xRRGGBB.
        for (int k = 0; k < (1 << bpp); ++k, p += 4) palette.push_back(Le(b, p, 3));
        // Rows are padded to 32 bits: for n 3 at 4 bits a colour row is 12 bits, stored in 4
        // bytes, and the 3 mask bits also take 4 bytes.
        const size_t colourRow = (n * bpp + 31) / 32 * 4, maskRow = (n + 31) / 32 * 4;
        // For the ring: 40 + 16 * 4 + (4 + 4) * 3 = 128 bytes.
        EXPECT_EQ(40 + 4 * palette.size() + (colourRow + maskRow) * n, bytes);
        image.pixels.assign(n * n, 0);
        for (int y = 0; y < n; ++y) {
            // Rows are stored bottom-up, so image row y is stored row n-1-y; the mask rows follow
            // all the colour rows.
            size_t row = p + (n - 1 - y) * colourRow, mask = p + colourRow * n + (n - 1 - y) * maskRow;
            for (int x = 0; x < n; ++x) {
                unsigned byte = static_cast<unsigned char>(b.at(row + x * bpp / 8));
                // At 4 bits each byte holds two pixels: even x is the high nibble, odd x the low
                // one.
                unsigned index = bpp == 8 ? byte : (x % 2 ? byte & 0xF : byte >> 4);
                // Mask bits run from the high bit of each byte, one bit per pixel.
                bool masked = static_cast<unsigned char>(b.at(mask + x / 8)) & (0x80 >> (x % 8));
                image.pixels[y * n + x] = masked ? int64_t{-1} : int64_t{palette.at(index)};
                if (masked && palette.at(index) != 0) image.transparentIsBlack = false;
            }
        }
        images.push_back(image);
    }
    return images;
}

// The pixels an XPM image of one or two characters a pixel says.
std::vector<int64_t> XpmPixels(const char* const* xpm) {
    std::istringstream header(xpm[0]);
    int w = 0, h = 0, n = 0, cpp = 0;
    header >> w >> h >> n >> cpp;
    std::map<std::string, int64_t> colours;
    for (int i = 0; i < n; ++i) {
        std::string line = xpm[1 + i];
        std::string value = line.substr(line.rfind(' ') + 1);
        // The key is the first cpp characters of the line and the value is its last word: None
        // becomes -1, anything else has its first character dropped and is read as hex.
        colours[line.substr(0, cpp)] = value == "None" ? -1 : std::stoll(value.substr(1), nullptr, 16);
    }
    std::vector<int64_t> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels.push_back(colours.at(std::string(xpm[1 + n + y]).substr(x * cpp, cpp)));
    return pixels;
}

// 3 by 3: a ring of red around a transparent middle, one white corner; two
// characters a pixel.
const char* const kRing[] = {"3 3 3 2", "   c None", "rr c #FF0000", "ww c #ffffff", "rrrrww", "rr  rr", "rrrrrr"};
// 17 colours and no transparency: too many for a 16-colour palette.
const char* const kSeventeen[] = {"5 5 17 1",    "a c #000001", "b c #000002", "c c #000003", "d c #000004",
                                  "e c #000005", "f c #000006", "g c #000007", "h c #000008", "i c #000009",
                                  "j c #00000A", "k c #00000B", "l c #00000C", "m c #00000D", "n c #00000E",
                                  "o c #00000F", "p c #000010", "q c #000011", "abcde",       "fghij",
                                  "klmno",       "pqabc",       "defgh"};
// Sixteen colours besides black and transparency: black is kept for the
// transparent pixels, so this needs 8 bits too.
const char* const kSixteenAndNone[] = {"5 5 17 1",    ". c None",    "b c #000002", "c c #000003", "d c #000004",
                                       "e c #000005", "f c #000006", "g c #000007", "h c #000008", "i c #000009",
                                       "j c #00000A", "k c #00000B", "l c #00000C", "m c #00000D", "n c #00000E",
                                       "o c #00000F", "p c #000010", "q c #000011", ".bcde",       "fghij",
                                       "klmno",       "pq...",       "....."};

// The ring's colours fit 4 bits; seventeen colours need 8, and so do sixteen colours plus
// transparency, since black is kept for masked pixels. The colour count is 16 at 4 bits and 0 at 8
// bits, where 256 entries do not fit the entry's byte.
TEST(IconFileTest, ImagesKeepTheirPixelsMaskAndOrder) {
    struct Case {
        const char* name;
        std::vector<IconImage> images;
        std::vector<int> bitsPerPixel;
    } cases[] = {
        {"ring", {{3, kRing}}, {4}},
        {"seventeen colours", {{5, kSeventeen}}, {8}},
        {"sixteen colours and transparency", {{5, kSixteenAndNone}}, {8}},
        {"two sizes", {{5, kSeventeen}, {3, kRing}}, {8, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IconResource icon{1, c.images.data(), static_cast<int>(c.images.size())};
        // The ASSERT stops this case before the loop indexes images if the writer produced a
        // different number of them.
        std::vector<IcoImage> images = ReadIco(IconFileBytes(icon));
        ASSERT_EQ(c.images.size(), images.size());
        for (size_t i = 0; i < images.size(); ++i) {
            EXPECT_EQ(c.images[i].size, images[i].size);
            EXPECT_EQ(c.bitsPerPixel[i], images[i].bitsPerPixel);
            EXPECT_EQ(c.bitsPerPixel[i] == 4 ? 16 : 0, images[i].colourCount);
            EXPECT_EQ(XpmPixels(c.images[i].xpm), images[i].pixels);
            EXPECT_TRUE(images[i].transparentIsBlack);
        }
    }
}

// Every icon of the program must come out at 4 bits a pixel with the same pixels as its XPM, image
// by image in resource order.
TEST(IconFileTest, ProgramIconsAreSixteenColourImagesOfTheirXpm) {
    for (int i = 0; i < kProgramIcons.count; ++i) {
        const IconResource& icon = kProgramIcons.items[i];
        SCOPED_TRACE("icon " + std::to_string(icon.id));
        std::vector<IcoImage> images = ReadIco(IconFileBytes(icon));
        ASSERT_EQ(static_cast<size_t>(icon.count), images.size());
        for (int k = 0; k < icon.count; ++k) {
            EXPECT_EQ(icon.images[k].size, images[k].size);
            EXPECT_EQ(4, images[k].bitsPerPixel);
            EXPECT_EQ(XpmPixels(icon.images[k].xpm), images[k].pixels);
        }
    }
}

// Each case is a source the writer must reject with runtime_error: a size that disagrees with the
// XPM header, a pixel key missing from the table, a colour given by name, a row shorter than the
// width, and hex digits that are not hex.
TEST(IconFileTest, UnreadableImagesAreRefused) {
    const char* const wrongSize[] = {"2 2 1 1", ". c None", "..", ".."};
    const char* const undeclared[] = {"2 2 1 1", ". c None", "..", ".x"};
    const char* const named[] = {"2 2 2 1", ". c None", "r c red", "..", ".r"};
    const char* const shortRow[] = {"2 2 1 1", ". c None", "..", "."};
    const char* const badHex[] = {"2 2 2 1", ". c None", "r c #FF00GG", "..", ".r"};
    struct Case {
        const char* name;
        IconImage image;
    } cases[] = {
        {"header says 2, table 3", {3, wrongSize}},
        {"undeclared key", {2, undeclared}},
        {"named colour", {2, named}},
        {"short row", {2, shortRow}},
        {"bad hex", {2, badHex}},
    };
    for (const Case& c : cases) {
        IconResource icon{1, &c.image, 1};
        EXPECT_THROW(IconFileBytes(icon), std::runtime_error) << c.name;
    }
}

}  // namespace
