// Screens compared as text: a difference shows the rows of both, Japanese as
// the characters it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/expected_screens.h"

namespace {

// Tests the comparison that other screen tests use through EXPECT_PRED_FORMAT2. Here same_text is
// called directly with two labels and two values, so that a mismatch can be inspected as a result
// instead of failing the test. These two screens share their first row and differ in which item is
// marked, which gives both an unchanged row and changed ones to look for.
const std::string marked_ping = "ネトミル\n(*)PING\n( )TRACERT\n";
const std::string marked_tracert = "ネトミル\n( )PING\n(*)TRACERT\n";

// Covers both forms, a single text and a list of screens.
TEST(SameText, EqualTextsAndScreensPass) {
    EXPECT_TRUE(same_text("a", "b", marked_ping, marked_ping));
    EXPECT_TRUE(same_text("a", "b", std::vector<std::string>{marked_ping}, std::vector<std::string>{marked_ping}));
}

TEST(SameText, ADifferenceShowsTheRowsAsText) {
    const testing::AssertionResult result = same_text("drawn", "menu(1)", marked_ping, marked_tracert);
    ASSERT_FALSE(result);
    const std::string message = result.message();
    EXPECT_NE(message.find("drawn and menu(1) differ; their rows as text, - the first, + the second:\n"),
              std::string::npos)
        << message;
    // An equal row appears once with no sign; a differing row appears twice, under the same
    // number.
    EXPECT_NE(message.find("   1   ネトミル\n"), std::string::npos) << message;
    EXPECT_NE(message.find("   2 - (*)PING\n   2 + ( )PING\n"), std::string::npos) << message;
    EXPECT_NE(message.find("   3 - ( )TRACERT\n   3 + (*)TRACERT\n"), std::string::npos) << message;
    // E3 is the first byte of these katakana in UTF-8, so finding it escaped would mean the rows
    // were not readable.
    EXPECT_EQ(message.find("\\xE3"), std::string::npos) << message;
}

TEST(SameText, ControlCharactersAndMissingRowsStayVisible) {
    // The first text has an escape byte, which must be spelled out while the kana beside it stays
    // as it is, and a second row with no counterpart.
    const testing::AssertionResult result = same_text("shown", "expected", "\x1b[2Jネ\nextra", "ネ");
    ASSERT_FALSE(result);
    const std::string message = result.message();
    EXPECT_NE(message.find("   1 - \\x1B[2Jネ\n   1 + ネ\n"), std::string::npos) << message;
    EXPECT_NE(message.find("   2 - extra\n"), std::string::npos) << message;
}

// Screens are counted from 0 and rows from 1. Screen 0 is equal, screen 1 differs, and screen 2
// exists only in the expected list, so its rows all carry a plus sign.
TEST(SameText, ScreensThatDifferAreNamedByTheirPlaceAndFirstRow) {
    const std::vector<std::string> shown = {marked_ping, marked_ping};
    const std::vector<std::string> expected = {marked_ping, marked_tracert, marked_ping};
    const testing::AssertionResult result = same_text("screens()", "expected", shown, expected);
    ASSERT_FALSE(result);
    const std::string message = result.message();
    EXPECT_NE(message.find("screens() (2 screens) and expected (3)"), std::string::npos) << message;
    EXPECT_NE(message.find("screen 0 ネトミル: the same\nscreen 1 ネトミル:\n"), std::string::npos) << message;
    EXPECT_NE(message.find("   2 + ( )PING\n"), std::string::npos) << message;
    EXPECT_NE(message.find("screen 2 ネトミル, expected only:\n   1 + ネトミル\n"), std::string::npos) << message;
}

}  // namespace
