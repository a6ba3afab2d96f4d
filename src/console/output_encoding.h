// Which encoding the program's UTF-8 texts are written in, given the
// codeset that the locale names.
#pragma once

#include <string>
#include <string_view>

// The codeset to convert the texts to, or "" to write them as UTF-8 unchanged:
// when the locale is UTF-8, or C, POSIX or plain ASCII (which cannot show
// Japanese at all, so the terminal is most likely UTF-8 anyway).
std::string output_codeset(std::string_view locale_codeset);
