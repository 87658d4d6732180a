/*
 * Turns an XPM image given as an array of C strings into its width, height and a top-down vector
 * of 32-bit pixels. ReadXpm reads the four header numbers, maps each key of cpp characters to a
 * pixel through Colour, and then looks up every key of every row in that map. Any input it cannot
 * read ends in Fail, which throws std::runtime_error.
 */
#include "platform/ui/Xpm.h"

#include <cctype>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error("XPM image: " + what); }

// The pixel of a colour value.
uint32_t Colour(const std::string& value) {
    // None becomes 0, the fully transparent pixel.
    if (value == "None") return 0;
    bool bHex = value.size() == 7 && value[0] == '#';
    for (size_t i = 1; bHex && i < value.size(); ++i) bHex = std::isxdigit(static_cast<unsigned char>(value[i]));
    if (!bHex) Fail("colour \"" + value + "\" (only #RRGGBB and None)");
    // "#FF8000" gives 0xFF8000 from its hex digits, and the added opaque alpha makes 0xFFFF8000.
    return 0xFF000000U | static_cast<uint32_t>(std::stoul(value.substr(1), nullptr, 16));
}

}  // namespace

ui::XpmImage ui::ReadXpm(const char* const* lines) {
    if (!lines) Fail("none");
    std::istringstream header(lines[0]);
    int width = 0, height = 0, ncolours = 0, cpp = 0;
    // A header "16 16 2 1" means width 16, height 16, two colour lines and one character per
    // pixel.
    header >> width >> height >> ncolours >> cpp;
    if (header.fail() || width < 1 || height < 1 || ncolours < 1 || cpp < 1)
        Fail("header \"" + std::string(lines[0]) + "\"");
    const size_t keyLength = static_cast<size_t>(cpp);

    std::map<std::string, uint32_t> colours;
    for (int i = 0; i < ncolours; ++i) {
        // Colour lines follow the header directly, so the pixel rows start at 1 + ncolours.
        const std::string line = lines[1 + i];
        if (line.size() <= keyLength) Fail("colour line \"" + line + "\"");
        // The first colour for a colour display ("c"); the other contexts
        // are for displays the layer never draws on.
        std::istringstream rest(line.substr(keyLength));
        std::string context, value;
        while (rest >> context >> value && context != "c") value.clear();
        // A key declared twice keeps the colour of its last line.
        colours[line.substr(0, keyLength)] = Colour(value);
    }

    XpmImage image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y) {
        const std::string row = lines[1 + ncolours + y];
        // Width 16 with two-character keys needs exactly 32 characters.
        if (row.size() != static_cast<size_t>(width) * keyLength)
            Fail("row " + std::to_string(y) + " of the wrong length");
        for (size_t x = 0; x < static_cast<size_t>(width); ++x) {
            auto it = colours.find(row.substr(x * keyLength, keyLength));
            if (it == colours.end()) Fail("row " + std::to_string(y) + " uses an undeclared colour");
            image.pixels.push_back(it->second);
        }
    }
    return image;
}
