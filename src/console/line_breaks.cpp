#include "console/line_breaks.h"

std::string crlf_line_breaks(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char byte : text) {
        if (byte == '\n') out += '\r';
        out += byte;
    }
    return out;
}
