#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "res/resource.h"
#include "res/ui/Resources.h"

// The test includes the XPM files itself, so it knows each array's real length
// and can tell a header that promises more lines than the file holds.
#include "res/icons/app_16.xpm"
#include "res/icons/app_20.xpm"
#include "res/icons/app_24.xpm"
#include "res/icons/app_256.xpm"
#include "res/icons/app_32.xpm"
#include "res/icons/app_40.xpm"
#include "res/icons/app_48.xpm"
#include "res/icons/app_64.xpm"
#include "res/icons/tray_error_16.xpm"
#include "res/icons/tray_error_20.xpm"
#include "res/icons/tray_error_22.xpm"
#include "res/icons/tray_error_24.xpm"
#include "res/icons/tray_error_32.xpm"
#include "res/icons/tray_error_40.xpm"
#include "res/icons/tray_error_48.xpm"
#include "res/icons/tray_error_64.xpm"
#include "res/icons/tray_normal_16.xpm"
#include "res/icons/tray_normal_20.xpm"
#include "res/icons/tray_normal_22.xpm"
#include "res/icons/tray_normal_24.xpm"
#include "res/icons/tray_normal_32.xpm"
#include "res/icons/tray_normal_40.xpm"
#include "res/icons/tray_normal_48.xpm"
#include "res/icons/tray_normal_64.xpm"
#include "res/icons/tray_updated_16.xpm"
#include "res/icons/tray_updated_20.xpm"
#include "res/icons/tray_updated_22.xpm"
#include "res/icons/tray_updated_24.xpm"
#include "res/icons/tray_updated_32.xpm"
#include "res/icons/tray_updated_40.xpm"
#include "res/icons/tray_updated_48.xpm"
#include "res/icons/tray_updated_64.xpm"

