// The prompt's line through changes of the window's width, as a person
// makes them: keys typed at PING's first prompt on a window 80 columns wide,
// then a new width, step after step. The terminal tests run the same table
// on the terminal model, as xterm and as a terminal that rewraps, and on a
// real terminal (tmux); after each step the screen must show the prompt
// once, the line held, and the cursor on its character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int resize_case_rows = 30;
inline constexpr int resize_case_start_columns = 80;

struct resize_step {
    std::string typed;  // the keys, as a terminal sends them
    int columns;        // the window's width after them
    std::string line;   // what the line holds then
    std::size_t cursor;  // characters before the cursor then
};

struct resize_case {
    const char* name;
    std::vector<resize_step> steps;
};

const std::vector<resize_case>& prompt_resize_cases();

// PING's first prompt: the line above the label, and the label.
extern const std::vector<std::string> ping_prompt_lines;
extern const std::string ping_label;

// What a screen that rows by columns shows, cleared, when the prompt's lines,
// the label and the line are written on it plainly; the cursor on the
// character the line's cursor stands before, or behind the line.
struct plain_screen {
    std::vector<std::string> rows;
    int cursor_row = 0;
    int cursor_column = 0;
};
plain_screen prompt_written_plainly(int rows, int columns, std::string_view line, std::size_t cursor);
