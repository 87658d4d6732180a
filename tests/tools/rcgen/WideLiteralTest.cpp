#include <gtest/gtest.h>

#include <stdexcept>

#include "tools/rcgen/ResourceScript.h"

namespace {

// The resource compiler reads at most four hex digits after \x, so a letter
// that follows an escape must stay a letter.
TEST(WideLiteralTest, TextsBecomeAsciiLiterals) {
    struct Case {
        const char* utf8;
        const char* literal;
    } cases[] = {
        {"", "L\"\""},
        {"OK", "L\"OK\""},
        {"開く(&O)", "L\"\\x958b\\x304f(&O)\""},
        {"ｷｬﾝｾﾙ", "L\"\\xff77\\xff6c\\xff9d\\xff7e\\xff99\""},
        {"のabc", "L\"\\x306eabc\""},
        {"say \"hi\"", "L\"say \"\"hi\"\"\""},
        {"a\\b", "L\"a\\\\b\""},
        {"Open\tCtrl+O", "L\"Open\\x0009Ctrl+O\""},
        {"caf\xc3\xa9", "L\"caf\\x00e9\""},
        {"\xf0\x9f\x98\x80", "L\"\\xd83d\\xde00\""},  // beyond 16 bits: a surrogate pair
        {"~\x7f", "L\"~\\x007f\""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.literal, WideLiteral(c.utf8)) << c.utf8;
}

TEST(WideLiteralTest, TextThatIsNotUtf8IsRefused) {
    for (const char* bad : {"\x80", "a\xff", "\xe3\x81", "\xe3\x41\x41", "\x83\x65\x83\x58"}) {
        EXPECT_THROW(WideLiteral(bad), std::runtime_error) << bad;
    }
}

}  // namespace
