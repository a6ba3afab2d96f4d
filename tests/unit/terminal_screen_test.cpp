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
        // The pending wrap: after the last column the cursor waits there.
        {"a line feed from the pending wrap stays in the last column", {"0123456789\nx"},
         {"0123456789", "         x", "", ""}},
        {"a move up from the pending wrap too", {"\r\n0123456789\x1b[Ax"}, {"         x", "0123456789", "", ""}},
        {"a carriage return from the pending wrap", {"0123456789\rx"}, {"x123456789", "", "", ""}},
        {"a backspace stops at column 0", {"\r\nab\b\b\bx"}, {"", "xb", "", ""}},
        {"a wide character that does not fit leaves the last column as it was", {"abcdefghij\r123456789ネ"},
         {"123456789j", "ネ", "", ""}},
        // A character of no width joins the cell before the cursor, a wide one's too.
        {"marks join the character before", {"ka\u0301\u0300x"}, {"ka\u0301\u0300x", "", "", ""}},
        {"a mark after a wide character", {"か\u3099た\rX"}, {"Xた", "", "", ""}},
        {"a mark on the pending wrap joins the last column", {"012345678a\u0301b"}, {"012345678a\u0301", "b", "", ""}},
        {"emoji take two columns", {"a\U0001F680b\rX\x1b[3CY"}, {"X\U0001F680bY", "", "", ""}},
    };
    for (const screen_case& test : cases) {
        terminal_screen screen = blank_screen(4, 10);
        for (const std::string& piece : test.pieces) feed_screen(screen, piece);
        EXPECT_EQ(screen_rows(screen), test.rows) << test.name;
    }
}

// The alternate screen keeps nothing of its own and leaves the normal one
// as it was; the normal screen's history is what scrolled off its top.
TEST(TerminalScreen, HasTwoScreensAndTheNormalOnesHistory) {
    struct screens_case {
        const char* name;
        std::string fed;  // on a 3 by 10 screen
        std::vector<std::string> rows;
        bool alternate;
        std::vector<std::string> normal_lines;  // its history, then its rows
    };
    const screens_case cases[] = {
        {"rows scrolled off the top are the history", "1\r\n2\r\n3\r\n4\r\n5", {"3", "4", "5"}, false,
         {"1", "2", "3", "4", "5"}},
        {"a clear keeps the history", "1\r\n2\r\n3\r\n4\x1b[H\x1b[2J", {"", "", ""}, false, {"1", "", "", ""}},
        {"erasing the history", "1\r\n2\r\n3\r\n4\x1b[3J", {"2", "3", "4"}, false, {"2", "3", "4"}},
        {"the alternate screen is shown cleared", "ab\r\ncd\x1b[?1049hx", {"", "  x", ""}, true, {"ab", "cd", ""}},
        {"its scrolling keeps no history", "ab\x1b[?1049h\r1\r\n2\r\n3\r\n4\x1b[3J", {"2", "3", "4"}, true,
         {"ab", "", ""}},
        {"back on the normal screen as it was, the cursor too", "ab\r\ncd\x1b[?1049hxyz\x1b[?1049lE",
         {"ab", "cdE", ""}, false, {"ab", "cdE", ""}},
        {"a second switch changes nothing", "ab\x1b[?1049hx\x1b[?1049hy\x1b[?1049l\x1b[?1049lE", {"abE", "", ""},
         false, {"abE", "", ""}},
        {"among other private modes", "ab\x1b[?25;1049hx", {"  x", "", ""}, true, {"ab", "", ""}},
    };
    for (const screens_case& test : cases) {
        terminal_screen screen = blank_screen(3, 10);
        feed_screen(screen, test.fed);
        EXPECT_EQ(screen_rows(screen), test.rows) << test.name;
        EXPECT_EQ(on_alternate_screen(screen), test.alternate) << test.name;
        EXPECT_EQ(normal_screen_lines(screen), test.normal_lines) << test.name;
    }
}

TEST(TerminalScreen, ResizesBothScreens) {
    terminal_screen screen = blank_screen(2, 10);
    feed_screen(screen, "0123456789\r\n\x1b[?1049h\x1b[Habcdefghij");
    resize_screen(screen, 4);
    EXPECT_EQ(screen_rows(screen), (std::vector<std::string>{"abcd", ""}));
    feed_screen(screen, "\x1b[?1049l");
    EXPECT_EQ(screen_rows(screen), (std::vector<std::string>{"0123", ""}));
}

