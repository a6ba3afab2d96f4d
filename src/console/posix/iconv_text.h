// Converting the program's UTF-8 texts to another codeset with iconv.
#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

// The conversion from UTF-8 to codeset, or no_conversion when iconv does not know it.
inline const iconv_t no_conversion = reinterpret_cast<iconv_t>(-1);
iconv_t open_conversion_from_utf8(const char* codeset);

// The text in the conversion's codeset. A character the codeset lacks
// becomes "?", so the rest of the text still shows.
std::string convert_text(iconv_t conversion, std::string_view utf8_text);
