// Writing the program's UTF-8 texts in the terminal's encoding.
#pragma once

#include <string_view>

#include "console/output_encoding.h"

// Takes the encoding from the locale (LC_CTYPE) the program runs in.
void choose_output_encoding();

// The encoding the terminal shows and types characters in, as the locale says.
character_encoding terminal_encoding();

// Writes the text to fd, converted, after what is held for standard output;
// nothing stays buffered. On the terminal in key mode each LF goes out as CR LF
// (in tool mode the terminal's driver adds the CR).
void write_out(int fd, std::string_view utf8_text);

// Writes bytes already in the terminal's encoding to the terminal itself
// (the prompt's echo), after what is held for standard output.
void write_to_terminal(std::string_view terminal_bytes);

// Keeps bytes for standard output, already in the terminal's encoding, to go
// out in front of the next text in the same write, or before the program
// waits or starts anything: then a whole screen reaches the terminal at once.
void hold_output(std::string_view terminal_bytes);

// Writes what is held, if anything.
void send_held_output();
