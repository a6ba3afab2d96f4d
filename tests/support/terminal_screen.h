// What a terminal shows after a stream of output: enough of xterm for the
// text, line breaks, cursor positioning and erasing that the program and
// Wine's console send, so a test can read the screen as the user sees it.
// Other sequences are read whole and change nothing.
//
// Widths are the program's own (display_width), so a screen is judged by the
// widths the program lays it out with; a character of no width joins the
// character before it in its cell.
//
// xterm's rules at the edges: a character that fills the last column leaves
// the cursor there with the next character due on the next row (the pending
// wrap); a full-width character that does not fit in the last column goes to
// the next row and the last column stays as it was; a backspace stops at
// column 0; a line feed or a cursor move from the pending wrap leaves the
// cursor in the last column.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The encodings the model reads characters in, each with its own rules.
enum class screen_encoding { utf8, euc_jp, shift_jis };

struct terminal_screen {
    int rows = 25;
    int columns = 80;
    screen_encoding encoding = screen_encoding::utf8;
    std::vector<std::string> cells;  // row by row, one character's bytes each; "" behind a wide one
    int row = 0;
    int column = 0;       // == columns: the pending wrap, the next character goes to the next line
    std::string pending;  // the unfinished sequence or character at the end of the last bytes
};

terminal_screen blank_screen(int rows, int columns, screen_encoding encoding = screen_encoding::utf8);

// The window made columns wide, as xterm does: every row keeps what fits and
// no line is wrapped anew; the cursor keeps its row, its column at most the last.
void resize_screen(terminal_screen& screen, int columns);

// Applies the bytes, which may end inside a sequence or a character.
void feed_screen(terminal_screen& screen, std::string_view bytes);

// The text of each row, trailing blanks left out.
std::vector<std::string> screen_rows(const terminal_screen& screen);

// The rows a text shows from the top of a cleared screen: one per line, the
// rest empty.
std::vector<std::string> rows_of_text(std::string_view text, int rows);
