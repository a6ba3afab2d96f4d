// The terminal model the Wine tests read screens with: it must show what an
// xterm shows, or a leftover line after a clear would go unseen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/terminal_screen.h"

namespace {

TEST(TerminalScreen, ShowsWhatAnXtermShows) {
    struct screen_case {
        const char* name;
        std::vector<std::string> pieces;  // fed one after another
        std::vector<std::string> rows;    // of a 4 by 10 screen
    };
    const screen_case cases[] = {
        {"lines", {"ab\r\ncd"}, {"ab", "cd", "", ""}},
        {"a line feed keeps the column", {"ab\ncd"}, {"ab", "  cd", "", ""}},
        {"scrolls at the bottom", {"1\r\n2\r\n3\r\n4\r\n5"}, {"2", "3", "4", "5"}},
        {"wraps at the edge", {"0123456789ab"}, {"0123456789", "ab", "", ""}},
        {"wide characters take two columns", {"ネトミル12"}, {"ネトミル12", "", "", ""}},
        {"a wide character that does not fit wraps", {"123456789ネ"}, {"123456789", "ネ", "", ""}},
        {"cursor position and erase to the end of line", {"abcdef\r\nxyz\x1b[1;3H\x1b[K"}, {"ab", "xyz", "", ""}},
        {"erase the display and home", {"abc\r\ndef\x1b[2J\x1b[Hz"}, {"z", "", "", ""}},
        {"erase below the cursor", {"abc\r\ndef\r\nghi\x1b[2;2H\x1b[J"}, {"abc", "d", "", ""}},
        {"sequences and characters split between reads", {"\x1b[", "2;", "4Hx\xe3\x83", "\x8d"}, {"", "   xネ", "", ""}},
        {"private modes, colours and titles change nothing", {"\x1b[?25la\x1b[1;31mb\x1b]0;title\ac\x1b(Bd"},
         {"abcd", "", "", ""}},
        {"backspace", {"abc\b\bX"}, {"aXc", "", "", ""}},
        {"moves", {"\x1b[3Bx\x1b[2Ay\x1b[5D\x1b[2Cz"}, {"", " yz", "", "x"}},
    };
    for (const screen_case& test : cases) {
        terminal_screen screen = blank_screen(4, 10);
        for (const std::string& piece : test.pieces) feed_screen(screen, piece);
        EXPECT_EQ(screen_rows(screen), test.rows) << test.name;
    }
}

TEST(TerminalScreen, RowsOfTextFillTheScreen) {
    EXPECT_EQ(rows_of_text("a\nb\n", 4), (std::vector<std::string>{"a", "b", "", ""}));
    EXPECT_EQ(rows_of_text("a", 2), (std::vector<std::string>{"a", ""}));
}

}  // namespace
