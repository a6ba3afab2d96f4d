#include "console/posix/terminal_encoding.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "console/posix/iconv_text.h"
#include "console/posix/pure/output_encoding.h"

namespace {

iconv_t output_conversion = no_conversion;  // none: UTF-8 goes out unchanged

character_encoding chosen_encoding = character_encoding::utf8;

}  // namespace

void choose_output_encoding() {
    // Loading a locale is a good share of the start-up time; a name that
    // already settles the matter spares it.
    const std::string_view name =
        ctype_locale_name(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
    if (locale_name_implies_utf8(name)) return;
    std::setlocale(LC_CTYPE, "");
    const std::string codeset = output_codeset(::nl_langinfo(CODESET));
    chosen_encoding = encoding_of_codeset(codeset);
    // A codeset iconv does not know is written as UTF-8: better than nothing.
    if (!codeset.empty() && output_conversion == no_conversion)
        output_conversion = open_conversion_from_utf8(codeset.c_str());
}

character_encoding terminal_encoding() { return chosen_encoding; }

std::string in_terminal_encoding(std::string_view utf8_text) {
    if (output_conversion == no_conversion) return std::string(utf8_text);
    return convert_text(output_conversion, utf8_text);
}
