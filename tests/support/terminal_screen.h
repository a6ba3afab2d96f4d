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
// cursor in the last column. A character's width is the program's own
// (display_width), so the model counts columns as the terminals it follows.
//
// Two screens, as xterm: CSI ? 1049 h saves the cursor and shows the
// alternate screen, cleared; CSI ? 1049 l shows the normal screen again as
// it was, the cursor where it was saved. A row that scrolls off the top of
// the normal screen goes into its history (the scrollback); the alternate
// screen has none. CSI 3 J erases the history.
//
// On a resize the model is xterm, which keeps every row as it stands, or a
// terminal that rewraps (tmux, screen, VTE, kitty, alacritty, Windows
// Terminal): the rows a line wrapped into are joined and wrapped again on
// the new width, and the cursor moves with its character. Or a terminal that
// rewraps from the top but keeps the cursor saved for the hidden normal
// screen on its row and column (kitty 0.26): shown again, the cursor may
// stand on the text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The encodings the model reads characters in, each with its own rules.
enum class screen_encoding { utf8, euc_jp, shift_jis };

enum class resize_rule { keep_rows, rewrap, rewrap_keeping_saved_cursor };

struct terminal_screen {
    int rows = 25;
    int columns = 80;
    screen_encoding encoding = screen_encoding::utf8;
    resize_rule on_resize = resize_rule::keep_rows;
    std::vector<std::string> cells;  // row by row, one character's bytes each; "" behind a wide one
    std::vector<int> wrapped_after;  // per row: the columns used when a character went on to the next row, else 0
    int row = 0;
    int column = 0;       // == columns: the pending wrap, the next character goes to the next line
    std::string pending;  // the unfinished sequence or character at the end of the last bytes
    std::vector<std::string> history;  // the normal screen's rows scrolled off its top, oldest first, as screen_rows
    // While the alternate screen is shown: the normal screen, its cursor as saved.
    std::vector<terminal_screen> hidden_normal_screen;
    // A terminal that counts some UTF-8 characters its own way (an emoji
    // sequence drawn as one picture): their columns, or -1 for the program's own.
    int (*own_width)(std::string_view character) = nullptr;
};

terminal_screen blank_screen(int rows, int columns, screen_encoding encoding = screen_encoding::utf8,
                             resize_rule on_resize = resize_rule::keep_rows);

// The window made columns wide. As xterm: every row keeps what fits and no
// line is wrapped anew; the cursor keeps its row, its column at most the
// last. Rewrapping: each line (the rows it wrapped into, joined) is wrapped
// again from the top, a wide character that does not fit going to the next
// row; the cursor stays on its character, and on its row where the lines
// above it now take more rows: those that no longer fit go off the top (as
// tmux does; the tests hold the model to tmux).
void resize_screen(terminal_screen& screen, int columns);

// Applies the bytes, which may end inside a sequence or a character.
void feed_screen(terminal_screen& screen, std::string_view bytes);

// The text of each row, trailing blanks left out.
std::vector<std::string> screen_rows(const terminal_screen& screen);

// True while the alternate screen is shown.
bool on_alternate_screen(const terminal_screen& screen);

// The normal screen's history, then its rows, whichever screen is shown: all
// a person can scroll back to, as tmux's capture-pane -S - gives it.
std::vector<std::string> normal_screen_lines(const terminal_screen& screen);

// The rows a text shows from the top of a cleared screen: one per line, the
// rest empty.
std::vector<std::string> rows_of_text(std::string_view text, int rows);
