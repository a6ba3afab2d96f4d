// The address prompt's own line editing, free of the terminal: the key codes
// read_key gives go in, one at a time; the line, and the bytes that show the
// change on the screen, come out. What a console's line input offers:
//   Enter (13 or 10)       delivers the line
//   Backspace (8 or 127)   removes the whole character before the cursor
//   Left, Right            move by whole characters; Home, End to either end
//   Delete                 removes the whole character under the cursor
//   Esc, Ctrl+U            clear the line
//   Up, Down               recall the lines delivered earlier in this run;
//                          Down past the newest gives back the line being typed
//   Ctrl+D                 on an empty line, ends this prompt's input
//   Ctrl+Z (0x1A)          delivers the line and ends the input for the run
//   Ctrl+C                 (when the terminal gives it as a key) ends the program
//   Tab, VT, FF            kept as the white space they are, shown as a blank
//                          (so are U+2028, U+2029 and the C1 controls)
// Every other key, control key or escape sequence changes nothing.
//
// A whole character is an extended grapheme cluster, what a person sees as
// one character (a base and its marks, an emoji with its skin tone, emoji
// joined by ZWJ, a flag's two halves), so each key above takes or passes it
// whole and nothing is put inside one. Marks with no character before them
// in the line stand on a blank of their own.
//
// The echo knows the window's width and the label the line stands behind, and
// lays the label and the line out as a terminal does: a character goes to the
// next row when it does not fit (a full-width one in the last column too,
// which then stays blank; a cluster wider than the window starts a row and
// goes on where its next code point does not fit). It breaks the rows itself (a line break, which
// reaches the screen as CR LF, as every LF the program writes) and moves by rows
// (CR, cursor up, down) and within a row to a column counted from its start
// (CSI n G, or forward from column 0), never by a backspace or by columns from
// where the cursor stands: a terminal that gives a cluster other columns than
// the editor (an emoji sequence drawn as one picture) is off at most on the
// rest of that row, never over the label or the rows above. It erases to the
// end of the row or the screen what a shorter line no longer covers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/character_encoding.h"
#include "console/token_reader.h"  // longest_kept_line: what is typed beyond it is not kept

// The width taken when the terminal tells none (or 0).
inline constexpr int unknown_window_columns = 80;

// Lines delivered earlier in the run, oldest first, for Up and Down.
inline constexpr std::size_t kept_history_lines = 50;
struct line_history {
    std::vector<std::string> lines;
};

enum class line_outcome {
    editing,       // the line goes on
    delivered,     // Enter
    input_ended,   // Ctrl+Z: the line so far is delivered, then the input ends
    prompt_ended,  // Ctrl+D on an empty line: no line for this prompt
    interrupted,   // Ctrl+C given as a key
};

// A place on the screen: the row counted from the one the label starts on.
// A column equal to the width is the terminal's pending wrap: the cursor
// stands on the row's last column, and the next character goes to the next row.
// A terminal may end the pending wrap on a resize that keeps the width (xterm
// does); the spot stays the pending wrap, as the editor leaves it only by a CR
// or a line break, which reach the same place from either.
struct screen_spot {
    int row = 0;
    int column = 0;
    bool operator==(const screen_spot&) const = default;
};

struct line_editor {
    character_encoding encoding = character_encoding::utf8;
    int columns = unknown_window_columns;  // the window's width
    std::vector<std::string> label;       // what stands on the screen before the line, one character each
    std::vector<std::string> characters;  // the line, one whole character (a cluster) each
    std::size_t cursor = 0;               // characters before the cursor
    std::size_t size = 0;                 // bytes in the line
    std::string partial;                  // first bytes of a character still being typed
    bool extended_next = false;           // a 0 came: the next code is a PC extended code
    std::size_t recalled = 0;             // how far back in the history; 0 is the line being typed
    std::vector<std::string> typed_line;  // the line being typed, kept while an earlier one is shown
    screen_spot terminal_cursor;          // where the terminal's cursor stands now
    screen_spot shown_end;                // where what the screen shows of label and line ends
};

// A line about to be typed on a window columns wide (0 or less: unknown),
// behind the label, the bytes the program wrote on the cursor's row, with the
// cursor behind them.
line_editor new_line(character_encoding encoding, int columns, std::string_view label);

// Takes one key code; appends to echo the bytes that show its effect.
// On delivered, the line also goes into the history.
line_outcome edit_line(line_editor& editor, line_history& history, int code, std::string& echo);

// The window is columns wide now: the label and the line are shown again,
// whole, from the row where the label started (on a terminal that rewrapped
// the rows on a narrower window, from the row the editor's rows above the
// cursor's now begin on: the first parts of those stay above), the cursor
// where it was in the line. With the same width, nothing.
void change_width(line_editor& editor, int columns, std::string& echo);

// The screen was drawn again up to the label, on a window columns wide, and
// the cursor stands behind the label: the line is shown whole behind it, the
// cursor where it was in the line. However the terminal rewrapped its rows on
// the resize, nothing of the earlier echo matters.
void show_line_again(line_editor& editor, int columns, std::string& echo);

// The line as it stands, without a line break.
std::string line_text(const line_editor& editor);
