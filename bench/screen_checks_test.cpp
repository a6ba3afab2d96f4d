#include "screen_checks.h"

#include <gtest/gtest.h>

#include <string>

#include "first_screen.h"
#include "support/expected_screens.h"
#include "support/expected_texts.h"

namespace {

const std::string rule(38, '-');

const std::string clear = "\x1b[H\x1b[2J";
// The first screen is drawn in the alternate screen, switched to with it.
const std::string to_alternate_screen = "\x1b[?1049h";

// A menu as it reaches the terminal: LF made CR LF, the clear in front.
std::string menu_screen(int marked) {
    std::string screen = clear + rule + "\r\n" + menu_title + "\r\n" + rule + "\r\n";
    for (int i = 0; i < menu_item_count; ++i) {
        if (i == menu_item_count - 3) screen += rule + "\r\n";
        screen += std::string(i == marked ? "(*)" : "( )") + menu_items[i] + "\r\n";
    }
    return screen + rule + "\r\n";
}

std::string with_crlf(const std::string& text) {
    std::string converted;
    for (char c : text) converted += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return converted;
}

// The benchmark shows every program the main menu's items and waits for
// netomiru's menu by them: they must be the program's, as must the floor's screen.
TEST(BenchMenu, IsTheProgramsMainMenu) {
    for (int marked = 0; marked < menu_item_count; ++marked) {
        EXPECT_PRED_FORMAT2(same_text, menu_screen(marked), clear + with_crlf(main_menu_screen(marked))) << marked;
    }
    EXPECT_PRED_FORMAT2(same_text, std::string(first_screen, sizeof first_screen - 1), to_alternate_screen + menu_screen(0));
}

TEST(NetomiruMenuComplete, OnlyTheWholeMenuWithTheRightMarkCounts) {
    for (int marked : {0, 3, menu_item_count - 1}) {
        const std::string screen = menu_screen(marked);
        EXPECT_TRUE(netomiru_menu_complete(screen, marked)) << marked;
        EXPECT_FALSE(netomiru_menu_complete(screen.substr(0, screen.size() - 1), marked)) << marked;
        EXPECT_FALSE(netomiru_menu_complete(screen, marked == 0 ? 1 : 0)) << marked;
    }
    // The closing rule of an earlier screen does not complete a later one still coming.
    EXPECT_FALSE(netomiru_menu_complete(menu_screen(0) + menu_screen(1).substr(0, 200), 1));
}

TEST(MatchLearned, WaitsForTheWholeScreenAndNoticesADifference) {
    EXPECT_EQ(match_learned("", "abc"), learned_match::waiting);
    EXPECT_EQ(match_learned("ab", "abc"), learned_match::waiting);
    EXPECT_EQ(match_learned("abc", "abc"), learned_match::complete);
    EXPECT_EQ(match_learned("ax", "abc"), learned_match::diverged);
    EXPECT_EQ(match_learned("abcd", "abc"), learned_match::diverged);
}

TEST(ApplicationCursorKeys, FollowsTheLastSetOrResetOfMode1) {
    const struct {
        const char* output;
        bool expected;
    } cases[] = {
        {"", false},
        {"\x1b[?1h\x1b=", true},                   // keypad transmit, as curses sends it
        {"\x1b[?1049h\x1b[?1h", true},
        {"\x1b[?1;1049h", true},                   // within a parameter list
        {"\x1b[?1049h\x1b[?12h\x1b[?25h", false},  // other private modes only
        {"\x1b[?1h text \x1b[?1l", false},
        {"\x1b[?1l\x1b[?1h", true},
        {"\x1b[1h", false},                        // ANSI mode 1, not DEC private mode 1
        {"\x1b[?1", false},                        // not finished yet
    };
    for (const auto& c : cases) EXPECT_EQ(application_cursor_keys(c.output), c.expected) << c.output;
}

TEST(ArrowKey, CsiOrSs3) {
    EXPECT_EQ(arrow_key('B', false), "\x1b[B");
    EXPECT_EQ(arrow_key('A', true), "\x1bOA");
}

}  // namespace
