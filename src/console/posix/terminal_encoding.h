// The encoding the terminal shows and types characters in, as the locale
// the program runs in says, and the program's UTF-8 texts in it.
#pragma once

#include <string>
#include <string_view>

#include "console/character_encoding.h"

// Takes the encoding from the locale (LC_CTYPE) the program runs in.
void choose_output_encoding();

// The encoding the terminal shows and types characters in, as the locale says.
character_encoding terminal_encoding();

// The text in the terminal's encoding.
std::string in_terminal_encoding(std::string_view utf8_text);
