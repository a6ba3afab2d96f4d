#include "console/posix/iconv_text.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>

namespace {

// Length of the UTF-8 sequence that starts with lead (1 for a stray byte).
std::size_t utf8_length(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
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
            const std::size_t skip = std::min(utf8_length(static_cast<unsigned char>(*in)), in_left);
            in += skip;
            in_left -= skip;
            output.resize(std::max(output.size(), out_used + 1));
            output[out_used++] = '?';
        }
    }
    output.resize(out_used);
    return output;
}