// A normal screen rewrapped while hidden: its saved cursor follows its
// character (and keeps its row, as tmux), or (kitty) the rows stay from the
// top and the cursor keeps its row and column, on the text that now takes
// more rows.
TEST(TerminalScreen, RewrapsAHiddenNormalScreenWithItsSavedCursor) {
    const struct {
        resize_rule rule;
        std::vector<std::string> rows;
    } cases[] = {
        {resize_rule::rewrap, {"89", "E", "", ""}},
        {resize_rule::rewrap_keeping_saved_cursor, {"0123", "E567", "89", ""}},
    };
    for (const auto& test : cases) {
        terminal_screen screen = blank_screen(4, 10, screen_encoding::utf8, test.rule);
        feed_screen(screen, "0123456789\r\n\x1b[?1049hx");
        resize_screen(screen, 4);
        feed_screen(screen, "\x1b[?1049lE");
        EXPECT_EQ(screen_rows(screen), test.rows);
    }
}

TEST(TerminalScreen, ResizesAsXtermDoes) {
    terminal_screen screen = blank_screen(3, 10);
    feed_screen(screen, "0123456789\r\nabcdefghij");
    resize_screen(screen, 4);
    EXPECT_EQ(screen_rows(screen), (std::vector<std::string>{"0123", "abcd", ""}));
    EXPECT_EQ(screen.row, 1);
    EXPECT_EQ(screen.column, 3);  // off the pending wrap, in the last column
    resize_screen(screen, 12);
    EXPECT_EQ(screen_rows(screen), (std::vector<std::string>{"0123", "abcd", ""}));
    feed_screen(screen, "xyz");
    EXPECT_EQ(screen_rows(screen), (std::vector<std::string>{"0123", "abcxyz", ""}));
}

// As tmux: the rows a line wrapped into are one line again, laid out anew; a
// line broken by the program stays broken; the cursor stays on its character,
// and on its row when the lines above it grow, which push the top rows off.
// (The tmux group holds the model to tmux itself.)
TEST(TerminalScreen, RewrapsAsTerminalsThatRewrapDo) {
    struct rewrap_case {
        const char* name;
        std::string fed;  // on a 3 by 10 screen
        int columns;
        std::vector<std::string> rows;
        int row, column;  // the cursor's
    };
    const rewrap_case cases[] = {
        {"narrower: a wrapped line takes more rows, the top ones go", "0123456789ab\r\nxyz", 4,
         {"4567", "89ab", "xyz"}, 2, 3},
        {"wider: the wrapped rows join, the broken line stays", "0123456789ab\r\nxyz", 12,
         {"0123456789ab", "xyz", ""}, 1, 3},
        {"the cursor inside a line moves with its character", "0123456789ab\x1b[1;3H", 4,
         {"0123", "4567", "89ab"}, 0, 2},
        {"a wide character that did not fit joins without the blank it left", "123456789ネ", 12,
         {"123456789ネ", "", ""}, 0, 11},
        {"a wide character that does not fit goes to the next row, the cursor keeps its row", "1234ネ5", 5,
         {"ネ5", "", ""}, 0, 3},
        {"an erased row's end stays in the line, as blanks", "0123456789ab\x1b[1;5H\x1b[K\x1b[2;3H", 4,
         {"", "  ab", ""}, 1, 4},
    };
    for (const rewrap_case& test : cases) {
        terminal_screen screen = blank_screen(3, 10, screen_encoding::utf8, resize_rule::rewrap);
        feed_screen(screen, test.fed);
        resize_screen(screen, test.columns);
        EXPECT_EQ(screen_rows(screen), test.rows) << test.name;
        EXPECT_EQ(screen.row, test.row) << test.name;
        EXPECT_EQ(screen.column, test.column) << test.name;
    }
}

TEST(TerminalScreen, ReadsEucJpAndShiftJis) {
    terminal_screen euc = blank_screen(2, 5, screen_encoding::euc_jp);
    feed_screen(euc, "\x8e\xb1\xc6\xfc\x8f\xb0\xa1" "a");  // half-width ｱ, 日, a supplement character, a
    EXPECT_EQ(screen_rows(euc), (std::vector<std::string>{"\x8e\xb1\xc6\xfc\x8f\xb0\xa1", "a"}));
    terminal_screen shift_jis = blank_screen(2, 5, screen_encoding::shift_jis);
    feed_screen(shift_jis, "\xb1\x83\x41\x83\x41\x81");  // ｱ, ア whose second byte is "A", and half of one
    feed_screen(shift_jis, "\x40");
    EXPECT_EQ(screen_rows(shift_jis), (std::vector<std::string>{"\xb1\x83\x41\x83\x41", "\x81\x40"}));
}

TEST(TerminalScreen, RowsOfTextFillTheScreen) {
    EXPECT_EQ(rows_of_text("a\nb\n", 4), (std::vector<std::string>{"a", "b", "", ""}));
    EXPECT_EQ(rows_of_text("a", 2), (std::vector<std::string>{"a", ""}));
}

}  // namespace
