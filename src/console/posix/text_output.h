// Writing the program's UTF-8 texts in the terminal's encoding.
#pragma once

#include <string>
#include <string_view>

#include "console/character_encoding.h"

// Takes the encoding from the locale (LC_CTYPE) the program runs in.
void choose_output_encoding();

// The encoding the terminal shows and types characters in, as the locale says.
character_encoding terminal_encoding();

// Writes the text to fd, converted, after what is held for standard output;
// nothing stays buffered. On the terminal in key mode each LF goes out as CR LF
// (in tool mode the terminal's driver adds the CR).
void write_out(int fd, std::string_view utf8_text);

// What the program's texts put on the terminal's row since their last line
// break, in the terminal's encoding: the prompt's label, when the prompt reads.
std::string_view text_on_terminal_row();

// The prompt's echo ended the row: nothing stands on the new one.
void note_terminal_line_break();

// Writes bytes already in the terminal's encoding to the terminal itself
// (the prompt's echo), after what is held for standard output.
void write_to_terminal(std::string_view terminal_bytes);

// The text in the terminal's encoding, as write_out writes it.
std::string in_terminal_encoding(std::string_view utf8_text);
