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
#include "res/icons/app_32.xpm"
#include "res/icons/tray_error.xpm"
#include "res/icons/tray_normal.xpm"
#include "res/icons/tray_updated.xpm"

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
        {IDI_APP, {File("app_32", app_32_xpm, 32), File("app_16", app_16_xpm, 16)}},
        {IDI_TRAY_NORMAL, {File("tray_normal", tray_normal_xpm, 32)}},
        {IDI_TRAY_ERROR, {File("tray_error", tray_error_xpm, 32)}},
        {IDI_TRAY_UPDATED, {File("tray_updated", tray_updated_xpm, 32)}},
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

// A tray icon is a disc: its corners must be transparent, or the tray shows a square.
TEST(IconsTest, TrayIconsAreDiscsOnTransparency) {
    for (const ExpectedIcon& icon : Expected()) {
        if (icon.id == IDI_APP) continue;
        const XpmFile& file = icon.images[0];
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

}  // namespace