namespace {

struct XpmFile {
    const char* name;
    const char* const* lines;
    size_t count;
    int size;
};

template <size_t N>
XpmFile File(const char* name, const char* const (&lines)[N], int size) {
    return {name, lines, N, size};
}

struct ExpectedIcon {
    UINT id;
    std::vector<XpmFile> images;  // in the order the table must give them
};

const std::vector<ExpectedIcon>& Expected() {
    static const std::vector<ExpectedIcon> s_expected = {
        {IDI_APP,
         {File("app_256", app_256_xpm, 256), File("app_64", app_64_xpm, 64), File("app_48", app_48_xpm, 48),
          File("app_40", app_40_xpm, 40), File("app_32", app_32_xpm, 32), File("app_24", app_24_xpm, 24),
          File("app_20", app_20_xpm, 20), File("app_16", app_16_xpm, 16)}},
        {IDI_TRAY_NORMAL,
         {File("tray_normal_64", tray_normal_64_xpm, 64), File("tray_normal_48", tray_normal_48_xpm, 48),
          File("tray_normal_40", tray_normal_40_xpm, 40), File("tray_normal_32", tray_normal_32_xpm, 32),
          File("tray_normal_24", tray_normal_24_xpm, 24), File("tray_normal_22", tray_normal_22_xpm, 22),
          File("tray_normal_20", tray_normal_20_xpm, 20), File("tray_normal_16", tray_normal_16_xpm, 16)}},
        {IDI_TRAY_ERROR,
         {File("tray_error_64", tray_error_64_xpm, 64), File("tray_error_48", tray_error_48_xpm, 48),
          File("tray_error_40", tray_error_40_xpm, 40), File("tray_error_32", tray_error_32_xpm, 32),
          File("tray_error_24", tray_error_24_xpm, 24), File("tray_error_22", tray_error_22_xpm, 22),
          File("tray_error_20", tray_error_20_xpm, 20), File("tray_error_16", tray_error_16_xpm, 16)}},
        {IDI_TRAY_UPDATED,
         {File("tray_updated_64", tray_updated_64_xpm, 64), File("tray_updated_48", tray_updated_48_xpm, 48),
          File("tray_updated_40", tray_updated_40_xpm, 40), File("tray_updated_32", tray_updated_32_xpm, 32),
          File("tray_updated_24", tray_updated_24_xpm, 24), File("tray_updated_22", tray_updated_22_xpm, 22),
          File("tray_updated_20", tray_updated_20_xpm, 20), File("tray_updated_16", tray_updated_16_xpm, 16)}},
    };
    return s_expected;
}

// Pixel key to colour: "None" or "#RRGGBB".
using Colours = std::map<std::string, std::string>;

// Checks one XPM3 image against the rules the window layer and the icon theme rely
// on, and gives the colour of each pixel key for further checks.
void CheckXpm(const XpmFile& file, Colours& colours) {
    std::istringstream header(file.lines[0]);
    int width = 0, height = 0, ncolours = 0, cpp = 0;
    header >> width >> height >> ncolours >> cpp;
    EXPECT_FALSE(header.fail()) << "header \"" << file.lines[0] << "\"";
    EXPECT_EQ(file.size, width);
    EXPECT_EQ(file.size, height);
    EXPECT_GE(cpp, 1);
    EXPECT_LE(ncolours, 17) << "16 colours and transparency at most";
    ASSERT_FALSE(header.fail() || cpp < 1 || ncolours < 1 || height < 1);
    ASSERT_EQ(file.count, static_cast<size_t>(1 + ncolours + height)) << "lines in the array";

    static const std::regex s_colourValue("None|#[0-9A-Fa-f]{6}");
    for (int i = 0; i < ncolours; ++i) {
        std::string line = file.lines[1 + i];
        SCOPED_TRACE("colour line \"" + line + "\"");
        ASSERT_GT(line.size(), static_cast<size_t>(cpp));
        std::string key = line.substr(0, cpp);
        std::istringstream rest(line.substr(cpp));
        std::string context, value;
        while (rest >> context >> value) {
            if (context == "c") break;
            value.clear();
        }
        EXPECT_TRUE(std::regex_match(value, s_colourValue)) << "colour \"" << value << "\"";
        EXPECT_TRUE(colours.emplace(key, value).second) << "key \"" << key << "\" declared twice";
    }
    std::set<std::string> values;
    for (const auto& [key, value] : colours) values.insert(value);
    EXPECT_EQ(colours.size(), values.size()) << "two keys for one colour";
    EXPECT_LE(values.size() - values.count("None"), 16u);

    for (int y = 0; y < height; ++y) {
        std::string row = file.lines[1 + ncolours + y];
        EXPECT_EQ(static_cast<size_t>(width * cpp), row.size()) << "row " << y;
        for (size_t x = 0; x + cpp <= row.size(); x += cpp) {
            EXPECT_TRUE(colours.count(row.substr(x, cpp)))
                << "row " << y << " column " << x / cpp << " uses undeclared \"" << row.substr(x, cpp) << "\"";
        }
    }
}

// For an image of one character a pixel.
std::string PixelColour(const XpmFile& file, const Colours& colours, int x, int y) {
    auto it = colours.find(std::string(1, file.lines[1 + colours.size() + y][x]));
    return it == colours.end() ? std::string() : it->second;
}

TEST(IconsTest, EveryImageIsWellFormedXpm) {
    for (const ExpectedIcon& icon : Expected()) {
        for (const XpmFile& file : icon.images) {
            SCOPED_TRACE(file.name);
            Colours colours;
            CheckXpm(file, colours);
        }
    }
}

TEST(IconsTest, TableGivesEachIconItsImagesLargestFirst) {
    for (const ExpectedIcon& icon : Expected()) {
        SCOPED_TRACE("icon " + std::to_string(icon.id));
        const IconResource* resource = FindIconResource(icon.id);
        ASSERT_NE(nullptr, resource);
        EXPECT_EQ(icon.id, resource->id);
        ASSERT_EQ(static_cast<int>(icon.images.size()), resource->count);
        for (int i = 0; i < resource->count; ++i) {
            const XpmFile& file = icon.images[i];
            SCOPED_TRACE(file.name);
            EXPECT_EQ(file.size, resource->images[i].size);
            for (size_t line = 0; line < file.count; ++line) {
                ASSERT_STREQ(file.lines[line], resource->images[i].xpm[line]) << "line " << line;
            }
        }
    }
}

TEST(IconsTest, AbsentIdsFindNothing) {
    for (UINT id : {0u, 1u, 101u, 127u, 129u, 134u, 138u}) {
        EXPECT_EQ(nullptr, FindIconResource(id)) << id;
    }
}

// A tray icon is a disc at every size: its corners must be transparent, or
// the tray shows a square.
TEST(IconsTest, TrayIconsAreDiscsOnTransparency) {
    for (const ExpectedIcon& icon : Expected()) {
        if (icon.id == IDI_APP) continue;
        for (const XpmFile& file : icon.images) {
            SCOPED_TRACE(file.name);
            Colours colours;
            CheckXpm(file, colours);
            ASSERT_FALSE(HasFatalFailure());
            int last = file.size - 1;
            for (auto [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}}) {
                EXPECT_EQ("None", PixelColour(file, colours, x, y)) << x << "," << y;
            }
            EXPECT_NE("None", PixelColour(file, colours, file.size / 2, 2));
        }
    }
}

