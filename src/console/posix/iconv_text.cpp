#include "console/posix/iconv_text.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>

#include "console/character_encoding.h"

namespace {

// Length of the UTF-8 character at the start of text, or 1 when it is
// broken: a broken one is replaced byte by byte, so no good byte is lost.
std::size_t whole_character_length(const char* text, std::size_t size) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const auto length = static_cast<std::size_t>(character_length(character_encoding::utf8, lead));
    if (length > size) return 1;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 1;
    }
    return length;
}

}  // namespace

iconv_t open_conversion_from_utf8(const char* codeset) { return ::iconv_open(codeset, "UTF-8"); }

std::string convert_text(iconv_t conversion, std::string_view utf8_text) {
    std::string input(utf8_text);
    std::string output(input.size() * 2 + 16, '\0');
    char* in = input.data();
    std::size_t in_left = input.size();
    std::size_t out_used = 0;
    ::iconv(conversion, nullptr, nullptr, nullptr, nullptr);  // initial shift state
    for (bool flushing = false;;) {
        char* out = output.data() + out_used;
        std::size_t out_left = output.size() - out_used;
        std::size_t result = flushing ? ::iconv(conversion, nullptr, nullptr, &out, &out_left)
                                      : ::iconv(conversion, &in, &in_left, &out, &out_left);
        out_used = output.size() - out_left;
        if (result != static_cast<std::size_t>(-1)) {
            if (flushing) break;
            flushing = true;  // then write what returns a stateful codeset to its initial state
        } else if (errno == E2BIG) {
            output.resize(output.size() * 2);
        } else {
            // EILSEQ or EINVAL: a character this codeset lacks, or broken UTF-8.
            const std::size_t skip = whole_character_length(in, in_left);
            in += skip;
            in_left -= skip;
            output.resize(std::max(output.size(), out_used + 1));
            output[out_used++] = '?';
        }
    }
    output.resize(out_used);
    return output;
}
