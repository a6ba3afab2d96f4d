// Which encoding the program's UTF-8 texts are written in, given the
// codeset that the locale names.
#pragma once

#include <string>
#include <string_view>

#include "console/character_encoding.h"

// The codeset to convert the texts to, or "" to write them as UTF-8 unchanged:
// when the locale is UTF-8, or C, POSIX or plain ASCII (which cannot show
// Japanese at all, so the terminal is most likely UTF-8 anyway).
std::string output_codeset(std::string_view locale_codeset);

// The locale name LC_CTYPE takes from the environment: LC_ALL, else
// LC_CTYPE, else LANG, each only when set and not empty; "" for none.
std::string_view ctype_locale_name(const char* lc_all, const char* lc_ctype, const char* lang);

// Whether the texts are written as UTF-8 under a locale of this name whatever
// the system holds: no name, C, POSIX, or a name whose codeset is UTF-8 (were
// that locale missing, the C locale would take its place, also UTF-8 here).
bool locale_name_implies_utf8(std::string_view locale_name);

// The encoding of a locale's codeset; "" (the program's UTF-8) is utf8.
character_encoding encoding_of_codeset(std::string_view codeset);