// The sizes the desktops ask for at 100, 125, 150 and 200 %, for the tray
// also the X trays' 22, and Explorer's largest for the program: each icon
// has a picture of every size it is shown at, so no system has to stretch
// one.
TEST(IconsTest, EachIconHasEverySizeTheDesktopsAskFor) {
    const std::vector<int> app = {256, 64, 48, 40, 32, 24, 20, 16};
    const std::vector<int> tray = {64, 48, 40, 32, 24, 22, 20, 16};
    for (const ExpectedIcon& icon : Expected()) {
        std::vector<int> sizes;
        for (const XpmFile& file : icon.images) sizes.push_back(file.size);
        EXPECT_EQ(icon.id == IDI_APP ? app : tray, sizes) << "icon " << icon.id;
    }
}

// The pixels of an image, top row first, as their colour values.
std::vector<std::string> Pixels(const XpmFile& file) {
    Colours colours;
    CheckXpm(file, colours);
    std::vector<std::string> pixels;
    for (int y = 0; y < file.size; ++y)
        for (int x = 0; x < file.size; ++x) pixels.push_back(PixelColour(file, colours, x, y));
    return pixels;
}

// Each size is drawn on its own grid, not a smaller picture enlarged: the
// enlargement of a smaller size by repeating its pixels (what a loader does
// when it has no picture of the size) must leave a real part of the picture
// different. Of the drawings, the tray's 16 and 32 differ least, in about 6 % of
// the pixels (flat areas grow with the size, their edges less); an
// enlargement differs in none.
TEST(IconsTest, EverySizeIsADrawingOfItsOwn) {
    for (const ExpectedIcon& icon : Expected()) {
        for (const XpmFile& large : icon.images) {
            const std::vector<std::string> drawn = Pixels(large);
            for (const XpmFile& small : icon.images) {
                if (small.size >= large.size) continue;
                SCOPED_TRACE(std::string(small.name) + " enlarged to " + large.name);
                const std::vector<std::string> enlarged = Pixels(small);
                int n = large.size, m = small.size, differ = 0;
                for (int y = 0; y < n; ++y)
                    for (int x = 0; x < n; ++x) differ += drawn[y * n + x] != enlarged[(y * m / n) * m + x * m / n];
                EXPECT_GT(differ, n * n * 3 / 100) << differ << " of " << n * n << " pixels differ";
            }
        }
    }
}

// The pictures are one design: at every size the tray's states differ only
// in their colour and letter, so the disc's outline is the same at a size.
TEST(IconsTest, TrayStatesShareTheirOutlineAtEachSize) {
    const std::vector<ExpectedIcon>& icons = Expected();
    for (size_t k = 0; k < icons[1].images.size(); ++k) {
        std::vector<std::vector<bool>> clear;
        for (size_t i = 1; i < icons.size(); ++i) {
            std::vector<bool> mask;
            for (const std::string& p : Pixels(icons[i].images[k])) mask.push_back(p == "None");
            clear.push_back(mask);
        }
        SCOPED_TRACE(icons[1].images[k].name);
        EXPECT_EQ(clear[0], clear[1]);
        EXPECT_EQ(clear[0], clear[2]);
    }
}

}  // namespace
