#include "console/line_breaks.h"

#include <cstddef>

std::string crlf_line_breaks(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    // A line at a time: every screen goes through here on its way out.
    for (std::size_t line_end = 0; (line_end = text.find('\n')) != std::string_view::npos;) {
        out.append(text.data(), line_end);
        out += "\r\n";
        text.remove_prefix(line_end + 1);
    }
    out += text;
    return out;
}
