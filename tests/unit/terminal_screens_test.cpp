// Which terminals get the alternate screen, and the clear of the normal
// screen that keeps its rows in the scrollback, judged on the terminal model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/posix/pure/terminal_screens.h"
#include "support/terminal_screen.h"

namespace {

TEST(TerminalScreens, TheAlternateScreenIsKnownByTheTerminalsFamily) {
    struct term_case {
        const char* term;
        bool alternate;
    };
    const term_case cases[] = {
        {"xterm", true},        {"xterm-256color", true}, {"xterm-kitty", true},
        {"screen", true},       {"screen.xterm-256color", true}, {"tmux-256color", true},
        {"rxvt-unicode-256color", true}, {"alacritty", true}, {"foot-extra", true},
        {"st-256color", true},  {"vte-256color", true},   {"konsole", true},
        {"wezterm", true},      {"putty", true},
        // No alternate screen, or none known: the screens as before.
        {"linux", false},       {"dumb", false},          {"vt100", false},
        {"vt220", false},       {"ansi", false},          {"cons25", false},
        {"", false},            {"rxvt", false},          {"xtermx", false},
        {"stx", false},         {"sun-color", false},     {"Xterm", false},
    };
    for (const term_case& test : cases) EXPECT_EQ(has_alternate_screen(test.term), test.alternate) << test.term;
}

// Whatever row the cursor is on, the rows above it go into the history in
// order, each once, no blank row with them, and the screen is left blank
// with the cursor at its top left.
TEST(TerminalScreens, TheScrollingClearKeepsEveryRowAboveTheCursor) {
    struct clear_case {
        const char* name;
        std::string before;  // on a 4 by 10 screen
        std::vector<std::string> history;
    };
    const clear_case cases[] = {
        {"a blank screen", "", {}},
        {"two lines, the cursor below them", "1\r\n2\r\n", {"1", "2"}},
        {"a full screen, the cursor on its last row", "1\r\n2\r\n3\r\n", {"1", "2", "3"}},
        {"after rows already scrolled off", "1\r\n2\r\n3\r\n4\r\n5\r\n", {"1", "2", "3", "4", "5"}},
    };
    for (const clear_case& test : cases) {
        terminal_screen screen = blank_screen(4, 10);
        feed_screen(screen, test.before);
        feed_screen(screen, scrolling_clear(4));
        EXPECT_EQ(screen.history, test.history) << test.name;
        EXPECT_EQ(screen_rows(screen), (std::vector<std::string>(4))) << test.name;
        EXPECT_EQ(screen.row, 0) << test.name;
        EXPECT_EQ(screen.column, 0) << test.name;
    }
}

TEST(TerminalScreens, TheScrollingClearNeverErasesTheScrollback) {
    for (int rows : {-1, 0, 1, 2, 25, 200}) {
        const std::string clear = scrolling_clear(rows);
        EXPECT_EQ(clear.find("\x1b[3J"), std::string::npos) << rows;
        EXPECT_EQ(clear.find("\x1b[2J"), std::string::npos) << rows;
    }
    EXPECT_EQ(scrolling_clear(0), scrolling_clear(24)) << "an unknown height counts as 24 rows";
}

}  // namespace
