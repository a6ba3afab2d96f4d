// The address prompt's own line editing, free of the terminal: the key codes
// read_key gives go in, one at a time; the line, and the bytes that show the
// change on the screen, come out. What a console's line input offers:
//   Enter (13 or 10)       delivers the line
//   Backspace (8 or 127)   removes the whole character before the cursor
//   Left, Right            move by whole characters; Home, End to either end
//   Delete                 removes the whole character under the cursor
//   Esc, Ctrl+U            clear the line
//   Up, Down               recall the lines delivered earlier in this run
//   Ctrl+D                 on an empty line, ends this prompt's input
//   Ctrl+Z (0x1A)          delivers the line and ends the input for the run
//   Ctrl+C                 (when the terminal gives it as a key) ends the program
// Every other key, control key or escape sequence changes nothing. The echo
// moves the cursor with backspaces and redraws with plain bytes, column by
// column: a full-width character takes two.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "console/character_encoding.h"

// A line keeps at most this many bytes; what is typed beyond is not kept.
inline constexpr std::size_t longest_kept_line = 4096;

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

struct line_editor {
    character_encoding encoding = character_encoding::utf8;
    std::vector<std::string> characters;  // the line, one whole character each
    std::size_t cursor = 0;               // characters before the cursor
    std::size_t size = 0;                 // bytes in the line
    std::string partial;                  // first bytes of a character still being typed
    bool extended_next = false;           // a 0 came: the next code is a PC extended code
    std::size_t recalled = 0;             // how far back in the history; 0 is the line being typed
};

// Takes one key code; appends to echo the bytes that show its effect.
// On delivered, the line also goes into the history.
line_outcome edit_line(line_editor& editor, line_history& history, int code, std::string& echo);

// The line as it stands, without a line break.
std::string line_text(const line_editor& editor);
