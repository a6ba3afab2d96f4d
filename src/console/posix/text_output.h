// Writing the program's UTF-8 texts in the terminal's encoding.
#pragma once

#include <string_view>

// Takes the encoding from the locale (LC_CTYPE) the program runs in.
void choose_output_encoding();

// Writes the text to fd, converted; nothing is buffered.
void write_out(int fd, std::string_view utf8_text);
