// What a terminal shows after a stream of output: enough of xterm for the
// text, line breaks, cursor positioning and erasing that the program and
// Wine's console send, so a test can read the screen as the user sees it.
// Other sequences are read whole and change nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct terminal_screen {
    int rows = 25;
    int columns = 80;
    std::vector<std::string> cells;  // row by row, one character's UTF-8 each; "" behind a wide one
    int row = 0;
    int column = 0;       // == columns: the next character goes to the next line
    std::string pending;  // the unfinished sequence or character at the end of the last bytes
};

terminal_screen blank_screen(int rows, int columns);

// Applies the bytes, which may end inside a sequence or a character.
void feed_screen(terminal_screen& screen, std::string_view bytes);

// The text of each row, trailing blanks left out.
std::vector<std::string> screen_rows(const terminal_screen& screen);

// The rows a text shows from the top of a cleared screen: one per line, the
// rest empty.
std::vector<std::string> rows_of_text(std::string_view text, int rows);
